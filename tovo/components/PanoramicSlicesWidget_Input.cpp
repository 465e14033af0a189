// The mouse, wheel and keys of the cross-sections view: the right-button menu that places
// implants, implants moved and turned on a section, panning and zooming, the wheel through the
// sections, and the value dialogs of its panel.
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandPanoramicSlicesWidget.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/Study.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tovo::Components {

using Tovo::Layers::SectionPlacement;
using Tovo::Math::Point;

// The position is stored before the entries are built, because AddImplantActionTriggered reads it
// later to find the section. Mouse moves without a held button return before they write
// lastMousePos, so hovering does not shift the place. The menu has this widget as parent but
// belongs to the returned pointer; deleting it also takes it off the parent's child list.
std::unique_ptr<QMenu> PanoramicSlicesWidget::ContextMenuAt(const QPoint& pos)
{
    lastMousePos = pos;
    auto menu = std::make_unique<QMenu>(this);
    AddImplantEntries(*menu);
    AddNerveEntries(*menu, ScreenPoint(pos));
    if (menu->actions().isEmpty())
        return nullptr;
    return menu;
}

// Does nothing without a study or when the remembered position lies outside the sections of the
// last page.
void PanoramicSlicesWidget::AddImplantActionTriggered(bool maxillary)
{
    if (const SectionPlacement* cell = study ? SliceAt(lastMousePos) : nullptr)
        PlaceImplant(*cell, lastMousePos, state.zoom, maxillary);
}

// The bounds are half-open, so a pixel on a shared edge belongs to one cell: with cells 400 wide,
// pixel 399 is in the first and 400 in the second. The pointer goes into slices and holds until
// that vector is next rebuilt; callers subtract slices.data() from it to get the section's index.
const SectionPlacement* PanoramicSlicesWidget::SliceAt(const QPoint& pos) const
{
    for (const SectionPlacement& cell : slices)
        if (pos.x() >= cell.x && pos.x() < cell.x + cell.width && pos.y() >= cell.y && pos.y() < cell.y + cell.height)
            return &cell;
    return nullptr;
}

// Decides what the press grabs, and mouseMoveEvent then acts on dragTarget and dragTool until the
// release. The order sets the priority: panel lines, swap button, right-button menu, then for a
// plain left press an implant handle, a nerve point, a measurement or plane point, and last a
// picked point.
void PanoramicSlicesWidget::mousePressEvent(QMouseEvent* event)
{
    // Cleared first, so that a press which ends in a dialog, a menu or an early return leaves no
    // drag running from an earlier press.
    buttonDown = false;
    dragTarget = 0;
    grabbedOutline = ImplantOutline();
    if (layout && layout->GetFocusedImageWidget() != this)
        emit FocusIn(this);
    if (!study || !image)
        return;
    const QPoint pos = event->pos();
    const bool normal = study->GetLayerContainer().GetParameters().m_nSlicesMode == 0;
    // The panel's lines answer any button.
    if (infoPanelShown) {
        const auto hit = [&](int index) { return panelRects[index].contains(pos); };
        if (hit(0))
            return ShowThicknessDialog();
        if (hit(3))
            return ShowDensityValueDialog();
        if (hit(4))
            return ShowSharpenDialog();
        if (hit(5))
            return ShowKeepZoomDialog();
        // The size line answers in normal mode alone, while the layout line below answers in both
        // modes, as a way from the implant positioning back to a grid.
        if (normal && hit(1))
            return ShowSizeDialog();
        if (hit(2))
            return ShowLayoutMenu(pos);
    }
    if (swapButtonShown && swapRect.contains(pos)) {
        emit SwapViews();
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (std::unique_ptr<QMenu> menu = ContextMenuAt(pos))
            menu->exec(mapToGlobal(pos));
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return;
    buttonDown = true;
    firstMove = true;
    lastMousePos = pos;
    // A view drag is the default; the tests below replace it when the press lands on something
    // that can be grabbed.
    dragTarget = 1;
    // The middle button or Shift pans and Ctrl zooms, whatever tool is chosen; a plain left press
    // uses the chosen tool. With tool 6 a drag that grabbed nothing leaves the view as it is,
    // since the move handler knows 2 to 5 only.
    dragTool = event->button() == Qt::MiddleButton || (event->modifiers() & Qt::ShiftModifier) ? 2
               : (event->modifiers() & Qt::ControlModifier)                                     ? 3
                                                                                                : state.operationMode;
    // From here on only a plain left press counts, so a modified or middle press can pan or zoom
    // even when it starts on an implant.
    if (event->button() != Qt::LeftButton || event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    const ImplantOutline* hit = nullptr;
    const SectionPlacement* cell = SliceAt(pos);
    if (const int target = cell ? ImplantHandleAt(pos, static_cast<int>(cell - slices.data()), &hit) : 0) {
        dragTarget = target;
        // A copy is kept, since the drag goes on after hit has gone out of scope; its tileIndex
        // names the section on which the moves are measured.
        grabbedOutline = *hit;
        grabbedImplantPoint = TilePoint(*cell, pos.x(), pos.y(), state.zoom);
        // The positioning sections stay where they are while the implant moves through them.
        positioningFrameFrozen = true;
        return;
    }
    if (const int mark = NerveMarkAt(ScreenPoint(pos)); mark >= 0) {
        dragTarget = 4;
        grabbedNervePoint = nerveMarks[static_cast<std::size_t>(mark)];
        return;
    }
    // The point and section found go straight into the members that MeasurementDragStep reads. A
    // grabbed label leaves grabbedPointIndex untouched, as the label step has no use for it.
    if (const int target = MeasurementTargetAt(pos, grabbedPointIndex, grabbedSlice)) {
        dragTarget = target;
        return;
    }
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    if (cell && state.operationMode == 6 && scene && scene->IsMeasurementPickMode()) {
        // A measurement point or a point of the nerve being drawn, on the section under the click.
        scene->AddClickedSlicePoint(TilePoint(*cell, pos.x(), pos.y(), state.zoom));
        // The click is used up by the picked point, so the moves that follow must not be taken for
        // a drag.
        buttonDown = false;
        dragTarget = 0;
        UpdateAndRepaint();
    }
}

void PanoramicSlicesWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    if (!study)
        return;
    if (state.showDensityValue) {
        // The voxel under the mouse on the section of its cell: the renderer samples pixel (c, r)
        // of a cell at centre + axisU zoom (c + 0.5 - w/2 - pan.x) + axisV zoom (r + 0.5 - h/2 - pan.y).
        for (const Tovo::Layers::SectionPlacement& cell : slices) {
            if (pos.x() < cell.x || pos.x() >= cell.x + cell.width || pos.y() < cell.y || pos.y() >= cell.y + cell.height)
                continue;
            // Distance in pixels from the middle of the cell, less the pan. In a cell 400 wide
            // with no pan, the pixel 300 from its left edge gives 300 + 0.5 - 200 = 100.5; at a
            // zoom of 0.1 that is 10.05 mm along axisU. A change to the renderer's sampling must
            // be made here too, or the value shown belongs to another voxel.
            const float c = static_cast<float>(pos.x() - cell.x) + 0.5f - static_cast<float>(cell.width) * 0.5f - state.pan.x;
            const float r = static_cast<float>(pos.y() - cell.y) + 0.5f - static_cast<float>(cell.height) * 0.5f - state.pan.y;
            const int value = DensityAt(*study, cell.centre + cell.axisU * (state.zoom * c) + cell.axisV * (state.zoom * r));
            // Repaints on a changed value only, since this runs at each mouse move, also in the
            // middle of a drag.
            if (value != densityValue) {
                densityValue = value;
                repaint();
            }
            break;
        }
    }
    // Without a drag the move only picks the cursor. The hit test writes to local variables here,
    // so the grabbed point and section stay as they are.
    if (!buttonDown) {
        bool overPanel = false;
        for (const QRect& r : panelRects)
            overPanel = overPanel || (infoPanelShown && r.contains(pos));
        const ImplantOutline* hit = nullptr;
        const SectionPlacement* cell = SliceAt(pos);
        const int handle = cell ? ImplantHandleAt(pos, static_cast<int>(cell - slices.data()), &hit) : 0;
        int index = -1, slice = -1;
        const bool overNerve = NerveMarkAt(ScreenPoint(pos)) >= 0 || MeasurementTargetAt(pos, index, slice) != 0;
        setCursor(handle == 2                              ? Qt::SizeAllCursor
                  : overPanel || handle == 3 || overNerve ? Qt::PointingHandCursor
                                                           : Qt::ArrowCursor);
        return;
    }
    const QPoint d = pos - lastMousePos;
    const bool normal = study->GetLayerContainer().GetParameters().m_nSlicesMode == 0;
    // The implant positioning sections stay where they are: a middle drag does nothing there.
    if (!normal && (event->buttons() & Qt::MiddleButton) && !(event->buttons() & Qt::LeftButton))
        return;
    // A negative tile index becomes a huge unsigned number and fails the size test below, so it
    // needs no test of its own.
    const std::size_t grabbedCell = static_cast<std::size_t>(grabbedOutline.tileIndex);
    if ((dragTarget == 2 || dragTarget == 3) && grabbedCell < slices.size()) {
        // On the section the implant was grabbed on, whatever cell the mouse is over.
        if (dragTarget == 2) {
            const Tovo::Math::Point p = TilePoint(slices[grabbedCell], pos.x(), pos.y(), state.zoom);
            Tovo::Math::Matrix move;
            // The shift is measured from the previous step, not from the press, because
            // grabbedImplantPoint moves on with the mouse. Points at x 10, 10.5 and 11.2 give
            // shifts of 0.5 and 0.7; without the update the second would be 1.2 and the implant
            // would run ahead of the mouse.
            move.Translate(p.x - grabbedImplantPoint.x, p.y - grabbedImplantPoint.y, p.z - grabbedImplantPoint.z);
            grabbedImplantPoint = p;
            TransformGrabbedImplant(move, firstMove);
        } else {
            // The turn goes from the last mouse position to this one, which is why lastMousePos is
            // brought up to date at the end of each step.
            TurnGrabbedImplant(lastMousePos, pos, slices[grabbedCell], firstMove);
        }
        firstMove = false;
    } else if (dragTarget == 4) {
        // The grabbed nerve point goes to the section under the mouse.
        Tovo::Geometry::GeometryObject* nerve = DrawnNerve();
        const SectionPlacement* cell = SliceAt(pos);
        if (nerve && cell && static_cast<std::size_t>(grabbedNervePoint.index) < nerve->GetNervePoints().size()) {
            Tovo::Math::Matrix world;
            study->GetActiveGeometry()->GetObjectMatrix(world, nerve->GetObjectId());
            // The point is taken to world coordinates first, as the target from TilePoint is a
            // point of the volume. The shift is measured from where the point now is, not from the
            // last mouse position, so after the mouse has crossed a gap between cells the next
            // step still puts the point under it.
            const Point now = nerve->GetNervePoints()[static_cast<std::size_t>(grabbedNervePoint.index)].Transform(world);
            nerve->MoveNervePoint(static_cast<unsigned>(grabbedNervePoint.index),
                                  TilePoint(*cell, pos.x(), pos.y(), state.zoom) - now, firstMove);
            firstMove = false;
        }
    } else if (dragTarget >= 5 && dragTarget <= 7) {
        MeasurementDragStep(pos);
    } else if (dragTarget == 1 && (dragTool == 2 || dragTool == 4 || dragTool == 3 || dragTool == 5)) {
        // Recorded before the first change, so undo returns to the view as it was at the press,
        // and once per drag, so the whole drag is one step.
        if (firstMove)
            RecordViewState();
        firstMove = false;
        if ((dragTool == 2 || dragTool == 4) && normal) {
            state.pan.x += static_cast<float>(d.x());
            state.pan.y += static_cast<float>(d.y());
        } else if (dragTool == 3 || dragTool == 5) {
            // Moving right or down raises the millimetres per pixel and so makes the sections
            // smaller. From 0.2, a move of 50 right and 30 down adds 80 * 0.001 and gives 0.28.
            // The lower limit keeps the zoom above zero, which the wheel's logarithm relies on.
            state.zoom = std::clamp(state.zoom + static_cast<float>(d.x() + d.y()) * 0.001f, 0.01f, 2.0f);
        }
        study->GetLayerContainer().NotifyVolumeImages();
    }
    lastMousePos = pos;
}

// Takes the sections in page order and on each one tests the measurement's points, then its label,
// then the plane's points, so a point wins over a label that covers it. The slice argument is
// written even when nothing is found; both outputs count only with a result other than 0.
int PanoramicSlicesWidget::MeasurementTargetAt(const QPoint& pos, int& index, int& slice) const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !scene->IsMeasurementsTabActive())
        return 0;
    const Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    const std::vector<Tovo::Measurements::Measurement*>& measurements = scene->GetMeasurements();
    const std::vector<Tovo::Measurements::CustomPlane*>& planes = scene->GetCustomPlanes();
    Tovo::Measurements::Measurement* measurement =
        parameters.currentMeasurementIndex >= 0 &&
                static_cast<std::size_t>(parameters.currentMeasurementIndex) < measurements.size()
            ? measurements[static_cast<std::size_t>(parameters.currentMeasurementIndex)]
            : nullptr;
    Tovo::Measurements::CustomPlane* plane =
        parameters.currentPlaneIndex >= 0 && static_cast<std::size_t>(parameters.currentPlaneIndex) < planes.size()
            ? planes[static_cast<std::size_t>(parameters.currentPlaneIndex)]
            : nullptr;
    const Point q = ScreenPoint(pos);
    const auto near = [&](const SliceContext& context, const Point& p) {
        return (context.ToScreen(p, state.zoom, state.pan) - q).Length() < 4.0f;
    };
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const SliceContext context = TileContext(slices[i]);
        slice = static_cast<int>(i);
        if (measurement && measurement->IsVisible()) {
            for (int k = 0; k < measurement->GetPointCount(); ++k)
                if (Point p; measurement->GetWorldPoint(k, p) && near(context, p)) {
                    index = k;
                    return 5;
                }
            QRectF label = measurement->GetLabelRect();
            const Point centre = context.ToScreen(measurement->GetLabelPosition(), state.zoom, state.pan);
            // Just the size of the label rectangle is used: it is centred on the label position as
            // projected onto this section. An empty rectangle is no target.
            label.moveCenter(QPointF(centre.x, centre.y));
            if (!label.isEmpty() && label.contains(QPointF(pos)))
                return 6;
        }
        if (plane && plane->IsVisible()) {
            for (int k = 0; k < plane->GetPointCount(); ++k)
                if (Point p; plane->GetPlanePoint(k, p) && near(context, p)) {
                    index = k;
                    return 7;
                }
        }
    }
    return 0;
}

