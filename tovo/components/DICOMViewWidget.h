#pragma once
// The layout for reading a CBCT volume: the coronal, axial and sagittal slice views and one 3D
// view in nested splitters, arranged as a 2 x 2 grid, one large view beside the other three, or
// one view alone.
#include "tovo/components/BaseViewWidget.h"

#include <cstdint>

class QHBoxLayout;
class QSplitter;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class CommandsSet;
}
namespace Tovo::Implants {
class Implant;
}

namespace Tovo::Components {

class DICOMWidget;

class DICOMViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    /// The arrangements.
    enum LayoutMode { Grid = 0, OnePlusThree = 1, FullScreen = 2 };

    explicit DICOMViewWidget(QWidget* parent = nullptr);
    ~DICOMViewWidget() override;

    /// Rearranges the views (mode 0, 1 or 2 with mainView large or alone) and gives focus the
    /// focus; records the change, the focus and the slice views' states as one undo step when
    /// record is true. Any other mode leaves the views detached; mode 1 or 2 without a main view
    /// changes nothing.
    void SetLayoutMode(int mode, QWidget* mainView, QWidget* focus, bool record);
    int GetLayoutMode() const { return layoutMode; }
    QWidget* GetMainView() const { return mainView; }

    DICOMWidget* GetCoronalView() const { return coronalView; }
    DICOMWidget* GetAxialView() const { return axialView; }
    DICOMWidget* GetSagittalView() const { return sagittalView; }
    GLWidget* GetGLView() const { return glView; }
    QSplitter* GetOuterSplitter() const { return outerSplitter; }
    QSplitter* GetLeftColumn() const { return leftColumn; }
    QSplitter* GetRightColumn() const { return rightColumn; }

    bool CanTranslateView() const override { return true; }
    bool CanScaleView() const override { return true; }
    bool CanRotateObject() const override { return true; }
    bool CanTranslateObject() const override { return true; }
    bool CanTranslatePivot() const override { return true; }
    bool CanPickPoint() const override;
    void SetSliceViewMode(int mode) override;
    void OnSliceZoomed(const float* delta, ImageWidget* source) override;
    void OnSlicePanned(const Tovo::Math::Point* delta, ImageWidget* source) override;
    void OnSliceViewRecorded(Tovo::History::HistorySet* set, ImageWidget* source) override;
    void SetStudy(Tovo::Studies::Study* shown) override;
    void SetActive(bool active) override;
    void RepaintGLViews() override;
    void UpdateViews() override;
    void UpdateSlices() override;
    void UpdateSlicesIfStudy() override;
    void UpdateOutline() override;
    void Retranslate() override;
    bool CanShowOutline() const override { return true; }
    QImage* ScreenShot(int width, int height) override;
    int GetScreenShotWidth() const override;
    int GetScreenShotHeight() const override;
    /// Index 0: the 3D view; other indexes: nothing.
    void SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                 Tovo::History::HistorySet* set) override;
    void ResetView(Tovo::History::HistorySet* set) override;
    void SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) override;
    bool IsViewPointPickingView(GLWidget* asking) const override;
    /// ImplantSelectedSlot for the implant at index of the active scene.
    void CenterOnImplant(int index) override;
    /// One undo step: the axial view edits curve jaw (0 maxilla, 1 mandible), its section made
    /// from the main one when the curve has no point yet.
    void StartPanoramicCurve(int jaw) override;
    /// One undo step: the axial view leaves curve editing.
    void StopPanoramicCurve() override;
    bool IsPanoramicCurveEdited() const override;
    /// Every slice view remembers the screen position of its section centre.
    void RememberSliceCenters();
    /// Every slice view (recording its state into set when record) moves its pan so the
    /// section centre returns to the remembered position.
    void KeepSliceCenters(bool record, Tovo::History::HistorySet* set);

signals:
    void ViewDoubleClick(Tovo::Components::GLWidget* view);
    void CreatePanoramicView(Tovo::Components::DICOMWidget* view);

public slots:
    void ViewDoubleClickSlot(Tovo::Components::GLWidget* view);
    void CreatePanoramicViewSlot(Tovo::Components::DICOMWidget* view);
    /// Refits the slice views (one undo step for a run of moves and resizes).
    void SplitterMovedSlot(int pos, int index);
    void SetFullScreenViewSlot(QWidget* view);
    void Set2x2ViewSlot(QWidget* view);
    void Set1x3ViewSlot(QWidget* view);
    /// One undo step: the implant becomes current, the main section turns onto its axis through
    /// the centre of its body and the slice views centre on it (zooming unless it was moved).
    void ImplantSelectedSlot(Tovo::Implants::Implant* implant, bool selectToothOnCurve, bool moved);
    /// One undo step: the main section stands across the panoramic curve at the tooth's mark,
    /// centred on it, and the current cross-section is the one there.
    void ToothPositionSelectedSlot(int toothNumber);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The splitter sizes of the current arrangement.
    void SetSplitterSizes();
    /// Each slice view fits its zoom to its size; a run of refits shares one undo step.
    void Refit();
    /// Colours and names of the three slice views.
    void ApplyAppearance();
    /// Into set: the main section through the current implant's axis and body centre, the tooth's
    /// marks on the curve selected when selectToothOnCurve.
    void AimSectionAtImplant(const Tovo::Geometry::Geometry& scene, const Tovo::Implants::Implant& implant,
                             bool selectToothOnCurve, Tovo::History::HistorySet* set);
    /// Into set: the main section's centre at the centre of the implant's body.
    void CentreSectionOnImplant(const Tovo::Geometry::Geometry& scene, const Tovo::Implants::Implant& implant,
                                Tovo::History::HistorySet* set);
    /// Into set, for a study just shown: the main section through the current implant, turned as
    /// it was saved, the coronal and sagittal slices centred on the implant, and the axial slice
    /// editing the panoramic curve of the
    /// implant's tooth's jaw (of the first curve with points for an implant on no tooth or
    /// without an implant), the 3D view onto that jaw with the outline instead of the volume.
    void PositionOnNewStudy(Tovo::History::CommandsSet* set);
    /// The four views, in the order coronal, axial, sagittal, 3D view.
    QWidget* ViewAt(int index) const;

    QSplitter* outerSplitter;
    QSplitter* leftColumn;
    QSplitter* rightColumn;
    QWidget* mainView = nullptr;
    int layoutMode = Grid;
    DICOMWidget* coronalView;
    DICOMWidget* sagittalView;
    DICOMWidget* axialView;
    GLWidget* glView;
    QHBoxLayout* boxLayout;
    std::uint32_t lastSizeStep = 0;
};

} // namespace Tovo::Components
