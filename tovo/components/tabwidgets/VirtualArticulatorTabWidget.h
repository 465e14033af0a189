#pragma once
// The Articulator tab: the condyle points, the lower jaw's rotations about both condyles or one
// of them, its protrusion and the eminence angles, which scene items move with the lower jaw,
// the jaw-motion recording shown, and the articulator animation.
#include "tovo/components/TabVisibility.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class ArticulatorAnimationWidget;
class ComboBox;
class DoubleSpinBox;
class ListWidget;
class SpinBox;

/// Keeps no articulator data: every value lives in the active scene's parameters and every
/// change is the scene's own undo step. SetStudy is the only refresh.
class VirtualArticulatorTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    VirtualArticulatorTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
    ~VirtualArticulatorTabWidget() override;

    /// The study (or null): loads the active scene's articulator values, its object list and
    /// the recording's examine records, and enables the controls.
    void SetStudy(Studies::Study* study);

    QPushButton* GetPickButton() const { return m_Pick; }
    QPushButton* GetDoneButton() const { return m_Done; }
    QPushButton* GetAnimationButton() const { return m_ShowAnimation; }
    DoubleSpinBox* GetProtrusion() const { return m_Protrusion; }
    DoubleSpinBox* GetRotation() const { return m_Rotation; }
    DoubleSpinBox* GetRightRotation() const { return m_RightRotation; }
    DoubleSpinBox* GetLeftRotation() const { return m_LeftRotation; }
    DoubleSpinBox* GetRightEminence() const { return m_RightEminence; }
    DoubleSpinBox* GetLeftEminence() const { return m_LeftEminence; }
    QRadioButton* GetRightMode() const { return m_RightMode; }
    QRadioButton* GetLeftMode() const { return m_LeftMode; }
    SpinBox* GetExamineFrame() const { return m_ExamineFrame; }
    QComboBox* GetExamineType() const { return m_ExamineType; }
    ListWidget* GetObjectList() const { return m_Objects; }
    /// The side and front X-ray picture groups (kept hidden), their picture choices and their
    /// placement boxes: the side picture's y, z and rotation, the front picture's x, y, z and
    /// rotation.
    QGroupBox* GetXRayGroup() const { return m_XRayGroup; }
    QGroupBox* GetFrontXRayGroup() const { return m_FrontXRayGroup; }
    ComboBox* GetXRayPicture() const { return m_XRayPicture; }
    ComboBox* GetFrontXRayPicture() const { return m_FrontXRayPicture; }
    DoubleSpinBox* GetXRayPlacement(int value) const { return m_XRay[value]; }
    DoubleSpinBox* GetFrontXRayPlacement(int value) const { return m_FrontXRay[value]; }
    /// The animation window last opened (null before the first).
    ArticulatorAnimationWidget* GetAnimation() const { return m_Animation.get(); }

public slots:
    void ItemChanged(QListWidgetItem* item);
    void currentRowChanged(int row);
    void visibilityChangedSlot(bool visible);
    void ArticulatorExamineValueChangedSlot(int frame, bool record);
    void RotationAngleChangedSlot(double value, bool record);
    void RightCondyleRotationAngleChangedSlot(double value, bool record);
    void LeftCondyleRotationAngleChangedSlot(double value, bool record);
    void BoothCondyleProtrusionValueChangedSlot(double value, bool record);
    void LeftCondyleEmminenceAngleChangedSlot(double value, bool record);
    void RightCondyleEmminenceAngleChangedSlot(double value, bool record);
    void XRayImagePositionYChangedSlot(double value, bool record);
    void XRayImagePositionZChangedSlot(double value, bool record);
    void XRayImageRotationChangedSlot(double value, bool record);
    void FrontXRayImagePositionYChangedSlot(double value, bool record);
    void FrontXRayImagePositionXChangedSlot(double value, bool record);
    void FrontXRayImagePositionZChangedSlot(double value, bool record);
    void FrontXRayImageRotationChangedSlot(double value, bool record);
    void PickCondylePointsButtonClickedSlot();
    void CancelPickCondylePointsButtonClickedSlot();
    void RotateAroundRightCondyleClickedSlot(bool checked);
    void RotateAroundLeftCondyleClickedSlot(bool checked);
    void ShowAnimationButtonClickedSlot();
    void XRayImageCurrentIndexChangedSlot(int index, bool record);
    void FrontXRayImageCurrentIndexChangedSlot(int index, bool record);
    void HandleSelectionChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    void Retranslate();
    /// The active scene of the study, null without one.
    Geometry::Geometry* Scene() const;
    /// Rebuilds the object list unless it already shows the scene's items; selects the row.
    void UpdateObjectList(Geometry::Geometry& scene);
    /// Refills both picture choices with "none" and the scene's pictures, selects the scene's
    /// pictures and loads their placements.
    void UpdatePictures(Geometry::Geometry& scene);

    Studies::Study* m_Study = nullptr;
    std::unique_ptr<ArticulatorAnimationWidget> m_Animation;
    bool m_SettingRow = false;
    bool m_Refreshing = false;
    bool m_FillingPictures = false;

    QPushButton* m_Pick = nullptr;
    QPushButton* m_Done = nullptr;
    QLabel* m_ProtrusionLabel = nullptr;
    DoubleSpinBox* m_Protrusion = nullptr;
    QLabel* m_RotationLabel = nullptr;
    DoubleSpinBox* m_Rotation = nullptr;
    QRadioButton* m_RightMode = nullptr;
    DoubleSpinBox* m_RightRotation = nullptr;
    QRadioButton* m_LeftMode = nullptr;
    DoubleSpinBox* m_LeftRotation = nullptr;
    QLabel* m_ExamineLabel = nullptr;
    SpinBox* m_ExamineFrame = nullptr;
    QComboBox* m_ExamineType = nullptr;
    QPushButton* m_ShowAnimation = nullptr;
    QGroupBox* m_RightEminenceGroup = nullptr;
    DoubleSpinBox* m_RightEminence = nullptr;
    QGroupBox* m_LeftEminenceGroup = nullptr;
    DoubleSpinBox* m_LeftEminence = nullptr;
    QGroupBox* m_XRayGroup = nullptr;
    ComboBox* m_XRayPicture = nullptr;
    /// y, z, rotation.
    DoubleSpinBox* m_XRay[3] = {};
    QGroupBox* m_FrontXRayGroup = nullptr;
    ComboBox* m_FrontXRayPicture = nullptr;
    /// x, y, z, rotation.
    DoubleSpinBox* m_FrontXRay[4] = {};
    /// The groups' labels: "x", "Rotation", "z" of the side picture, "x", "Rotation", "y", "z"
    /// of the front one.
    QLabel* m_XRayLabels[7] = {};
    /// Says what a tick in the object list does.
    QLabel* m_ObjectsLabel = nullptr;
    ListWidget* m_Objects = nullptr;
    /// The unit labels beside the spin boxes: one "mm", then "degrees".
    QLabel* m_Units[6] = {};
};

} // namespace Tovo::Components
