/*
 * Renders the cross-sections of a study into one picture and paints the grid, texts and rulers
 * over it. UpdateImage draws either the grid of slices or, when m_nSlicesMode is not 0, two
 * sections through an implant; both ways leave the placement of the tiles in slices, which
 * PaintOverlays then walks to draw measurements, meshes, nerves and implants. The paint event only
 * copies that finished picture, so a changed view needs UpdateImage before it shows. Zoom, pan and
 * modes sit in state, which methods such as SetOperationMode hand to a history command before
 * changing it.
 */
#include "tovo/components/PanoramicSlicesWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandPanoramicSlicesWidget.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

using Tovo::Layers::SectionPlacement;
using Tovo::Math::Point;

PanoramicSlicesWidget::PanoramicSlicesWidget(BaseViewWidget* owner) : ImageWidget(owner)
{
    // Clamped before the narrowing cast: a setting of 9 becomes 5 and -2 becomes 0, where the bare
    // cast would turn -2 into 254.
    state.sharpenFactor = static_cast<std::uint8_t>(
        std::clamp(Tovo::ApplicationSettings::Settings::Instance().SharpenFactor, 0, 5));
    // Mouse moves arrive even while no button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    CreateImplantActions([this](bool maxillary) { AddImplantActionTriggered(maxillary); });
    CreateNerveActions();
}

void PanoramicSlicesWidget::SetStudy(Tovo::Studies::Study* shown)
{
    ImageWidget::SetStudy(shown);
    // Without a study the view falls back to the unset zoom, so the next study starts fitted. When
    // one study directly replaces another, this method leaves zoom, pan and mode alone.
    if (!study) {
        state.zoom = -1.0f;
        state.pan = Point();
        state.operationMode = 0;
    }
    // The outlines stem from the last paint pass and may belong to the previous study's scene, so
    // the mouse must not find them any more.
    implantOutlines.clear();
}

std::uint32_t PanoramicSlicesWidget::RecordViewState()
{
    std::uint32_t id = 0;
    {
        // The inner block destroys the command set before the layout refreshes its components, so
        // they update with the record already closed.
        Tovo::History::CommandsSet scope(true);
        auto* command = new Tovo::History::Components::HistoryCommandPanoramicSlicesWidget(&scope, 0, this, state);
        id = command->GetId();
        scope.AddCommand(command);
    }
    if (layout)
        layout->UpdateComponents();
    return id;
}

void PanoramicSlicesWidget::ResetZoom(Tovo::History::HistorySet* set)
{
    if (set)
        set->AddCommand(new Tovo::History::Components::HistoryCommandPanoramicSlicesWidget(set, 0, this, state));
    // A negative zoom is a marker, not a scale: the next UpdateImage replaces it with the zoom
    // that fits the widget's size at that time.
    state.zoom = -1.0f;
    state.pan = Point();
    // With a set, the refresh is left to its notification; only without one does the method
    // repaint by itself.
    if (set)
        set->NotifyVolumeAndSceneChanged();
    else
        UpdateAndRepaint();
}

void PanoramicSlicesWidget::ResetView(Tovo::History::HistorySet* set)
{
    if (!study)
        return;
    if (set)
        set->AddCommand(new Tovo::History::Components::HistoryCommandPanoramicSlicesWidget(set, 0, this, state));
    // Unlike ResetZoom, this works out the fitting zoom at once and repaints itself even when a
    // set is given.
    state.zoom = GetFitZoom();
    state.pan = Point();
    UpdateAndRepaint();
}

void PanoramicSlicesWidget::SetOperationMode(int mode, bool force)
{
    RecordViewState();
    // Asking for the active mode again switches it off: mode 3 while 3 is active gives 0, but with
    // force it stays 3. The view is recorded before this in either case.
    state.operationMode = (force || mode != state.operationMode) ? mode : 0;
}

void PanoramicSlicesWidget::SetOperationSubMode(int value)
{
    RecordViewState();
    // Choosing the current sub-mode again ends the operation mode and keeps the sub-mode; a
    // different one leaves the operation mode untouched.
    if (value == state.operationSubMode)
        state.operationMode = 0;
    else
        state.operationSubMode = value;
}

