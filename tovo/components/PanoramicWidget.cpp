/*
 * Renders the volume unrolled along the active curve into a cached picture, with outlines of
 * implants, meshes and nerve points drawn on it. A change to the view goes into the shared state,
 * then UpdateImage rebuilds the picture, the tiles and the marker positions from it, and
 * paintEvent shows that result with text, ruler and marker lines on top. Zoom is in millimetres
 * per pixel and pan in pixels; a zoom below 0.001 means not fitted yet, and the next rebuild with
 * a curve fits it. The tiles left by the last rebuild also turn widget positions into volume
 * points, so they have to match the current zoom.
 */
#include "tovo/components/PanoramicWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/ImplantInserter.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandPanoramicWidget.h"
#include "tovo/implants/Implant.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Vector.h"
#include "tovo/studies/Study.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

using Tovo::Layers::SectionPlacement;
using Tovo::Math::Point;
using Tovo::Math::Vector;

PanoramicWidget::PanoramicWidget(BaseViewWidget* owner) : ImageWidget(owner)
{
    state.sharpenFactor = static_cast<std::int8_t>(Tovo::ApplicationSettings::Settings::Instance().SharpenFactor);
    // With tracking on, move events arrive even when no mouse button is pressed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    CreateImplantActions([this](bool maxillary) { AddImplantActionTriggered(maxillary); });
    CreateNerveActions();
    connect(inserter, &Tovo::Implants::ImplantInserter::ImplantSelected, this, &PanoramicWidget::ImplantSelected);
}

void PanoramicWidget::SetStudy(Tovo::Studies::Study* shown)
{
    ImageWidget::SetStudy(shown);
    // Without a study the zoom goes back to its unfitted value, so the next study is fitted to its
    // own curve instead of inheriting this scale.
    if (!study) {
        state.zoom = -1.0f;
        state.pan = Point();
        state.operationMode = 0;
    }
}

// Makes one undo step of its own from the current state and returns the command's id. Callers must
// call it before they change state, or the step would hold the new values. The inner block closes
// the command scope before the layout refreshes its components.
std::uint32_t PanoramicWidget::RecordViewState()
{
    std::uint32_t id = 0;
    {
        Tovo::History::CommandsSet scope(true);
        auto* command = new Tovo::History::Components::HistoryCommandPanoramicWidget(&scope, 0, this, state);
        id = command->GetId();
        scope.AddCommand(command);
    }
    if (layout)
        layout->UpdateComponents();
    return id;
}

void PanoramicWidget::ResetZoom(Tovo::History::HistorySet* set)
{
    if (set)
        set->AddCommand(new Tovo::History::Components::HistoryCommandPanoramicWidget(set, 0, this, state));
    // The negative zoom makes FitZoomOnce refit at the next rebuild, which also replaces the zero
    // vertical pan with the level of the curve.
    state.zoom = -1.0f;
    state.pan = Point();
    if (set)
        set->NotifyVolumeAndSceneChanged();
    else
        UpdateAndRepaint();
}

// Unlike ResetZoom, this computes the zoom at once and keeps the vertical pan at zero, so the
// picture is not centred on the curve's level. It repaints itself whether or not a set is given.
void PanoramicWidget::FitToWindow(Tovo::History::HistorySet* set)
{
    if (!study)
        return;
    if (set)
        set->AddCommand(new Tovo::History::Components::HistoryCommandPanoramicWidget(set, 0, this, state));
    state.zoom = GetFitZoom();
    state.pan = Point();
    UpdateAndRepaint();
}

void PanoramicWidget::SetOperationMode(int mode, bool force)
{
    RecordViewState();
    // Choosing the mode that is already on switches it off (0), unless force is set, which keeps
    // it on.
    state.operationMode = (force || mode != state.operationMode) ? mode : 0;
}

void PanoramicWidget::SetOperationSubMode(int value)
{
    RecordViewState();
    // Choosing the current sub-mode again ends the operation mode but keeps the sub-mode.
    if (value == state.operationSubMode)
        state.operationMode = 0;
    else
        state.operationSubMode = value;
}

void PanoramicWidget::SetDensityValueShown(bool shown)
{
    // Returning early keeps an unchanged setting from adding an undo step.
    if (shown == state.showDensityValue)
        return;
    RecordViewState();
    state.showDensityValue = shown;
    UpdateAndRepaint();
    if (layout)
        layout->UpdateComponents();
}

// Millimetres per pixel that spread the whole curve over the widget's width: a curve of 128 mm on
// 800 pixels gives 0.16. Without a study, a curve or a width it falls back to 1.
float PanoramicWidget::GetFitZoom() const
{
    const float length = study ? study->GetLayerContainer().GetActiveCurveLength() : 0.0f;
    return length > 0.01f && width() > 0 ? length / static_cast<float>(width()) : 1.0f;
}