// Called for each move of a drag of target 5, 6 or 7. The scene and the section are tested again
// at each step instead of being trusted from the press.
void PanoramicSlicesWidget::MeasurementDragStep(const QPoint& pos)
{
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    if (!scene || grabbedSlice < 0 || static_cast<std::size_t>(grabbedSlice) >= slices.size())
        return;
    // On the section the point was grabbed on, whatever cell the mouse is over.
    const Point p = TilePoint(slices[static_cast<std::size_t>(grabbedSlice)], pos.x(), pos.y(), state.zoom);
    const Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    if (dragTarget == 7) {
        const std::vector<Tovo::Measurements::CustomPlane*>& planes = scene->GetCustomPlanes();
        // An index of -1 for no current plane turns into a huge unsigned number and fails this
        // test; the measurement index below is tested the same way.
        if (static_cast<std::size_t>(parameters.currentPlaneIndex) < planes.size() &&
            planes[static_cast<std::size_t>(parameters.currentPlaneIndex)]->IsVisible())
            planes[static_cast<std::size_t>(parameters.currentPlaneIndex)]->SetPointWithHistory(
                grabbedPointIndex, Tovo::Math::GeometryObjectPoint(p, -1), firstMove);
    } else {
        const std::vector<Tovo::Measurements::Measurement*>& measurements = scene->GetMeasurements();
        if (static_cast<std::size_t>(parameters.currentMeasurementIndex) >= measurements.size())
            return;
        Tovo::Measurements::Measurement* measurement =
            measurements[static_cast<std::size_t>(parameters.currentMeasurementIndex)];
        if (!measurement->IsVisible())
            return;
        if (dragTarget == 5) {
            measurement->SetPointWithHistory(grabbedPointIndex, Tovo::Math::GeometryObjectPoint(p, -1), firstMove);
        } else {
            measurement->SetLabelPosition(p, firstMove);
            study->UpdateGeometry();
        }
    }
    // The early returns above leave firstMove set, so the step that really changes the measurement
    // still counts as the first one and records the undo.
    firstMove = false;
}