void PanoramicSlicesWidget::SetDensityValueShown(bool shown)
{
    // An unchanged request returns here, so it adds no entry to the history.
    if (shown == state.showDensityValue)
        return;
    RecordViewState();
    state.showDensityValue = shown;
    UpdateAndRepaint();
    // RecordViewState has already updated the components, but before the flag changed; this second
    // update lets them show the new value.
    if (layout)
        layout->UpdateComponents();
}

float PanoramicSlicesWidget::GetFitZoom() const
{
    if (!study)
        return 1.0f;
    // Limiting the size to 0 from below keeps a negative one from becoming a huge unsigned number.
    return study->GetLayerContainer().GetPanoramicSlicesScale(static_cast<std::uint32_t>(std::max(width(), 0)),
                                                              static_cast<std::uint32_t>(std::max(height(), 0)));
}

void PanoramicSlicesWidget::SetCurrentSlice(int index)
{
    if (!study)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    // Keeps a run of slice changes to one request for a history entry. The first call passes true
    // and keeps the returned id; while that id is still in the top history set, later calls pass
    // false. Stepping from 10 through 11 and 12 to 13 thus passes true for 11 only. Once another
    // set is on top, the next step starts a new run. An id of 0 means that no request was made
    // yet.
    if (sliceRequestId != 0 && Tovo::History::HistoryManager::GetInstance()->TopSetHasCommandId(sliceRequestId))
        volume.SetCurrentPanoramicSlice(index, false);
    else
        sliceRequestId = volume.SetCurrentPanoramicSlice(index, true);
}

void PanoramicSlicesWidget::SetGrid(int columns, int rows)
{
    if (!study)
        return;
    // Mode 0 is the ordinary grid, so this also leaves implant positioning.
    SetSlicesLayout(0, columns, rows, true);
    UpdateAndRepaint();
}

void PanoramicSlicesWidget::PositionImplantsMaxilla()
{
    // The 2 by 1 layout matches the two sections RenderPositioningSections draws. Nothing is
    // notified or repainted here, so the caller has to refresh the view.
    if (study)
        SetSlicesLayout(1, 2, 1, false);
}

void PanoramicSlicesWidget::PositionImplantsMandible()
{
    // Differs from the maxilla only in the mode, which paintEvent reads to choose the caption.
    if (study)
        SetSlicesLayout(2, 2, 1, false);
}

bool PanoramicSlicesWidget::IsImplantPositioning() const
{
    return study && study->GetLayerContainer().GetParameters().m_nSlicesMode != 0;
}

void PanoramicSlicesWidget::ImplantPositioningMaxillaSlicesActionTriggered()
{
    // Only passes the request on; the layout changes when a receiver calls
    // PositionImplantsMaxilla.
    emit ImplantPositioningMaxilla();
}

void PanoramicSlicesWidget::ImplantPositioningMandibleSlicesActionTriggered()
{
    emit ImplantPositioningMandible();
}

// Requires a study: the callers check for one, this method does not. Layout change and view state
// share one command set.
void PanoramicSlicesWidget::SetSlicesLayout(int mode, int columns, int rows, bool notify)
{
    Tovo::History::CommandsSet scope(true);
    study->GetLayerContainer().SetPanoramicSlicesLayout(mode, columns, rows);
    // Must stay ahead of the zoom change, so that the command receives the old view state.
    scope.AddCommand(new Tovo::History::Components::HistoryCommandPanoramicSlicesWidget(&scope, 0, this, state));
    // GetFitZoom passes just the widget's size, so the new layout has to be in the layer container
    // before the fit is asked for.
    state.zoom = GetFitZoom();
    if (notify) {
        scope.NotifyVolumeAndSceneChanged();
        scope.NotifyStudyChanged();
    }
}

