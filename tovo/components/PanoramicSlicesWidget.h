#pragma once
// The cross-sections of the panoramic layout: a grid of 1 x 1 to 4 x 3 sections standing across
// the active panoramic curve, the current one in the top-left cell and the next ones along the
// curve in reading order, with rulers, numbers and an information panel whose lines open small
// value dialogs. Which sections are shown lives in the volume's parameters; the view keeps only
// how they are looked at, which its own undo step records.
#include "tovo/components/ImageWidget.h"
#include "tovo/layers/SectionPlacement.h"
#include "tovo/math/Point.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class QPaintDevice;

namespace Tovo::Images {
class ImageBuffer;
}

namespace Tovo::Components {

/// The view state block that one undo step of the cross-sections view copies and swaps.
struct PanoramicSlicesViewState {
    /// Left-button tool: 2 or 4 pan, 3 or 5 zoom, 6 measurement points, 0 none.
    int operationMode = 2;
    int operationSubMode = 2;
    /// Millimetres per screen pixel; negative: fitted at the next build.
    float zoom = 1.0f;
    /// Offset of every section in screen pixels (x and y used).
    Tovo::Math::Point pan;
    bool showDensityValue = false;
    /// 0 off, 1 to 5 the strength of the sharpen filter.
    std::uint8_t sharpenFactor = 0;
    /// Keep the zoom when the layout jumps to a tooth.
    bool keepZoom = true;
};

class PanoramicSlicesWidget : public ImageWidget
{
    Q_OBJECT
public:
    explicit PanoramicSlicesWidget(BaseViewWidget* layout);

    void SetStudy(Tovo::Studies::Study* shown) override;
    /// Fit at the next build, pan zero; the state is recorded into a given set.
    void ResetZoom(Tovo::History::HistorySet* set) override;
    /// Renders the page of sections and their overlays.
    void UpdateImage() override;
    int GetOperationMode() const override { return state.operationMode; }
    void SetOperationMode(int mode, bool force) override;
    void SetOperationSubMode(int value) override;
    int GetOperationSubMode() const override { return state.operationSubMode; }
    bool IsDensityValueShown() const { return state.showDensityValue; }
    void SetDensityValueShown(bool shown);

    const PanoramicSlicesViewState& GetViewState() const { return state; }
    void SetViewState(const PanoramicSlicesViewState& other) { state = other; }
    /// The state as its own undo step; returns the command id.
    std::uint32_t RecordViewState();
    /// Renders the sections grid of the current state into buffer (the layout's pictures give
    /// their own), cells sized by the buffer; the sections placed become the view's cells.
    void RenderSlices(Tovo::Images::ImageBuffer& buffer);
    /// Draws the measurements, mesh outlines, nerve points and implants of the active scene
    /// over each cell on device, whose pixels are those of the last rendered cells.
    void PaintOverlays(QPaintDevice* device);
    /// With a study: the fit zoom now (the old state recorded into a given set), pan zero.
    void ResetView(Tovo::History::HistorySet* set);
    /// The volume's current cross-section; a run of changes is one undo step.
    void SetCurrentSlice(int index);
    /// Sets the grid (columns x rows) in normal mode, refitting the zoom; one undo step.
    void SetGrid(int columns, int rows);
    /// The two sections through the current implant's axis, for an upper (maxilla) or a lower
    /// (mandible) implant, the zoom refitted; recorded into the running undo step.
    void PositionImplantsMaxilla();
    void PositionImplantsMandible();
    /// Whether the view shows the two sections through the current implant.
    bool IsImplantPositioning() const;
    /// Millimetres per pixel at which a square of the section size fills a cell.
    float GetFitZoom() const;