// Releasing any button ends the drag. The frame is unfrozen before the rebuild; in the other order
// the sections would be drawn once more at the place of the drag start. The target may stay set,
// because moves look at buttonDown first.
void PanoramicSlicesWidget::mouseReleaseEvent(QMouseEvent*)
{
    buttonDown = false;
    positioningFrameFrozen = false;
    // The positioning sections follow the implant to where it was moved.
    if (IsImplantPositioning())
        UpdateAndRepaint();
}

// Plain wheel turns zoom; with Ctrl in normal mode they walk along the curve, up towards lower
// indices. In implant positioning Ctrl makes no difference and the wheel zooms. Nothing happens
// during a drag, whose steps depend on the zoom staying put.
void PanoramicSlicesWidget::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (!study || buttonDown)
        return;
    const int steps = event->angleDelta().y() / 120;
    const Tovo::Layers::LayerContainerParameters& p = study->GetLayerContainer().GetParameters();
    if (p.m_nSlicesMode == 0 && (event->modifiers() & Qt::ControlModifier)) {
        if (steps != 0)
            SetCurrentSlice(p.m_nCurrentSlice - steps);
        return;
    }
    // Working on the logarithm makes each notch the same ratio at any zoom. One notch up
    // multiplies by exp(-0.1), about 0.905, so 0.2 becomes 0.181 and the sections grow; a notch
    // down takes it back, unless a limit was reached.
    state.zoom = std::clamp(std::exp(std::log(state.zoom) - static_cast<float>(steps) / 10.0f), 0.01f, 1.0f);
    UpdateAndRepaint();
}

void PanoramicSlicesWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return) {
        // A hidden panel also stops answering clicks, since mousePressEvent tests this flag before
        // the hit rectangles.
        infoPanelShown = !infoPanelShown;
        repaint();
    }
    // The base class ignores the key, which lets the event go on to the parent widget.
    QWidget::keyPressEvent(event);
}

// ---- Value dialogs ----

void PanoramicSlicesWidget::ShowThicknessDialog()
{
    bool accepted = false;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const double value = QInputDialog::getDouble(this, tr("Change thickness"), tr("Thickness:"),
                                                 volume.GetParameters().m_fSliceThickness, 0.0, 20.0, 1, &accepted);
    if (accepted)
        volume.SetSliceThickness(static_cast<float>(value));
}

void PanoramicSlicesWidget::ShowSizeDialog()
{
    bool accepted = false;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const double value = QInputDialog::getDouble(this, tr("Change size"), tr("Size:"), volume.GetParameters().m_fSliceSize,
                                                 5.0, 80.0, 1, &accepted);
    if (!accepted)
        return;
    // The size and the zoom that fits it are one undo step.
    auto set = std::make_unique<Tovo::History::HistorySet>();
    // The size must change before GetFitZoom is asked, because the fit depends on it. The command
    // in between is given the view state while it still holds the old zoom, so one undo takes back
    // both.
    volume.SetPanoramicSliceSize(static_cast<float>(value), set.get());
    set->AddCommand(new Tovo::History::Components::HistoryCommandPanoramicSlicesWidget(set.get(), 0, this, state));
    state.zoom = GetFitZoom();
    // Ownership of the set passes to the history here.
    Tovo::History::HistoryManager::GetInstance()->PushSet(set.release());
    if (layout) {
        layout->UpdateOutline();
        layout->UpdateComponents();
    }
}

