#pragma once
// The panoramic image of the panoramic layout: the study's volume unrolled along the active
// panoramic curve, with the implants it cuts, a millimetre ruler, a yellow marker at the current
// cross-section and a blue one at the height of the curve's section. The picture and its
// overlays are built once into a cached image when the state or the study changes.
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

namespace Tovo::Components {

/// The view state block that one undo step of the panoramic view copies and swaps.
struct PanoramicViewState {
    /// Left-button tool: 0 none, 2 pan, 3 zoom, 4 pan all views, 5 zoom all views, 6 pick.
    int operationMode = 2;
    int operationSubMode = 2;
    /// Millimetres per screen pixel; below 0.001 the next build fits the curve to the width.
    float zoom = -1.0f;
    /// Screen offset in pixels of the picture centre (x and y used).
    Tovo::Math::Point pan;
    bool showDensityValue = false;
    /// 0 off, 1 to 5 the strength of the sharpen filter.
    std::int8_t sharpenFactor = 0;
};

class PanoramicWidget : public ImageWidget
{
    Q_OBJECT
public:
    explicit PanoramicWidget(BaseViewWidget* layout);

    /// A null study also zooms to fit, centres and switches the tool off.
    void SetStudy(Tovo::Studies::Study* shown) override;
    /// Fit at the next build, pan zero; the state is recorded into a given set.
    void ResetZoom(Tovo::History::HistorySet* set) override;
    /// Renders the picture along the curve, its overlays and the marker positions.
    void UpdateImage() override;
    int GetOperationMode() const override { return state.operationMode; }
    /// Records the state; mode (with force, or when it differs), else 0.
    void SetOperationMode(int mode, bool force) override;
    /// Records the state; 0 as tool when value is the sub mode, else the sub mode is value.
    void SetOperationSubMode(int value) override;
    int GetOperationSubMode() const override { return state.operationSubMode; }
    bool IsDensityValueShown() const { return state.showDensityValue; }
    /// When different: recorded, stored, rebuilt, and the shell refreshes its actions.
    void SetDensityValueShown(bool shown);
    /// With a study: zoom to fit now (the old state recorded into a given set), pan zero.
    void FitToWindow(Tovo::History::HistorySet* set);

    const PanoramicViewState& GetViewState() const { return state; }
    void SetViewState(const PanoramicViewState& other) { state = other; }
    /// The state as its own undo step; returns the command id.
    std::uint32_t RecordViewState();

    /// Millimetres per pixel that fit the active curve to the widget's width; 1 without a curve.
    float GetFitZoom() const;
    /// Fits the zoom (and puts the curve's section level on the middle row) unless it is fitted
    /// already; false while it is not fitted and there is no curve to fit (needs a study).
    bool FitZoomOnce();
    /// The strips of the last picture.
    const std::vector<Tovo::Layers::SectionPlacement>& GetTiles() const { return tiles; }
    /// The volume point under a widget pixel, on the strip that holds it; false outside them.
    bool WidgetToVolume(int x, int y, Tovo::Math::Point& volumePoint) const;
    /// Whether the markers are placed, and where (widget pixels).
    bool AreMarkersValid() const { return markersValid; }
    int GetSliceMarkerX() const { return sliceMarkerX; }
    int GetLevelMarkerY() const { return levelMarkerY; }
    const QImage* GetImage() const { return image.get(); }
    /// Hit rectangle of the information panel: 0 thickness, 1 distance, 2 density, 3 sharpen.
    QRect GetPanelRect(int index) const { return panelRects[index]; }
    /// The right-button menu at a widget pixel (remembered as the place of a new implant); null
    /// when it would be empty.
    std::unique_ptr<QMenu> ContextMenuAt(const QPoint& pos);

signals:
    void ImplantSelected(Tovo::Implants::Implant* implant, bool selectToothOnCurve, bool moved);

public slots:
    /// Puts the height of the curve's section on the middle line.
    void CenterVerticalOffset();
    /// Lets the user choose a library implant and places it at the point of the panoramic surface
    /// where the menu was opened (or on the selected tooth marks), for the upper or lower jaw.
    void AddImplantActionTriggered(bool maxillary = true);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Height above the curve's plane (mm) of the active curve's section, or of the main section.
    float GetSectionLevel(bool curveSection) const;
    /// Screen x of cross-section index and y of a section's level (as GetSectionLevel) for a zoom.
    float SliceMarkerAt(int index, float zoom) const;
    float LevelMarkerAt(float zoom, bool curveSection) const;
    /// The strip holding a widget pixel; null outside the strips.
    const Tovo::Layers::SectionPlacement* TileAt(int x, int y) const;
    /// Implants, user-drawn meshes and the points of the nerve being drawn, cut by the strips.
    void PaintOverlays(QPainter& painter);
    /// The millimetre ruler along the bottom edge.
    void PaintRuler(QPainter& painter);
    /// The drag an implant handle on the strip under a widget pixel offers: 2 move, 3 turn, 0
    /// none; hit is the outline record.
    int ImplantModeAt(const QPoint& pos, const ImplantOutline** hit) const;
    /// One step of an implant drag to pos: moved along the panoramic surface column by column
    /// (mode 2) or turned in the plane of its strip about the handle (mode 3).
    void ImplantDragStep(const QPoint& pos);
    /// Zoom by a factor kept within limits, the current cross-section and level keeping their place.
    void ZoomAnchored(float newZoom);
    void ShowValueDialog(int index);

    PanoramicViewState state;
    std::unique_ptr<QImage> image;
    std::vector<Tovo::Layers::SectionPlacement> tiles;
    bool markersValid = false;
    int sliceMarkerX = 0;
    int levelMarkerY = 0;
    bool infoPanelShown = true;
    QRect panelRects[4];
    /// Hounsfield units under the mouse, shown by the panel.
    int densityValue = 0;
    // Mouse: 0 none, 1 view drag, 2 move implant, 3 turn implant, 4 cross-section marker, 5 level
    // marker, 6 nerve point.
    int mouseMode = 0;
    /// Volume point under the mouse at the last implant move step.
    Tovo::Math::Point dragPoint;

    int dragTool = 0;
    bool firstMove = false;
    /// The first command of a drag of all the layout's views (tools 4 and 5).
    std::uint32_t layoutDragCommandId = 0;
    bool buttonDown = false;
    QPoint lastMousePos;
    std::uint32_t curveOffsetRequestId = 0;
    std::uint32_t dragRequestId = 0;
};

} // namespace Tovo::Components