// Needs a study. Returns false and leaves the zoom unfitted when there is no curve yet, so a later
// rebuild tries again; a zoom that is already valid is left alone.
bool PanoramicWidget::FitZoomOnce()
{
    // Also refits a zoom that is not a number.
    if (state.zoom >= 0.001f)
        return true;
    if (study->GetLayerContainer().GetActiveCurveLength() <= 0.01f)
        return false;
    state.zoom = GetFitZoom();
    // The level is in millimetres and the pan in pixels: a level of 12 mm at zoom 0.16 gives a pan
    // of 75, which puts the curve on the middle row.
    state.pan.y = GetSectionLevel(true) / state.zoom;
    return true;
}

// Signed height in millimetres of a section's centre along the normal of the curve's plane, found
// by projecting the centre onto that normal.
float PanoramicWidget::GetSectionLevel(bool curveSection) const
{
    const Tovo::Layers::LayerContainerParameters& p = study->GetLayerContainer().GetParameters();
    return p.m_Curves.GetPlaneNormal().Dot(Vector(p.GetSection(curveSection).m_Center));
}

void PanoramicWidget::CenterVerticalOffset()
{
    if (!study)
        return;
    // An unfitted zoom cannot be divided by; the rebuild below then fits it and sets the same
    // vertical pan.
    if (state.zoom >= 0.001f)
        state.pan.y = GetSectionLevel(true) / state.zoom;
    UpdateAndRepaint();
}

float PanoramicWidget::SliceMarkerAt(int index, float zoom) const
{
    // Cross-section i lies half-way between the cuts at i and i + 1 steps along the curve.
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const float step = volume.GetParameters().m_fSliceStep;
    const float length = volume.GetActiveCurveLength();
    // The curve's middle falls on the widget's middle column. With a step of 1 mm, a length of 100
    // mm, zoom 0.2, no pan and 800 pixels, index 50 lies 0.5 mm past the middle, at 402.5.
    return ((static_cast<float>(index) + 0.5f) * step - length * 0.5f) / zoom + state.pan.x +
           static_cast<float>(width() / 2);
}

float PanoramicWidget::LevelMarkerAt(float zoom, bool curveSection) const
{
    // Rows run from the head down; the picture's middle row lies pan.y pixels above the curve.
    return static_cast<float>(height() / 2) + state.pan.y - GetSectionLevel(curveSection) / zoom;
}

void PanoramicWidget::UpdateImage()
{
    // Cleared first, so that no early return below leaves markers that belong to an older picture.
    markersValid = false;
    nerveMarks.clear();
    if (!study) {
        image.reset();
        tiles.clear();
        return;
    }
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    Tovo::Images::ImageBuffer buffer;
    if (!buffer.Create(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)))
        return;
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    // Fitted once there is a curve to fit; until then the picture stays black.
    FitZoomOnce();
    const float offsets[2] = {state.pan.x, state.pan.y};
    // The tiles receive the placement of each rendered strip; PaintOverlays and WidgetToVolume
    // work from them afterwards.
    volume.CreatePanoramicImage(buffer, state.zoom, offsets, tiles);

    image = std::make_unique<QImage>(w, h, QImage::Format_RGB32);
    image->fill(Qt::black);
    std::unique_ptr<Tovo::Images::ImageBuffer> sharpened;
    if (state.sharpenFactor != 0)
        sharpened = buffer.CreateSharpened(static_cast<char>(state.sharpenFactor));
    (sharpened ? *sharpened : buffer).CopyToQImage(*image);
    {
        QPainter painter(image.get());
        PaintOverlays(painter);
    }
    const float length = volume.GetActiveCurveLength();
    if (length > 0.01f) {
        markersValid = true;
        sliceMarkerX = static_cast<int>(SliceMarkerAt(volume.GetParameters().m_nCurrentSlice, state.zoom));
        levelMarkerY = static_cast<int>(LevelMarkerAt(state.zoom, true));
    }
}

void PanoramicWidget::PaintOverlays(QPainter& painter)
{
    implantOutlines.clear();
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    painter.setClipping(true);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const SectionPlacement& tile = tiles[i];
        // Clipping to the strip keeps outlines from running into its neighbours, which show other
        // sections.
        painter.setClipRect(tile.x, tile.y, tile.width, tile.height);
        // The strips are shifted up and down by the pan they were rendered with.
        const SliceContext context = TileContext(tile);
        PaintImplants(painter, *scene, context, state.zoom, tile.offset, static_cast<int>(i));
        PaintMeshOutlines(painter, *scene, context, state.zoom, tile.offset, true);
        PaintNervePoints(painter, *scene, context, state.zoom, tile.offset);
    }
    painter.setClipping(false);
}

const SectionPlacement* PanoramicWidget::TileAt(int x, int y) const
{
    for (const SectionPlacement& tile : tiles)
        if (x >= tile.x && x < tile.x + tile.width && y >= tile.y && y < tile.y + tile.height)
            return &tile;
    return nullptr;
}