void PanoramicSlicesWidget::UpdateImage()
{
    if (!study) {
        image.reset();
        slices.clear();
        return;
    }
    // A QImage with a zero side is null and cannot be painted on, so an empty widget still gets a
    // picture of one pixel.
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    image = std::make_unique<QImage>(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; black remains wherever no section is drawn.
    image->fill(Qt::black);
    slices.clear();
    // Resolves the marker for a fitting zoom before either way of rendering uses it as a scale.
    if (state.zoom < 0.0f)
        state.zoom = GetFitZoom();
    if (study->GetLayerContainer().GetParameters().m_nSlicesMode != 0) {
        RenderPositioningSections();
    } else if (Tovo::Images::ImageBuffer buffer;
               buffer.Create(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h))) {
        RenderSlices(buffer);
        buffer.CopyToQImage(*image);
    }
    PaintOverlays(image.get());
}

void PanoramicSlicesWidget::RenderSlices(Tovo::Images::ImageBuffer& buffer)
{
    slices.clear();
    if (!study)
        return;
    const float offsets[2] = {state.pan.x, state.pan.y};
    // The placements written to slices here are what PaintOverlays later uses to position
    // everything in a tile.
    study->GetLayerContainer().CreatePanoramicSlices(&buffer, state.zoom, offsets, slices, state.sharpenFactor, true);
}

void PanoramicSlicesWidget::PaintOverlays(QPaintDevice* device)
{
    // The nerve marks and implant outlines the mouse tests are those of this pass.
    nerveMarks.clear();
    implantOutlines.clear();
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !device)
        return;
    QPainter painter(device);
    painter.setClipping(true);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const SectionPlacement& cell = slices[i];
        // Each clip replaces the previous one, so an outline or measurement that runs past its
        // tile does not spill into the neighbour.
        painter.setClipRect(cell.x, cell.y, cell.width, cell.height);
        const SliceContext context = TileContext(cell);
        PaintMeasurements(painter, *scene, context, state.zoom, state.pan, 1, QColor(0, 0, 0));
        PaintMeshOutlines(painter, *scene, context, state.zoom, state.pan, false);
        PaintNervePoints(painter, *scene, context, state.zoom, state.pan);
        PaintImplants(painter, *scene, context, state.zoom, state.pan, static_cast<int>(i));
    }
}

void PanoramicSlicesWidget::RenderPositioningSections()
{
    // A frozen frame keeps the centre and directions stored by an earlier pass, so the sections
    // stay put instead of following the study's current implant frame. Without a frame from the
    // study, the method returns with no tiles and a black picture.
    if (!positioningFrameFrozen) {
        float height = 0.0f;
        if (!study->GetImplantSliceFrame(frameCentre, frameUp, frameSide, height))
            return;
    } else if ((frameUp - frameCentre).Length() == 0.0f) {
        // A frame frozen before it was ever filled has no direction to normalize.
        return;
    }
    // Whole pixels per half: a width of 801 gives two tiles of 400, and the last pixel column
    // stays black.
    const int half = std::max(width(), 1) / 2, h = std::max(height(), 1);
    Tovo::Images::ImageBuffer buffer;
    if (half < 1 || !buffer.Create(static_cast<std::uint32_t>(half), static_cast<std::uint32_t>(h)))
        return;
    // frameUp and frameSide are points, so the directions are their differences from the centre,
    // brought to unit length for use as section axes.
    const Tovo::Math::Vector up = Tovo::Math::Normalized(frameUp - frameCentre);
    const Tovo::Math::Vector side = Tovo::Math::Normalized(frameSide - frameCentre);
    // Both sections hold the implant's axis as their vertical; the right one is turned a quarter
    // about it.
    const Tovo::Math::Vector across[2] = {side, up.Cross(side)};
    const float offsets[2] = {state.pan.x, state.pan.y};
    for (int k = 0; k < 2; ++k) {
        SectionPlacement cell;
        cell.axisU = across[k];
        cell.axisV = up;
        cell.centre = frameCentre;
        cell.offset = state.pan;
        cell.x = k * half;
        cell.width = half;
        cell.height = h;
        // The buffer created above serves the left section; it is created anew for the right one.
        if (k > 0)
            buffer.Create(static_cast<std::uint32_t>(half), static_cast<std::uint32_t>(h));
        study->GetLayerContainer().RenderPlaneView(buffer, cell.centre, cell.axisU, cell.axisV, state.zoom, offsets,
                                                   state.sharpenFactor);
        buffer.DrawIntoQImage(*image, cell.x, 0);
        // Recorded in drawing order, left then right, so the index PaintImplants gets is 0 or 1.
        slices.push_back(cell);
    }
}

