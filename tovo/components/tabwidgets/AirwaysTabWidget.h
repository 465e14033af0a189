#pragma once
// The Airways tab: the airways of the active scene (each an airway measurement with its mask of
// the volume), the two thresholds of the lumen and the colour gradient over the section area.
// The tab keeps nothing of the study: every refresh rebuilds the airway list from the scene.
// While the tab shows, the scene takes airway path points (pick mode 41).
#include "tovo/components/ListWidget.h"
#include "tovo/components/TabVisibility.h"

#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QListWidgetItem;
class QMouseEvent;
class QPushButton;
class QSpinBox;
class QToolBar;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Measurements {
class AirwaysMeasurement;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class AirwayAreaGradientWidget;
class RangeSelectWidget;

class AirwaysTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    AirwaysTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Stores the study and rebuilds the airway and stop lists from its active scene.
    void SetStudy(Studies::Study* study);
    /// The volume's histogram and bounds for the threshold selector (band: the settings' values).
    void SetHistogram(const std::vector<int>& histogram, unsigned short minimum, unsigned short maximum);
    /// Runs the analysis of every airway the study file left to analyse.
    void RunPendingAnalyses();
    /// After a study file was opened with airways in its active scene: the scene's airway mode
    /// takes the tab's visibility, the pending analyses run, and the first mask is the active one
    /// now (tab shown) or when the tab is shown (the volume shows no mask meanwhile); no undo step.
    void FollowOpenedStudy();
    void SetTabVisible(bool visible) override;
    void Retranslate();
    QSize sizeHint() const override { return QSize(150, 0); }

    // For the window's tests.
    ListWidget* GetAirwayList() const { return m_AirwayList; }
    ListWidget* GetStopList() const { return m_StopList; }
    AirwayAreaGradientWidget* GetGradient() const { return m_Gradient; }
    RangeSelectWidget* GetRangeSelector() const { return m_Range; }
    QSpinBox* GetMinimumBox() const { return m_MinimumBox; }
    QSpinBox* GetMaximumBox() const { return m_MaximumBox; }

public slots:
    void CustomListContextMenuRequestedSlot(const QPoint& pos, Tovo::Components::ListWidget* list);
    void ItemChanged(QListWidgetItem* item, Tovo::Components::ListWidget* list);
    void CurrentRowChanged(int row, Tovo::Components::ListWidget* list);
    void ItemDoubleClicked(QMouseEvent* event, Tovo::Components::ListWidget* list);
    void visibilityChangedSlot(bool visible);
    void SetPickMode();
    void CreateActionTriggered();
    void CreateObjectTriggered();
    void CreateObjectActionTriggered();
    void ClearActionClicked();
    void ClearActionTriggered();
    void RemoveActionTriggered();
    void RenameActionTriggered();
    void ChangeColorActionTriggered();
    void ChangeGradientColorTriggered();
    void ChangeGradientValueTriggered();
    void AddGradientStopButtonClicked();
    void RemoveGradientStopButtonClicked();
    void RangeChangedSlot(ushort minimum, ushort maximum);
    void RangeMinSpinBoxValueChanged(int value);
    void RangeMaxSpinBoxValueChanged(int value);
    void RangeChangeStarted();
    void RangeChangeEnded();

protected:
    void changeEvent(QEvent* event) override;

private:
    /// What a path of this many points still needs before "Create 3D Object"; empty when none.
    static QString PathHint(int points);
    Geometry::Geometry* Scene() const;
    /// The airway at row of the list; null out of range.
    Measurements::AirwaysMeasurement* AirwayAt(int row) const;
    /// The airway whose mask is the volume's active mask, or null.
    Measurements::AirwaysMeasurement* ActiveAirway() const;
    /// The row whose icon spans the point's height, from the last row up; -1 for none.
    int RowAt(ListWidget* list, const QPoint& pos) const;
    /// Makes the airway's mask the volume's active mask (no undo step) and refreshes.
    void ActivateAirway(Measurements::AirwaysMeasurement* airway);
    /// A coloured mesh of the airway's mask in the scene, named after its narrowest section.
    void CreateObject(Measurements::AirwaysMeasurement* airway);
    /// Clears the airway's path as one undo step and analyses the empty path (the mask empties).
    void ClearAirway(Measurements::AirwaysMeasurement* airway);
    /// The name of a new airway: "Airways", then "Airways(1)", "Airways(2)" ...
    QString NewAirwayName() const;
    /// Fills the gradient bar from the settings' stops (one undo step when recording).
    void FillGradient();
    /// The settings' stops after a change of the bar, then a refresh.
    void StoreGradient();
    /// The bounds of the two boxes from their values.
    void TieBoxes();
    /// The two thresholds from one of the boxes: one undo step of the selector.
    void ApplyBoxes(unsigned short minimum, unsigned short maximum);
    // The stored threshold of a shown value: one beyond the samples stops at their end instead of
    // wrapping around.
    unsigned short StoredThreshold(int shown) const;
    /// The study's controls-changed notification.
    void NotifyControls() const;

    ListWidget* m_AirwayList = nullptr;
    ListWidget* m_StopList = nullptr;
    AirwayAreaGradientWidget* m_Gradient = nullptr;
    QPushButton* m_AddStop = nullptr;
    QPushButton* m_RemoveStop = nullptr;
    RangeSelectWidget* m_Range = nullptr;
    QGroupBox* m_ThresholdGroup = nullptr;
    QLabel* m_MaximumLabel = nullptr;
    QSpinBox* m_MaximumBox = nullptr;
    QLabel* m_MinimumLabel = nullptr;
    // What the checked airway still needs before "Create 3D Object"; hidden when nothing.
    QLabel* m_Hint = nullptr;
    QSpinBox* m_MinimumBox = nullptr;
    Studies::Study* m_Study = nullptr;
    bool m_ListReady = true;
    QToolBar* m_ToolBar = nullptr;
    QPushButton* m_CreateObjectButton = nullptr;
    QPushButton* m_ClearButton = nullptr;
    QAction* m_CreateTool = nullptr;
    QAction* m_Create = nullptr;
    QAction* m_CreateObject = nullptr;
    QAction* m_Clear = nullptr;
    QAction* m_Rename = nullptr;
    QAction* m_ChangeColour = nullptr;
    QAction* m_Remove = nullptr;
    QAction* m_ChangeStopColour = nullptr;
    QAction* m_ChangeStopValue = nullptr;
    int m_CurrentRow = -1;
    int m_HiddenActiveMask = -1;
    // The stored values a typed threshold can take: the volume's samples and the thresholds kept
    // (SetHistogram), every stored sample before.
    int m_LowestSample = 0;
    int m_HighestSample = 65535;
};

} // namespace Tovo::Components
