// The mouse, wheel and keys of the panoramic view: panning and zooming, dragging the two
// markers, moving and turning implants along the panoramic surface, the right-button menu that
// places implants, shifting the curve, the value dialogs of the panel and selecting an implant.
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/PanoramicWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Vector.h"
#include "tovo/studies/Study.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

using Tovo::Layers::SectionPlacement;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// Grab distance in pixels, tested with a strict less-than: a marker at 200 is caught from 197 to
// 203. Press and hover share it, so the cursor changes exactly where a press would take the
// marker.
constexpr int kMarkerGrab = 4;

} // namespace

std::unique_ptr<QMenu> PanoramicWidget::ContextMenuAt(const QPoint& pos)
{
    // A menu entry fires without a position, so AddImplantActionTriggered reads the place from
    // here. Hover moves return before they write this field, so it still holds the click while the
    // menu is open.
    lastMousePos = pos;
    auto menu = std::make_unique<QMenu>(this);
    AddImplantEntries(*menu);
    AddNerveEntries(*menu, ScreenPoint(pos));
    if (menu->actions().isEmpty())
        return nullptr;
    return menu;
}

void PanoramicWidget::AddImplantActionTriggered(bool maxillary)
{
    // Without a study, or when the remembered pixel lies outside the strips, nothing is placed.
    if (const SectionPlacement* tile = study ? TileAt(lastMousePos.x(), lastMousePos.y()) : nullptr)
        PlaceImplant(*tile, lastMousePos, state.zoom, maxillary);
}

int PanoramicWidget::ImplantModeAt(const QPoint& pos, const ImplantOutline** hit) const
{
    const SectionPlacement* tile = TileAt(pos.x(), pos.y());
    *hit = nullptr;
    // TileAt returns a pointer into tiles, so subtracting the start of the array gives the strip's
    // index. Outside the strips the mode is 0 and hit stays null.
    return tile ? ImplantHandleAt(pos, static_cast<int>(tile - tiles.data()), hit) : 0;
}

void PanoramicWidget::ImplantDragStep(const QPoint& pos)
{
    if (mouseMode == 2) {
        // The implant follows the curved surface: every column between the two mouse positions
        // is visited, so a fast drag does not cut across the curve. A purely vertical step stays
        // in the strip of the grab.
        Vector t;
        // Each visit adds the way from the last point to the new one and moves dragPoint along, so
        // t ends as the last visited point minus the dragPoint held on entry, and the next step
        // carries on from there.
        const auto visit = [&](const SectionPlacement& tile, int x, int y) {
            const Point q = TilePoint(tile, x, y, state.zoom);
            t = t + (q - dragPoint);
            dragPoint = q;
        };
        // With equal x the column count below would be 0 and nothing would be visited, so a
        // vertical step needs its own branch.
        if (pos.x() == lastMousePos.x()) {
            // The index is checked on use because the strips may have been rebuilt since the grab.
            if (grabbedOutline.tileIndex >= 0 && grabbedOutline.tileIndex < static_cast<int>(tiles.size())) {
                const SectionPlacement& tile = tiles[static_cast<std::size_t>(grabbedOutline.tileIndex)];
                visit(tile, tile.x + tile.width / 2, pos.y());
            }
        } else {
            const int n = std::abs(pos.x() - lastMousePos.x());
            for (int k = 1; k <= n; ++k) {
                // QPoint division rounds, and x advances by exactly one column per k. From (100,
                // 50) to (104, 52), n is 4 and the visited points are (101, 51), (102, 51), (103,
                // 52) and (104, 52).
                const QPoint at = lastMousePos + (pos - lastMousePos) * k / n;
                if (const SectionPlacement* tile = TileAt(at.x(), at.y())) {
                    // The strip last entered becomes the strip of the grab, so a vertical step
                    // that follows stays on it. Columns outside the strips are skipped and leave
                    // both the index and dragPoint as they were.
                    grabbedOutline.tileIndex = static_cast<int>(tile - tiles.data());
                    visit(*tile, at.x(), at.y());
                }
            }
        }
        Matrix move;
        move.Translate(t.x, t.y, t.z);
        TransformGrabbedImplant(move, firstMove);
    } else if (grabbedOutline.tileIndex >= 0 && grabbedOutline.tileIndex < static_cast<int>(tiles.size())) {
        TurnGrabbedImplant(lastMousePos, pos, tiles[static_cast<std::size_t>(grabbedOutline.tileIndex)], firstMove);
    }
    // Cleared after every step, so only the first step of a drag passes true on; mousePressEvent
    // sets it again.
    firstMove = false;
}