    /// The sections of the last page.
    const std::vector<Tovo::Layers::SectionPlacement>& GetSlices() const { return slices; }
    const QImage* GetImage() const { return image.get(); }
    /// Hit rectangle of the panel: 0 thickness, 1 size, 2 layout, 3 density, 4 sharpen, 5 keep zoom.
    QRect GetPanelRect(int index) const { return panelRects[index]; }
    /// The right-button menu at a widget pixel (remembered as the place of a new implant); null
    /// when it would be empty.
    std::unique_ptr<QMenu> ContextMenuAt(const QPoint& pos);
    /// Shows the swap button at the top right, whose press asks the layout to swap this view
    /// with another (SwapViews); off at start.
    void SetSwapButtonShown(bool shown) { swapButtonShown = shown; }
    bool IsSwapButtonShown() const { return swapButtonShown; }
    /// Hit rectangle of the swap button, as last painted.
    QRect GetSwapButtonRect() const { return swapRect; }

signals:
    /// The user chose the maxilla or the mandible implant positioning; the layout answers.
    void ImplantPositioningMaxilla();
    void ImplantPositioningMandible();
    /// The swap button was pressed.
    void SwapViews();

public slots:
    void ImplantPositioningMaxillaSlicesActionTriggered();
    void ImplantPositioningMandibleSlicesActionTriggered();
    /// Lets the user choose a library implant and places it at the point of the cross-section
    /// where the menu was opened (or on the selected tooth marks), for the upper or lower jaw.
    void AddImplantActionTriggered(bool maxillary = true);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Sets the volume's slices layout and fits the zoom to it, with the view state in the same
    /// undo step; notify queues the volume, scene and study notifications.
    void SetSlicesLayout(int mode, int columns, int rows, bool notify);
    /// Renders the two sections through the current implant into the image; nothing without one.
    void RenderPositioningSections();
    /// The cross-section under a widget pixel; null outside them.
    const Tovo::Layers::SectionPlacement* SliceAt(const QPoint& pos) const;
    /// While the measurements tab is active, what of the current measurement or plane lies under
    /// a widget pixel on any section: 5 a point of the measurement (closer than 4 pixels), 6 its
    /// label, 7 a point of the plane, 0 nothing; index is the point, slice the section.
    int MeasurementTargetAt(const QPoint& pos, int& index, int& slice) const;
    /// One step of a drag of target 5, 6 or 7 to the volume point under pos on the grabbed
    /// section; undo recorded on the first step.
    void MeasurementDragStep(const QPoint& pos);
    void PaintRulers(QPainter& painter, const QRect& cell);
    void ShowThicknessDialog();
    void ShowSizeDialog();
    void ShowDensityValueDialog();
    void ShowSharpenDialog();
    void ShowKeepZoomDialog();
    /// The grids and the two implant positionings offered by the layout line of the panel.
    void ShowLayoutMenu(const QPoint& pos);

    PanoramicSlicesViewState state;
    std::unique_ptr<QImage> image;
    std::vector<Tovo::Layers::SectionPlacement> slices;
    QRect panelRects[6];
    bool swapButtonShown = false;
    QRect swapRect;
    bool infoPanelShown = true;
    int densityValue = 0;
    bool buttonDown = false;
    bool firstMove = false;
    int dragTool = 0;
    /// Drag target: 0 none, 1 view drag, 2 move implant, 3 turn implant, 4 nerve point, 5 point
    /// of the current measurement, 6 its label, 7 point of the current plane.
    int dragTarget = 0;
    /// The grabbed point of the current measurement or plane, and the section it was grabbed on.
    int grabbedPointIndex = -1;
    int grabbedSlice = -1;
    /// Volume point under the mouse at the last implant move step.
    Tovo::Math::Point grabbedImplantPoint;
    /// While an implant is dragged the positioning sections keep the frame of the drag start
    /// (centre on the implant's axis, a point up the axis, a point to the side).
    bool positioningFrameFrozen = false;
    Tovo::Math::Point frameCentre;
    Tovo::Math::Point frameUp;
    Tovo::Math::Point frameSide;
    QPoint lastMousePos;
    std::uint32_t sliceRequestId = 0;
};

} // namespace Tovo::Components
