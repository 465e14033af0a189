#pragma once
// The Surgery tab: cuts a 3D object by picked points (inside or outside a picked outline, or
// the upper or lower part along one or two points) and reports how far each bone segment has
// been moved.
#include "tovo/components/TabVisibility.h"

class QPushButton;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Studies {
class Study;
}
namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Components {

class TextEdit;

/// Keeps no surgery data: the picked points, the pick mode and the segments' transforms live in
/// the active scene, whose operations are each one undo step. SetStudy is the only refresh.
class SurgeryTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    SurgeryTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// The study (or null): enables the buttons by the pick mode and the picked points and
    /// rewrites the movement report.
    void SetStudy(Studies::Study* study);

    QPushButton* GetPickButton() const { return m_Pick; }
    QPushButton* GetCutInsideButton() const { return m_CutInside; }
    QPushButton* GetCutOutsideButton() const { return m_CutOutside; }
    QPushButton* GetCutUpperButton() const { return m_CutUpper; }
    QPushButton* GetCutLowerButton() const { return m_CutLower; }
    QPushButton* GetCancelButton() const { return m_Cancel; }
    TextEdit* GetReport() const { return m_Report; }

    /// The movement report of the scene: each moved group and ungrouped object with its
    /// rotation and translation, two decimals.
    static QString MovementReport(const Geometry::Geometry& scene);

public slots:
    void PickSurgeryPointsButtonClickedSlot();
    void CancelPickSurgeryPointsButtonClickedSlot();
    void CutSurgeryPointsButtonClickedSlot();
    void CutOutsideSurgeryPointsButtonClickedSlot();
    void CutSurgeryUpperPlaneButtonClickedSlot();
    void CutSurgeryLowerPlaneButtonClickedSlot();
    void visibilityChangedSlot(bool visible);

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    void Retranslate();
    /// Cuts the picked object by the picked points keeping side 0 (inside, upper part) or 1
    /// (outside, lower part); a failed cut is told in a message box.
    void Cut(bool side);

    Studies::Study* m_Study = nullptr;
    Utils::Progress* m_Progress = nullptr;
    QPushButton* m_Pick = nullptr;
    QPushButton* m_CutInside = nullptr;
    QPushButton* m_CutOutside = nullptr;
    QPushButton* m_CutUpper = nullptr;
    QPushButton* m_CutLower = nullptr;
    QPushButton* m_Cancel = nullptr;
    TextEdit* m_Report = nullptr;
};

} // namespace Tovo::Components