// Needs a study, which mousePressEvent has checked. The index is the position in panelRects. A
// cancelled dialog changes nothing.
void PanoramicWidget::ShowValueDialog(int index)
{
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
    bool accepted = false;
    if (index == 0) {
        const double value = QInputDialog::getDouble(this, tr("Change thickness"), tr("Thickness:"),
                                                     p.m_fPanoramicThickness, 0.0, 20.0, 1, &accepted);
        if (accepted)
            volume.SetPanoramicThickness(static_cast<float>(value));
    } else if (index == 1) {
        const double value = QInputDialog::getDouble(this, tr("Change distanse between slices"), tr("Distance:"),
                                                     p.m_fSliceStep, 1.0, 8.0, 1, &accepted);
        if (accepted)
            volume.SetSliceStep(static_cast<float>(value));
    } else if (index == 2) {
        const QStringList items = {tr("On"), tr("Off")};
        const QString chosen = QInputDialog::getItem(this, tr("Show density value"), tr("Show density value"), items,
                                                     state.showDensityValue ? 0 : 1, false, &accepted);
        if (accepted)
            SetDensityValueShown(chosen == items[0]);
    } else {
        const QStringList items = {tr("Off"), tr("x 1"), tr("x 2"), tr("x 3"), tr("x 4"), tr("x 5")};
        // The position in the list is the factor itself: "Off" is 0 and "x 3" is 3. The clamp
        // keeps the preselected entry inside the list.
        const QString chosen = QInputDialog::getItem(this, tr("Set sharpen factor"), tr("Set sharpen factor"), items,
                                                     std::clamp(static_cast<int>(state.sharpenFactor), 0, 5), false,
                                                     &accepted);
        const int factor = static_cast<int>(items.indexOf(chosen));
        if (!accepted || factor < 0 || factor == state.sharpenFactor)
            return;
        // Recorded before the factor changes, so the undo step holds the old value. Choosing the
        // current factor has already returned and leaves no step.
        RecordViewState();
        state.sharpenFactor = static_cast<std::int8_t>(factor);
        UpdateAndRepaint();
        if (layout)
            layout->UpdateComponents();
    }
}

