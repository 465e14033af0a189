#pragma once
// The Drill guide tab: the tool that shapes the implants' inserts and sleeves, the implant
// layers shown, and the drill guide picked on the model and created after safety checks.
#include "tovo/components/TabVisibility.h"

#include <QString>

#include <cstddef>

class QCheckBox;
class QLabel;
class QPushButton;

namespace Tovo::Geometry {
class Geometry;
enum class DrillGuideStep : int;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class DoubleSpinBox;

/// Keeps no planning data: every slot changes the active scene of the study UpdateFromStudy gave
/// it, and the scene's notifications bring UpdateFromStudy back, which loads the controls.
class DrillGuideTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    DrillGuideTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Loads the controls from the active scene of study (may be null: every control disabled).
    void UpdateFromStudy(Studies::Study* study);
    void SetTabVisible(bool visible) override;

public slots:
    void visibilityChangedSlot(bool visible);
    /// Starts picking the region: three plane points, then the outline (one undo step).
    void PickDrillGuideRegionClickSlot();
    /// Asks about hidden or missing nerves and implants and a small safety zone, checks the
    /// safety zones and creates the guide.
    void CreateDrillGuidesClickSlot();
    void CancelCreateDrillGuidesClickSlot();
    /// Turns the region plane's normal round (swaps plane points 0 and 2) as one undo step.
    void InverseDrillGuidesClickSlot();
    void HeightValueChangedSlot(double value, bool addHistory);
    void AdditionalHeightValueChangedSlot(double value, bool addHistory);
    void ThicknessValueChangedSlot(double value, bool addHistory);
    void InsertDiameterValueChangedSlot(double value, bool addHistory);
    void InsertHeightToStopperValueChangedSlot(double value, bool addHistory);
    void ShowImplantsCheckBoxStateChangedSlot(int state);
    void ShowAbutmentsCheckBoxStateChangedSlot(int state);
    void ShowInsertsCheckBoxStateChangedSlot(int state);
    void ShowSleevesCheckBoxStateChangedSlot(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    void Retranslate();
    Geometry::Geometry* Scene() const;
    // The active scene while the controls may write into it (not while they are loaded).
    Geometry::Geometry* EditableScene() const;
    // What a region of this many points still needs, or that it is ready.
    static QString RegionHint(std::size_t points, bool ready);
    // What the user can change when the step of a drill-guide run failed; empty for none.
    QString FailedStepAdvice(Geometry::DrillGuideStep step) const;

    Studies::Study* m_Study = nullptr;
    bool m_Updating = false;

    QLabel* m_ToolDiameterLabel = nullptr;
    QLabel* m_HeightToStopperLabel = nullptr;
    QLabel* m_HeightLabel = nullptr;
    QLabel* m_OffsetLabel = nullptr;
    QLabel* m_ThicknessLabel = nullptr;
    // What the region still needs while it is picked.
    QLabel* m_RegionHint = nullptr;
    DoubleSpinBox* m_ToolDiameter = nullptr;
    DoubleSpinBox* m_HeightToStopper = nullptr;
    DoubleSpinBox* m_Height = nullptr;
    DoubleSpinBox* m_Offset = nullptr;
    DoubleSpinBox* m_Thickness = nullptr;
    QCheckBox* m_ShowImplants = nullptr;
    QCheckBox* m_ShowAbutments = nullptr;
    QCheckBox* m_ShowInserts = nullptr;
    QCheckBox* m_ShowSleeves = nullptr;
    QCheckBox* m_Fill = nullptr;
    QCheckBox* m_AddSleeves = nullptr;
    QPushButton* m_Pick = nullptr;
    QPushButton* m_Inverse = nullptr;
    QPushButton* m_Cancel = nullptr;
    QPushButton* m_Create = nullptr;
};

} // namespace Tovo::Components