// ---- Painting ----

void PanoramicSlicesWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (image)
        painter.drawImage(0, 0, *image);
    else
        painter.fillRect(rect(), Qt::black);
    if (layout && study) {
        const Tovo::Layers::LayerContainerParameters& p = study->GetLayerContainer().GetParameters();
        // A count of 0 would divide by zero in the cell size below.
        const int columns = std::max(p.m_nSlicesColumns, 1), rows = std::max(p.m_nSlicesRows, 1);
        // Whole-number division: 1000 pixels in 3 columns give cells of 333, with one pixel left
        // over at the right.
        const int cw = width() / columns, ch = height() / rows;
        painter.setPen(Qt::white);
        for (int k = 1; k < columns; ++k)
            painter.drawLine(k * cw, 0, k * cw, height() - 1);
        for (int k = 1; k < rows; ++k)
            painter.drawLine(0, k * ch, width() - 1, k * ch);
        const bool normal = p.m_nSlicesMode == 0;
        if (normal) {
            // The first tile is set apart by a yellow frame; it gets no number further down, while
            // the other tiles do.
            painter.setPen(QColor(255, 255, 0));
            painter.drawRect(0, 0, cw - 1, ch - 1);
        }
        if (infoPanelShown && IsInformationTextShown()) {
            QFont font = painter.font();
            font.setPointSize(8);
            font.setWeight(QFont::Normal);
            painter.setFont(font);
            painter.setPen(Qt::white);
            const QFontMetrics metrics(font);
            int baseline = 16;
            // Draws one line and stores the rectangle it covers. The index stands for the kind of
            // entry, not its position: 2 is the layout line in both modes, although positioning
            // leaves out the size line before it.
            const auto line = [&](const QString& text, int rectIndex) {
                painter.drawText(10, baseline, text);
                panelRects[rectIndex] = QRect(QPoint(10, baseline - metrics.height()),
                                              QPoint(10 + metrics.horizontalAdvance(text), baseline));
                baseline += 16;
            };
            line(tr("Th:") + " " + QString::number(p.m_fSliceThickness, 'f', 2) + " " + tr("mm"), 0);
            if (normal) {
                line(tr("Size:") + " " + QString::number(p.m_fSliceSize, 'f', 2) + " " + tr("mm"), 1);
                line(QString::number(columns) + " x " + QString::number(rows), 2);
            } else {
                line(p.m_nSlicesMode == 1 ? tr("Maxilla implant positioning") : tr("Mandible implant positioning"), 2);
            }
            line(tr("Value") + ": " +
                     (state.showDensityValue ? QString::number(densityValue) + " " + tr("Hu") : tr("Off")),
                 3);
            line(tr("Sharpen") + ": " +
                     (state.sharpenFactor != 0 ? "x " + QString::number(state.sharpenFactor) : tr("Off")),
                 4);
            line(tr("Keep zoom") + ": " + (state.keepZoom ? tr("On") : tr("Off")), 5);
        }
        // The rulers do not depend on IsInformationTextShown, so they remain when just the texts
        // are off.
        if (infoPanelShown) {
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column) {
                    const QRect cell(column * cw, row * ch, cw, ch);
                    PaintRulers(painter, cell);
                    if (normal && (column != 0 || row != 0)) {
                        // Keeps the enlarged font from the next cell's rulers, whose labels are
                        // measured and drawn with the painter's font.
                        painter.save();
                        painter.setPen(QColor(255, 255, 0));
                        QFont font = painter.font();
                        font.setPointSizeF(font.pointSizeF() * 1.5);
                        painter.setFont(font);
                        // Counts along the rows from the current slice, shown from 1: with current
                        // slice 20 and 3 columns, the second tile of the second row reads 20 + 1 +
                        // 1 + 3 = 25.
                        painter.drawText(cell.x() + 5, static_cast<int>(cell.y() + cell.height() * 0.5),
                                         QString::number(p.m_nCurrentSlice + 1 + column + row * columns));
                        painter.restore();
                    }
                }
        }
        if (swapButtonShown) {
            // A square with a vertical line through its middle and a horizontal one from the
            // middle to its right edge.
            swapRect = QRect(width() - 42, 4, 10, 10);
            const int middleX = swapRect.x() + swapRect.width() / 2, middleY = swapRect.y() + swapRect.height() / 2;
            painter.setPen(Qt::white);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(swapRect);
            painter.drawLine(middleX, swapRect.y(), middleX, swapRect.y() + swapRect.height());
            painter.drawLine(middleX, middleY, swapRect.x() + swapRect.width(), middleY);
        }
    }
    // Painted last so that nothing covers the focus frame, and outside the block above, so it
    // shows without a study too.
    if (layout && layout->GetFocusedImageWidget() == this) {
        const Tovo::Math::Color c = Tovo::ApplicationSettings::Settings::Instance().GetColor(27);
        painter.setPen(QColor::fromRgbF(c.r, c.g, c.b, 1.0));
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void PanoramicSlicesWidget::PaintRulers(QPainter& painter, const QRect& cell)
{
    // Written as a negation so that NaN is turned away as well as the negative marker; the
    // divisions by zoom below rely on it.
    if (!(state.zoom >= 0.0001f))
        return;
    // Zoom is millimetres per pixel, so this is the length of 40 pixels, the least distance
    // between labelled ticks. At zoom 0.1 that is 4 mm, and the table rounds it up to 5 mm with
    // ticks each 1 mm: labels 50 pixels apart, ticks 10.
    int major = static_cast<int>(std::ceil(40.0f * state.zoom)), minor = 1;
    // Each major step is a multiple of its minor step; otherwise the loops below would step over
    // labelled ticks.
    static const int majors[] = {1, 2, 5, 10, 20, 50, 100}, minors[] = {1, 1, 1, 1, 2, 5, 10};
    for (int i = 0; i < 7; ++i)
        if (majors[i] >= major) {
            major = majors[i];
            minor = minors[i];
            break;
        }
    painter.setPen(Qt::white);
    const int labelHeight = painter.fontMetrics().boundingRect(QStringLiteral("[mm]")).height();
    const int x = cell.x(), y = cell.y(), w = cell.width(), h = cell.height();
    // Ten pixels are kept free at both ends, so 21 is the smallest width that leaves a ruler.
    if (w >= 21) {
        const int x0 = x + 10, length = w - 20;
        painter.drawLine(x0, y + h - 6, x0 + length, y + h - 6);
        // Ends through the break once a tick passes the ruler's end, which needs a positive zoom
        // and a minor step of at least 1.
        for (int mm = 0;; mm += minor) {
            const int u = x0 + static_cast<int>(static_cast<float>(mm) / state.zoom);
            if (u > x0 + length)
                break;
            const bool isMajor = mm % major == 0;
            painter.drawLine(u, y + h - (isMajor ? 15 : 10), u, y + h - 6);
            // The label box is 60 pixels wide and centred on the tick, so the number sits above
            // the middle of its mark.
            if (isMajor)
                painter.drawText(QRect(u - 30, y + h - 5 - labelHeight - 10, 60, labelHeight), Qt::AlignCenter,
                                 QString::number(mm));
        }
    }
    if (h >= 21) {
        const int y0 = y + 10, length = h - 20;
        // Room for three digits; the numbers are aligned right within it, so they end at the same
        // distance from the ticks.
        const int t = painter.fontMetrics().horizontalAdvance(QStringLiteral("000"));
        painter.drawLine(x + w - 6, y0, x + w - 6, y0 + length);
        for (int mm = 0;; mm += minor) {
            // The vertical ruler counts downwards, with 0 at its upper end.
            const int v = y0 + static_cast<int>(static_cast<float>(mm) / state.zoom);
            if (v > y0 + length)
                break;
            const bool isMajor = mm % major == 0;
            painter.drawLine(x + w - (isMajor ? 15 : 10), v, x + w - 6, v);
            if (isMajor)
                painter.drawText(QRect(x + w - 5 - t - 10, v - labelHeight / 2, t, labelHeight),
                                 Qt::AlignRight | Qt::AlignVCenter, QString::number(mm));
        }
    }
}

} // namespace Tovo::Components