void PanoramicWidget::mousePressEvent(QMouseEvent* event)
{
    // Drag state is cleared before any early return, so a press that ends in a dialog, a menu or
    // nothing cannot continue the previous drag.
    mouseMode = 0;
    buttonDown = false;
    grabbedOutline = ImplantOutline();
    // Comes before the study check, so an empty view can take the focus too.
    if (layout && layout->GetFocusedImageWidget() != this)
        emit FocusIn(this);
    if (!study)
        return;
    const QPoint pos = event->pos();
    if (infoPanelShown) {
        // Density, sharpen, thickness and distance, in this order, for any button.
        for (int index : {2, 3, 0, 1})
            if (panelRects[index].contains(pos)) {
                ShowValueDialog(index);
                return;
            }
    }
    if (event->button() == Qt::RightButton) {
        // exec blocks until the menu closes; the pointer then destroys it at the end of this
        // block.
        if (std::unique_ptr<QMenu> menu = ContextMenuAt(pos))
            menu->exec(mapToGlobal(pos));
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return;
    lastMousePos = pos;
    firstMove = true;
    buttonDown = true;
    // A view drag is the default; the tests below replace it when the press lands on a marker, an
    // implant handle or a nerve point.
    mouseMode = 1;
    // The middle button or Shift pans and Ctrl zooms for this drag alone. The tool stored in the
    // view state is not touched, so it applies again at the next plain press.
    dragTool = event->button() == Qt::MiddleButton || (event->modifiers() & Qt::ShiftModifier) ? 2
               : (event->modifiers() & Qt::ControlModifier)                                     ? 3
                                                                                                : state.operationMode;
    // A middle or modified press stays a view drag even on top of a marker or an implant.
    if (event->button() != Qt::LeftButton || event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    const int slicesMode = study->GetLayerContainer().GetParameters().m_nSlicesMode;
    if (markersValid && infoPanelShown) {
        // Where the two markers cross, the cross-section marker wins. It can be dragged in slices
        // mode 0 only, the level marker in the other modes as well.
        if (slicesMode == 0 && std::abs(sliceMarkerX - pos.x()) < kMarkerGrab)
            mouseMode = 4;
        else if (std::abs(levelMarkerY - pos.y()) < kMarkerGrab)
            mouseMode = 5;
        if (mouseMode != 1)
            return;
    }
    const ImplantOutline* hit = nullptr;
    const SectionPlacement* tile = TileAt(pos.x(), pos.y());
    if (const int mode = ImplantModeAt(pos, &hit)) {
        mouseMode = mode;
        // A copy, so the later steps of the drag do not depend on the pointer to the outline
        // record.
        grabbedOutline = *hit;
        // The starting point from which ImplantDragStep measures its first movement.
        if (tile)
            dragPoint = TilePoint(*tile, pos.x(), pos.y(), state.zoom);
        return;
    }
    if (!tile)
        return;
    if (const int mark = NerveMarkAt(ScreenPoint(pos)); mark >= 0) {
        mouseMode = 6;
        grabbedNervePoint = nerveMarks[static_cast<std::size_t>(mark)];
        return;
    }
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    if (state.operationMode == 6 && scene && scene->IsNewGeometryObjectBeingDrawn() && scene->IsMeasurementPickMode()) {
        // A point of the nerve being drawn, on the panoramic surface under the click.
        scene->AddClickedSlicePoint(TilePoint(*tile, pos.x(), pos.y(), state.zoom));
        // The click is complete with the added point; with the button flag cleared, further moves
        // count as hover and not as a drag.
        buttonDown = false;
        mouseMode = 0;
        UpdateAndRepaint();
    }
}

void PanoramicWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    if (!study)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    if (state.showDensityValue) {
        Point p;
        // Runs for hover and drag alike. Outside the strips the last value stays, and an unchanged
        // value costs no repaint.
        if (WidgetToVolume(pos.x(), pos.y(), p)) {
            const int value = DensityAt(*study, p);
            if (value != densityValue) {
                densityValue = value;
                repaint();
            }
        }
    }
    if (!buttonDown) {
        // Hover: the panel's lines and the markers.
        Qt::CursorShape shape = Qt::ArrowCursor;
        // The tests run in the order of mousePressEvent (panel, markers, implants, nerve points),
        // and the first that matches decides the cursor.
        for (const QRect& r : panelRects)
            if (infoPanelShown && r.contains(pos))
                shape = Qt::PointingHandCursor;
        if (shape == Qt::ArrowCursor && markersValid && infoPanelShown) {
            if (volume.GetParameters().m_nSlicesMode == 0 && std::abs(pos.x() - sliceMarkerX) < kMarkerGrab)
                shape = Qt::SizeHorCursor;
            else if (std::abs(pos.y() - levelMarkerY) < kMarkerGrab)
                shape = Qt::SizeVerCursor;
        }
        const ImplantOutline* hit = nullptr;
        if (shape == Qt::ArrowCursor) {
            const int mode = ImplantModeAt(pos, &hit);
            shape = mode == 2 ? Qt::SizeAllCursor : mode == 3 ? Qt::PointingHandCursor : shape;
        }
        if (shape == Qt::ArrowCursor && NerveMarkAt(ScreenPoint(pos)) >= 0)
            shape = Qt::PointingHandCursor;
        setCursor(shape);
        return;
    }
    const QPoint d = pos - lastMousePos;
    if (mouseMode == 1) {
        if ((dragTool == 4 || dragTool == 5) && layout) {
            LayoutViewsDragStep(dragTool, d, firstMove, layoutDragCommandId);
        } else if (dragTool == 2 || dragTool == 3) {
            // The state is recorded at the first movement and not at the press, so a plain click
            // leaves no undo step.
            if (firstMove)
                RecordViewState();
            firstMove = false;
            if (dragTool == 2) {
                state.pan.x += static_cast<float>(d.x());
                state.pan.y += static_cast<float>(d.y());
            } else {
                // Zoom is millimetres per pixel, so dragging right or down shrinks the picture:
                // from 0.2, a move of 30 right and 20 down gives 0.25.
                ZoomAnchored(std::clamp(state.zoom + static_cast<float>(d.x() + d.y()) * 0.001f, 0.01f, 1.0f));
            }
            volume.NotifyVolumeImages();
        }
    } else if (mouseMode == 2 || mouseMode == 3) {
        // Must run before lastMousePos is updated at the end, because the step reads the previous
        // position from it.
        ImplantDragStep(pos);
    } else if (mouseMode == 4) {
        const float length = volume.GetActiveCurveLength();
        const float step = volume.GetParameters().m_fSliceStep;
        if (length > 0.01f && step > 0.0f) {
            // Converts the pixel to millimetres along the curve, whose middle lies at the widget's
            // centre plus the pan. With width 800, no pan, zoom 0.2 and length 120, x 500 gives
            // 0.2 * 100 + 60 = 80 mm; a slice step of 2 makes that index 40.
            const float arc = state.zoom * (static_cast<float>(pos.x()) - state.pan.x - static_cast<float>(width() / 2)) +
                              length * 0.5f;
            // floor, not truncation, so a position just before the start of the curve gives -1 and
            // not section 0.
            const int index = static_cast<int>(std::floor(arc / step));
            // Past either end the volume keeps its first or last section and records nothing:
            // the drag's undo step waits for the first move that changes the section.
            if (index != volume.GetParameters().m_nCurrentSlice && volume.SetCurrentPanoramicSlice(index, firstMove))
                firstMove = false;
        }
    } else if (mouseMode == 6) {
        // The grabbed nerve point goes to the panoramic surface under the mouse.
        Tovo::Geometry::GeometryObject* nerve = DrawnNerve();
        Point under;
        if (nerve && WidgetToVolume(pos.x(), pos.y(), under) &&
            static_cast<std::size_t>(grabbedNervePoint.index) < nerve->GetNervePoints().size()) {
            Matrix world;
            study->GetActiveGeometry()->GetObjectMatrix(world, nerve->GetObjectId());
            // The stored point is taken through the object's matrix first, so that it can be
            // compared with the volume point under the mouse. The difference then brings it right
            // under the cursor, however far it lagged.
            const Point now = nerve->GetNervePoints()[static_cast<std::size_t>(grabbedNervePoint.index)].Transform(world);
            nerve->MoveNervePoint(static_cast<unsigned>(grabbedNervePoint.index), under - now, firstMove);
            firstMove = false;
        }
    } else if (mouseMode == 5 && d.y() != 0) {
        // The curve's section moves up with the marker (rows run from the head down).
        const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
        const Vector up = p.m_Curves.GetPlaneNormal();
        // Screen y grows downwards, hence the minus sign: dragging up 10 pixels at zoom 0.2 raises
        // the centre by 2 mm along the plane normal.
        const Point centre = p.GetSection(true).m_Center + up * (-static_cast<float>(d.y()) * state.zoom);
        volume.SetSectionCenter(centre, firstMove, nullptr, true);
        firstMove = false;
        volume.NotifyVolumeImages();
    }
    lastMousePos = pos;
}

void PanoramicWidget::mouseReleaseEvent(QMouseEvent*)
{
    // Releasing any button ends the drag. The mouse mode and the grabbed records stay until the
    // next press resets them, so moves must test this flag first.
    buttonDown = false;
    setCursor(Qt::ArrowCursor);
}

void PanoramicWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF pos = event->pos();
    // Where outlines overlap, the first record in the list that contains the point is selected.
    for (const ImplantOutline& record : implantOutlines)
        for (const QPolygonF& outline : record.outlines)
            if (outline.containsPoint(pos, Qt::OddEvenFill)) {
                emit ImplantSelected(record.implant, false, false);
                return;
            }
}

