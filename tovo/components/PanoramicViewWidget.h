#pragma once
// The layout for implant planning on a panoramic curve: the axial slice in which the curve is
// drawn, the cross-sections along the curve with a scroll bar for their position and one for
// their rotation, the panoramic image and a 3D view, in nested splitters.
#include "tovo/components/BaseViewWidget.h"

#include <cstdint>

class QHBoxLayout;
class QScrollBar;
class QSplitter;

namespace Tovo::Implants {
class Implant;
}

namespace Tovo::Components {

class DICOMWidget;
class PanoramicSlicesWidget;
class PanoramicWidget;

class PanoramicViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    explicit PanoramicViewWidget(QWidget* parent = nullptr);

    DICOMWidget* GetAxialView() const { return axialView; }
    PanoramicWidget* GetPanoramicView() const { return panoramicView; }
    PanoramicSlicesWidget* GetSlicesView() const { return slicesView; }
    GLWidget* GetGLView() const { return glView; }
    QScrollBar* GetSlicesScrollBar() const { return slicesScrollBar; }
    QScrollBar* GetRotationScrollBar() const { return rotationScrollBar; }

    /// The scroll bars follow the volume: the current cross-section (0 to their count) and the
    /// rotation in steps of 5 degrees (0 to 36).
    void UpdateScrollbars();
    /// The axial view takes the axes of the slice view the panoramic view was asked from.
    void SetSliceAxes(const Tovo::Math::Vector& horizontal, const Tovo::Math::Vector& vertical,
                      Tovo::History::HistorySet* set);
    /// The three 2D views fit their new sizes; a run of refits is one undo step.
    void FitChildViews();

    bool CanTranslateView() const override { return true; }
    bool CanScaleView() const override { return true; }
    bool CanRotateObject() const override;
    bool CanTranslateObject() const override;
    bool CanTranslatePivot() const override;
    bool CanPickPoint() const override;
    void SetSliceViewMode(int mode) override;
    bool IsGLWidgetLocked(GLWidget*) const override { return false; }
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
    /// Draws into page a page of width x height inches at dpi dots per inch (the picture carries
    /// it), the 2D views at true scale: the axial slice top left, the 3D view top right and the
    /// panoramic image across the lower half. The pixels of a page of that size are reused.
    /// False (with a log line) when the picture cannot be made.
    bool SliceScreenShot(QImage& page, float width, float height, unsigned dpi);
    /// The same for a page of six columns by three rows of cells: the axial slice over the first
    /// three cells, then the cross-sections firstSlice..lastSlice, numbered from one, one per
    /// cell (room for SlicesPerPage). The slice changes are recorded: the caller's command scope
    /// takes them back.
    bool SliceScreenShot(QImage& page, float width, float height, unsigned dpi, int firstSlice, int lastSlice);
    static constexpr int SlicesPerPage = 15;
    int GetScreenShotWidth() const override;
    int GetScreenShotHeight() const override;
    void SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                 Tovo::History::HistorySet* set) override;
    void ResetView(Tovo::History::HistorySet* set) override;
    void SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) override;
    bool IsViewPointPickingView(GLWidget* asking) const override;
    void CenterOnImplant(int index) override;
    void StartPanoramicCurve(int jaw) override;
    void StopPanoramicCurve() override;
    bool IsPanoramicCurveEdited() const override;

signals:
    void ViewDoubleClick(Tovo::Components::GLWidget* view);

public slots:
    void ViewDoubleClickSlot(Tovo::Components::GLWidget* view);
    void SlicesScrollBarValueChangedSlot(int value);
    void SlicesRotationScrollBarValueChangedSlot(int value);
    void SplitterMovedSlot(int pos, int index);
    /// One undo step: the cross-sections show the two sections through the current implant of
    /// the upper (maxilla) or lower (mandible) jaw, the volume hidden and the 3D view looking
    /// at that jaw's teeth from below or above.
    void ImplantPositioningMaxillaTriggered();
    void ImplantPositioningMandibleTriggered();
    /// One undo step: the implant becomes current, the cross-sections position it for the jaw
    /// of the active curve at its tooth and the axial view centres on it.
    void ImplantSelectedSlot(Tovo::Implants::Implant* implant, bool selectToothOnCurve, bool moved);
    /// One undo step: a single cross-section at the tooth's mark.
    void ToothPositionSelectedSlot(int toothNumber);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The two implant positionings: mode 1 the maxilla, 2 the mandible.
    void PositionImplants(int mode);

    bool updatingScrollBars = false;
    QSplitter* topSplitter;
    QSplitter* bottomSplitter;
    QSplitter* mainSplitter;
    PanoramicSlicesWidget* slicesView;
    PanoramicWidget* panoramicView;
    DICOMWidget* axialView;
    QScrollBar* slicesScrollBar;
    QScrollBar* rotationScrollBar;
    GLWidget* glView;
    QHBoxLayout* boxLayout;
    std::uint32_t fitHistoryId = 0;
    std::uint32_t rotationHistoryId = 0;
    std::uint32_t slicesHistoryId = 0;
};

} // namespace Tovo::Components