void PanoramicSlicesWidget::ShowDensityValueDialog()
{
    const QStringList items = {tr("On"), tr("Off")};
    bool accepted = false;
    const QString chosen = QInputDialog::getItem(this, tr("Show density value"), tr("Show density value"), items,
                                                 state.showDensityValue ? 0 : 1, false, &accepted);
    // The answer is compared with the translated item, not with a fixed word, so it works in any
    // language.
    if (accepted)
        SetDensityValueShown(chosen == items[0]);
}

void PanoramicSlicesWidget::ShowSharpenDialog()
{
    const QStringList items = {tr("Off"), tr("x 1"), tr("x 2"), tr("x 3"), tr("x 4"), tr("x 5")};
    bool accepted = false;
    const QString chosen = QInputDialog::getItem(this, tr("Set sharpen factor"), tr("Set sharpen factor"), items,
                                                 std::min<int>(state.sharpenFactor, 5), false, &accepted);
    // The place in the list is the factor itself: Off is 0 and x 3 is 3. Reordering the items
    // would change what is stored.
    const int factor = static_cast<int>(items.indexOf(chosen));
    // Choosing the current factor again adds no undo step.
    if (!accepted || factor < 0 || factor == state.sharpenFactor)
        return;
    // Must come before the assignment, as the undo step is to hold the old factor.
    RecordViewState();
    state.sharpenFactor = static_cast<std::uint8_t>(factor);
    UpdateAndRepaint();
    // The shell's controls read the new factor.
    if (layout)
        layout->UpdateComponents();
}