void PanoramicWidget::ZoomAnchored(float newZoom)
{
    // The current cross-section and the main section's level keep their place on the screen
    // (the blue marker, the curve section's level, moves when the two levels differ).
    const float length = study->GetLayerContainer().GetActiveCurveLength();
    // Without a curve or before the first fit there is no position to keep, so only the zoom is
    // set. The new value is taken as it is; the callers clamp it.
    if (length > 0.01f && state.zoom > 0.0f) {
        const int index = study->GetLayerContainer().GetParameters().m_nCurrentSlice;
        const float ax = SliceMarkerAt(index, state.zoom), ay = LevelMarkerAt(state.zoom, false);
        const float bx = SliceMarkerAt(index, newZoom), by = LevelMarkerAt(newZoom, false);
        // The pan takes back the shift the new zoom would cause: a marker that would go from 450
        // to 500 lowers pan.x by 50 and so stays at 450.
        state.pan.x -= bx - ax;
        state.pan.y -= by - ay;
    }
    state.zoom = newZoom;
}

void PanoramicWidget::wheelEvent(QWheelEvent* event)
{
    // Accepted ahead of the returns below, so the wheel does not go on to a parent widget even
    // when it does nothing here.
    event->accept();
    if (!study || buttonDown)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        // One millimetre a notch across the curve; a run of shifts is one undo step.
        const int direction = delta > 0 ? 1 : -1;
        // The running shift is extended only while its command is still in the top set of the
        // history. After any other recorded step, or at the first shift, a new command is started
        // and its id kept.
        if (curveOffsetRequestId != 0 &&
            Tovo::History::HistoryManager::GetInstance()->TopSetHasCommandId(curveOffsetRequestId))
            volume.OffsetPanoramicCurve(direction, false);
        else
            curveOffsetRequestId = volume.OffsetPanoramicCurve(direction, true);
        return;
    }
    // Before the first fit there is no picture to zoom until a curve is drawn.
    if (!FitZoomOnce())
        return;
    const float fit = GetFitZoom();
    // Works on the ratio to the fitted zoom, so every notch has the same relative effect: one
    // notch up multiplies by exp(-0.1), about 0.905, taking 0.2 to 0.181 and enlarging the
    // picture. The result stays between half and ten times the fit.
    const float factor = std::clamp(std::exp(std::log(state.zoom / fit) - static_cast<float>(delta / 120) / 10.0f),
                                    0.5f, 10.0f);
    ZoomAnchored(fit * factor);
    UpdateAndRepaint();
}

void PanoramicWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return) {
        // Hiding the panel also turns off the grabbing of both markers, since press and hover test
        // this flag.
        infoPanelShown = !infoPanelShown;
        repaint();
    }
    QWidget::keyPressEvent(event);
}

} // namespace Tovo::Components