bool PanoramicWidget::WidgetToVolume(int x, int y, Point& volumePoint) const
{
    // Outside the strips, or without a study, the result is false and volumePoint stays untouched.
    const SectionPlacement* tile = study ? TileAt(x, y) : nullptr;
    if (!tile)
        return false;
    volumePoint = TilePoint(*tile, x, y, state.zoom);
    return true;
}

// ---- Painting ----

void PanoramicWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (image)
        painter.drawImage(0, 0, *image);
    if (!layout)
        return;
    if (study && infoPanelShown && IsInformationTextShown()) {
        QFont font = painter.font();
        font.setPointSize(8);
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const Tovo::Layers::LayerContainerParameters& p = study->GetLayerContainer().GetParameters();
        const QString lines[5] = {
            tr("Th:") + " " + QString::number(p.m_fPanoramicThickness, 'f', 2) + " " + tr("mm"),
            tr("Sl:") + " " + QString::number(p.m_fSliceStep, 'f', 2) + " " + tr("mm"), tr("MPR"),
            tr("Value") + ": " + (state.showDensityValue ? QString::number(densityValue) + " " + tr("Hu") : tr("Off")),
            tr("Sharpen") + ": " +
                (state.sharpenFactor != 0 ? "x " + QString::number(state.sharpenFactor) : tr("Off"))};
        const QFontMetrics metrics(font);
        // Maps each text line to its entry in panelRects; the third line, MPR, has no rectangle,
        // hence -1.
        const int rectOf[5] = {0, 1, -1, 2, 3};
        for (int i = 0; i < 5; ++i) {
            const int baseline = 16 * (i + 1);
            painter.drawText(10, baseline, lines[i]);
            if (rectOf[i] >= 0)
                panelRects[rectOf[i]] = QRect(QPoint(10, baseline - metrics.height()),
                                              QPoint(10 + metrics.horizontalAdvance(lines[i]), baseline));
        }
    }
    if (study && infoPanelShown) {
        PaintRuler(painter);
        if (markersValid) {
            painter.setPen(QColor(255, 255, 0));
            painter.drawLine(sliceMarkerX, 0, sliceMarkerX, height());
            painter.setPen(QColor(64, 64, 255));
            painter.drawLine(0, levelMarkerY, width(), levelMarkerY);
        }
    }
    if (layout->GetFocusedImageWidget() == this) {
        const Tovo::Math::Color c = Tovo::ApplicationSettings::Settings::Instance().GetColor(27);
        painter.setPen(QColor::fromRgbF(c.r, c.g, c.b, 1.0));
        // The outline covers one pixel more than the size given, so one is taken off to keep the
        // right and bottom edges visible.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void PanoramicWidget::PaintRuler(QPainter& painter)
{
    // The negated comparison also rejects a zoom that is not a number, and the unfitted negative
    // one; the ruler divides by it.
    if (!(state.zoom >= 0.0001f) || !std::isfinite(state.zoom))
        return;
    // Major ticks at least 40 pixels apart on a 1-2-5 scale, minor ticks between them.
    const int wanted = static_cast<int>(std::ceil(state.zoom * 40.0f));
    static const int majors[] = {1, 2, 5, 10, 20, 50, 100}, minors[] = {1, 1, 1, 1, 2, 5, 10};
    int major = wanted, minor = 1;
    for (int i = 0; i < 7; ++i)
        if (majors[i] >= wanted) {
            major = majors[i];
            minor = minors[i];
            break;
        }
    const int labelHeight = painter.fontMetrics().boundingRect(tr("[mm]")).height();
    const int y0 = height() - (labelHeight + 5);
    const int x0 = 10, x1 = width() - 10;
    // Each tick is computed from the ruler's start, so truncating to whole pixels does not add up
    // along the ruler.
    const auto at = [&](int mm) { return x0 + static_cast<int>(static_cast<float>(mm) / state.zoom); };
    painter.setPen(Qt::white);
    painter.drawLine(x0, y0 - 1, x1, y0 - 1);
    for (int mm = 0; at(mm) < x1; mm += major) {
        const int x = at(mm);
        painter.drawLine(x, y0 - 20, x, y0 - 1);
        const QString label = mm == 0 ? QStringLiteral("0 ") + tr("[mm]") : QString::number(mm);
        painter.drawText(QRect(x - 30, y0, 60, labelHeight), Qt::AlignCenter, label);
        // On the 1 mm scale both steps are equal and nothing fits between the major ticks.
        if (minor >= major)
            continue;
        for (int between = mm + minor; between < mm + major && at(between) < x1; between += minor)
            painter.drawLine(at(between), y0 - 10, at(between), y0 - 1);
    }
}

} // namespace Tovo::Components