void PanoramicSlicesWidget::ShowKeepZoomDialog()
{
    const QStringList items = {tr("On"), tr("Off")};
    bool accepted = false;
    const QString chosen = QInputDialog::getItem(this, tr("Keep zoom"), tr("Keep zoom"), items, state.keepZoom ? 0 : 1,
                                                 false, &accepted);
    // The left side is true for On, so the test also stops a choice that changes nothing.
    if (!accepted || (chosen == items[0]) == state.keepZoom)
        return;
    RecordViewState();
    state.keepZoom = chosen == items[0];
    UpdateAndRepaint();
    if (layout)
        layout->UpdateComponents();
}

void PanoramicSlicesWidget::ShowLayoutMenu(const QPoint& pos)
{
    QMenu menu(this);
    // Columns come first: 3 x 2 is three across and two down, six sections in all.
    const struct {
        const char* text;
        int columns, rows;
    } grids[] = {{"1 x 1", 1, 1}, {"2 x 1", 2, 1}, {"3 x 2", 3, 2}, {"4 x 3", 4, 3}};
    for (const auto& grid : grids) {
        const int columns = grid.columns, rows = grid.rows;
        // Columns and rows are captured by value, so each entry keeps its own grid after the loop
        // has moved on.
        connect(menu.addAction(tr(grid.text)), &QAction::triggered, this, [this, columns, rows] { SetGrid(columns, rows); });
    }
    connect(menu.addAction(tr("Maxilla implant positioning")), &QAction::triggered, this,
            &PanoramicSlicesWidget::ImplantPositioningMaxillaSlicesActionTriggered);
    connect(menu.addAction(tr("Mandible implant positioning")), &QAction::triggered, this,
            &PanoramicSlicesWidget::ImplantPositioningMandibleSlicesActionTriggered);
    menu.exec(mapToGlobal(pos));
}

} // namespace Tovo::Components
