// Mouse of the slice view: the button bar, the cross lines (moving the section centre, turning
// the other two slices, their slab thickness) and view drags. The first move step of a drag
// records undo, so one drag is one undo step.
#include "tovo/components/DICOMWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/CommandsSetJoiningStep.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/SliceProjection.h"

#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tovo::Components {

using Tovo::Math::Plane;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

float Distance(const Point& a, const Point& b)
{
    return (a - b).Length();
}

/// Whether a drag step of the mode edits the study (nerve, implant, measurement, curve, tooth
/// icon, manipulator and airway drags), so that the study counts as modified after it.
bool EditsStudy(int mode)
{
    return mode == 1 || mode == 5 || mode == 6 || mode == 9 || mode == 10 || (mode >= 14 && mode <= 21) ||
           (mode >= 23 && mode <= 26);
}

} // namespace

bool DICOMWidget::AreCrossLinesGrabbable() const
{
    return study && state.crossLinesEnabled && showButtons && !study->IsComparison() &&
           (crossGeometry.line1State == 2 || crossGeometry.line2State == 2);
}

int DICOMWidget::CrossLineModeAt(const QPoint& pos) const
{
    if (!AreCrossLinesGrabbable())
        return 0;
    const Point q(static_cast<float>(pos.x()), static_cast<float>(pos.y()), 0.0f);
    const Point centred(q.x - static_cast<float>(width() / 2), q.y - static_cast<float>(height() / 2), 0.0f);
    const CrossGeometry& g = crossGeometry;
    const bool shown1 = g.line1State == 2, shown2 = g.line2State == 2;
    const float d1 = shown1 ? static_cast<float>(g.line1Plane.Distance(centred)) : 1e9f;
    const float d2 = shown2 ? static_cast<float>(g.line2Plane.Distance(centred)) : 1e9f;
    const auto nearEnd = [&](const Point* ends, float limit) {
        return Distance(q, ends[0]) < limit || Distance(q, ends[1]) < limit;
    };
    const auto onThickness = [&](bool shown, float d, const Point* ends, const Point* band, bool handlesAtEnds) {
        if (!shown)
            return false;
        if (handlesAtEnds)
            return d < 4.0f && nearEnd(ends, 20.0f);
        return DistanceToScreenLine(q, band[0], band[1]) < 4.0f || DistanceToScreenLine(q, band[2], band[3]) < 4.0f;
    };
    if (onThickness(shown1, d1, g.line1, g.line1ThicknessLines, line1HandlesAtEnds))
        return 7;
    if (shown1 && d1 < 4.0f && nearEnd(g.line1, 50.0f))
        return 3;
    if (onThickness(shown2, d2, g.line2, g.line2ThicknessLines, line2HandlesAtEnds))
        return 8;
    if (shown2 && d2 < 4.0f && nearEnd(g.line2, 50.0f))
        return 3;
    if (d1 < 4.0f)
        return d2 < 4.0f ? 2 : 11;
    if (d2 < 4.0f)
        return 12;
    return 0;
}

int DICOMWidget::HoverCodeAt(const QPoint& pos) const
{
    if (study && showButtons)
        for (const QRect& r : buttonRects)
            if (!r.isEmpty() && r.contains(pos))
                return 1;
    if (NervePointAt(pos) >= 0 || CurvePointAt(pos) >= 0)
        return 1;
    if (const int implantMode = ImplantModeAt(pos))
        return implantMode == 5 ? 3 : 2;
    int code = 0;
    switch (CrossLineModeAt(pos)) {
    case 7:
        code = 4;
        break;
    case 8:
        code = 5;
        break;
    case 3:
        code = 2;
        break;
    case 2:
        code = 3;
        break;
    case 11:
        code = 6;
        break;
    case 12:
        code = 7;
        break;
    default:
        break;
    }
    // The airways' labels answer the hover as their control points do.
    if (code == 0 && (MeasurementModeAt(pos) != 0 || AirwayPointAt(pos) >= 0 || AirwayLabelAt(pos)))
        code = 1;
    // The manipulator's handles, where nothing else answers; its rotation circle always. The move
    // and pivot handles answer only while the scene takes view points.
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    const bool pivotHandlesLive = activeManipulatorKind != 3 || (scene && scene->CanAddViewPoint());
    const int manipulatorMode = study && pivotHandlesLive ? ManipulatorModeAt(pos, Qt::NoModifier) : 0;
    if (manipulatorMode == 18)
        return 2;
    if (code == 0) {
        if (manipulatorMode == 15 || manipulatorMode == 19)
            code = 3;
        else if (manipulatorMode == 16 || manipulatorMode == 20)
            code = 6;
        else if (manipulatorMode == 17 || manipulatorMode == 21 || manipulatorMode == 23)
            code = 7;
    }
    return code;
}

void DICOMWidget::ShowThicknessDialog()
{
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    Point thickness = volume.GetParameters().GetSection(state.curveMode).m_Thickness;
    const Vector n = Tovo::Utils::AbsCross(state.axisU, state.axisV);
    float* component = n.x > 0.5f ? &thickness.x : n.y > 0.5f ? &thickness.y : n.z > 0.5f ? &thickness.z : nullptr;
    if (!component)
        return;
    bool accepted = false;
    const double value =
        QInputDialog::getDouble(this, tr("Change thickness"), tr("Thickness:"), *component, 0.0, 20.0, 1, &accepted);
    if (!accepted)
        return;
    *component = static_cast<float>(value);
    volume.SetSectionThickness(Vector(thickness), true, state.curveMode);
}

void DICOMWidget::ShowSharpenDialog()
{
    const QStringList items = {tr("Off"), tr("x 1"), tr("x 2"), tr("x 3"), tr("x 4"), tr("x 5")};
    bool accepted = false;
    const QString chosen = QInputDialog::getItem(this, tr("Set sharpen factor"), tr("Set sharpen factor"), items,
                                                 std::clamp(static_cast<int>(state.sharpenFactor), 0, 5), false,
                                                 &accepted);
    const int factor = static_cast<int>(items.indexOf(chosen));
    if (!accepted || factor < 0 || factor == state.sharpenFactor)
        return;
    RecordViewState();
    state.sharpenFactor = static_cast<std::int8_t>(factor);
    UpdateAndRepaint();
    NotifyLayout();
}

QCursor DICOMWidget::CursorOfCode(int code) const
{
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,   Qt::PointingHandCursor, Qt::ArrowCursor,
                                             Qt::SizeAllCursor, Qt::SplitHCursor,       Qt::SplitVCursor,
                                             Qt::SizeHorCursor, Qt::SizeVerCursor};
    if (code == 2)
        return rotateCursor;
    return QCursor(code >= 0 && code < 8 ? shapes[code] : Qt::ArrowCursor);
}

bool DICOMWidget::PressButton(const QPoint& pos)
{
    const auto hit = [&](int index) { return !buttonRects[index].isEmpty() && buttonRects[index].contains(pos); };
    if (hit(0)) {
        ShowThicknessDialog();
        return true;
    }
    if (hit(1)) {
        SetDensityValueShown(!state.showDensityValue);
        return true;
    }
    if (hit(2)) {
        ShowSharpenDialog();
        return true;
    }
    if (showCurveButton && hit(3)) {
        ShowPanoramicCurveDialog();
        return true;
    }
    if (state.curveMode && hit(4)) {
        RecordViewState();
        state.showToothIcons = !state.showToothIcons;
        UpdateAndRepaint();
        NotifyLayout();
        return true;
    }
    if (showLayoutIcons) {
        if (hit(7)) {
            emit SetFullScreenView(this);
            return true;
        }
        if (hit(8)) {
            emit Set2x2View(this);
            return true;
        }
        if (hit(9)) {
            emit Set1x3View(this);
            return true;
        }
    }
    if (showLayout1x2Icon && hit(10)) {
        emit Set1x2View(this);
        return true;
    }
    return false;
}

void DICOMWidget::mousePressEvent(QMouseEvent* event)
{
    mouseMode = 0;
    const bool movedFocus = layout && layout->GetFocusedImageWidget() != this;
    if (movedFocus)
        emit FocusIn(this);
    if (!sliceImage && !studyChanging)
        return;
    leftPressed = false;
    middlePressed = false;
    rotateFromCircle = false;
    grabbedOutline = ImplantOutline();
    grabbedNervePoint = NervePointMark();
    UpdateManipulatorKind(event->modifiers());
    const QPoint pos = event->pos();
    if (study && showButtons && PressButton(pos))
        return;
    if (event->button() == Qt::MiddleButton) {
        middlePressed = true;
        lastMousePos = pos;
        firstMove = true;
        mouseMode = 4;
        dragTool = (event->modifiers() & Qt::AltModifier) ? 4 : 2;
        return;
    }
    if (event->button() == Qt::RightButton) {
        lastMousePos = pos;
        if (std::unique_ptr<QMenu> menu = ContextMenuAt(pos))
            menu->exec(mapToGlobal(pos));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    lastMousePos = pressPos = pos;
    firstMove = true;
    implantDragStepId = 0;
    leftPressed = true;
    const ImplantOutline* implantHit = nullptr;
    if (const int mode = ImplantModeAt(pos, &implantHit)) {
        mouseMode = mode;
        grabbedOutline = *implantHit;
        if (study)
            dragPoint3D = WidgetToVolume(pos.x(), pos.y());
        return;
    }
    if (const int mode = CrossLineModeAt(pos)) {
        mouseMode = mode;
        return;
    }
    if (const int nerve = NervePointAt(pos); nerve >= 0) {
        grabbedNervePoint = nerveMarks[static_cast<std::size_t>(nerve)];
        mouseMode = 1;
        return;
    }
    if (const int curvePoint = CurvePointAt(pos); curvePoint >= 0) {
        curvePointIndex = curvePoint;
        mouseMode = 10;
        return;
    }
    // What the rest of the press records is one undo step, its notifications sent at its end.
    Tovo::History::CommandsSet scope(true);
    // With the pick tool placing a point of the scene, the tooth icons (which cover the arch)
    // leave the press to it.
    if (study && state.curveMode && state.showToothIcons && !PickToolPlacesScenePoint(movedFocus) &&
        PressToothIcon(event, scope))
        return;
    if (study && PressMeasurementHandle(pos))
        return;
    if (const int airwayPoint = AirwayPointAt(pos); airwayPoint >= 0) {
        measurementPointIndex = airwayPoint;
        mouseMode = 26;
        return;
    }
    if (const int mode = study ? ManipulatorModeAt(pos, event->modifiers()) : 0) {
        mouseMode = mode;
        if (mode == 23) {
            scalePrevPos = pos;
        } else {
            manipulatorPoint3D = ManipulatorGrabPoint(pos, mode);
            rotateFromCircle = mode == 18 && !(event->modifiers() & Qt::ShiftModifier);
            rotationPressPos = rotationCurrentPos = pos;
        }
        return;
    }
    // The pick tool places points or paints, unless this press only moved the focus here.
    if (PressPickTool(pos, movedFocus))
        return;
    mouseMode = 4;
    dragTool = state.operationMode;
}

void DICOMWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    if (study && state.showDensityValue)
        UpdateDensityReadout(pos);
    if (study && !state.showDensityValue && layout && layout->GetFocusedImageWidget() == this &&
        study->GetLayerContainer().GetMaskEditMode() != 0) {
        if (state.zoom < 0.0f)
            state.zoom = GetEffectiveZoom();
        brushPos = pos;
        brushSizePx = state.zoom > 0.0f
                          ? static_cast<int>(study->GetLayerContainer().GetParameters().m_fMaskBrushSize / state.zoom)
                          : 0;
        update();
    }
    if (!middlePressed || studyChanging) {
        if ((!leftPressed && !rightPressed) || studyChanging) {
            setCursor(CursorOfCode(HoverCodeAt(pos)));
            Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
            if (scene && scene->IsAirwaysTabActive() && !studyChanging)
                UpdateAirwayReadout(pos);
            return;
        }
        if (study) {
            if (state.zoom < 0.0f)
                state.zoom = GetEffectiveZoom();
            if (mouseMode == 4) {
                ViewDragStep(pos, false);
            } else if (mouseMode == 1) {
                if (Tovo::Geometry::GeometryObject* nerve =
                        study->GetActiveGeometry() ? study->GetActiveGeometry()->GetCurrentGeometryObject() : nullptr) {
                    nerve->MoveNervePoint(static_cast<unsigned>(grabbedNervePoint.index), MouseDisplacement(pos), firstMove);
                    firstMove = false;
                }
            } else if (mouseMode == 9 || mouseMode == 14 || mouseMode == 25) {
                MeasurementDragStep(pos);
            } else if (mouseMode == 26) {
                AirwayDragStep(pos);
            } else if (mouseMode == 10) {
                study->GetLayerContainer().MovePanoramicPoint(curvePointIndex, Vector(MouseDisplacement(pos)), firstMove);
                firstMove = false;
            } else if (mouseMode == 24) {
                ToothIconDragStep(pos);
            } else if (mouseMode == 5 || mouseMode == 6) {
                ImplantDragStep(pos);
            } else if ((mouseMode >= 15 && mouseMode <= 21) || mouseMode == 23) {
                ManipulatorDragStep(pos);
            } else if (mouseMode == 13) {
                study->GetLayerContainer().PaintMask(WidgetToVolume(pos.x(), pos.y()));
                UpdateAndRepaint();
            } else if (mouseMode == 2 || mouseMode == 3 || mouseMode == 7 || mouseMode == 8 || mouseMode == 11 ||
                       mouseMode == 12) {
                CrossLineDragStep(pos);
            }
            if (EditsStudy(mouseMode)) {
                firstMove = false;
                study->NotifyModified();
            }
        }
        lastMousePos = pos;
        return;
    }
    if (study) {
        if (state.zoom < 0.0f)
            state.zoom = GetEffectiveZoom();
        if (mouseMode == 4)
            ViewDragStep(pos, true);
    }
    lastMousePos = pos;
}

void DICOMWidget::mouseReleaseEvent(QMouseEvent*)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (scene && leftPressed && (mouseMode == 9 || mouseMode == 14))
        scene->MouseDragPickedPointEnd();
    if (scene && leftPressed && mouseMode == 26)
        RerunAirwayAnalysis();
    Tovo::Implants::Implant* current = scene ? scene->GetCurrentImplant() : nullptr;
    if ((mouseMode == 5 || mouseMode == 6) && leftPressed && current) {
        const Tovo::Layers::PanoramicCurves& curves = study->GetLayerContainer().GetParameters().m_Curves;
        const int tooth = current->GetImplantParameters().toothNumber;
        bool onSelectedIcon = false;
        if (curves.m_bEditing && tooth >= 0)
            for (const Tovo::Layers::ToothMark& mark : curves.GetSelectedToothMarks())
                onSelectedIcon = onSelectedIcon || mark.m_nKey == tooth;
        if (Tovo::ApplicationSettings::Settings::Instance().AlignViewWhenImplantMoved || onSelectedIcon) {
            // The slices aligned on the moved implant are part of the drag's undo step.
            Tovo::History::CommandsSetJoiningStep joined(implantDragStepId);
            emit ImplantSelected(current, false, true);
        }
    }
    leftPressed = false;
    rotateFromCircle = false;
    rightPressed = false;
    middlePressed = false;
    UpdateAndRepaint();
}

void DICOMWidget::UpdateDensityReadout(const QPoint& pos)
{
    if (state.zoom < 0.0f)
        state.zoom = GetEffectiveZoom();
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const Point p = WidgetToVolume(pos.x(), pos.y());
    int column = 0, row = 0, layer = 0;
    volume.GetVoxelIndices(p, column, row, layer);
    // A position before the first voxel is outside too (no wrap to a large index).
    int value = 0;
    std::uint16_t sample = 0;
    if (column >= 0 && row >= 0 && layer >= 0 &&
        volume.GetVoxelValue(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row),
                             static_cast<std::size_t>(layer), sample))
        value = static_cast<int>(sample) - 32768;
    if (value != densityValue) {
        densityValue = value;
        update();
    }
}

void DICOMWidget::CrossLineDragStep(const QPoint& pos)
{
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const float hw = static_cast<float>(width() / 2), hh = static_cast<float>(height() / 2);
    const Point mouse(static_cast<float>(pos.x()) - hw, static_cast<float>(pos.y()) - hh, 0.0f);
    const CrossGeometry& g = crossGeometry;
    if (mouseMode == 2 || mouseMode == 11 || mouseMode == 12) {
        Point target = mouse;
        if (mouseMode == 11)
            target = g.line2Plane.ProjectPoint(mouse);
        else if (mouseMode == 12)
            target = g.line1Plane.ProjectPoint(mouse);
        const int column = static_cast<int>(target.x - state.pan.x);
        const int row = static_cast<int>(target.y - state.pan.y);
        volume.SetSectionFromView(state.axisU, state.axisV, column, row, state.zoom, firstMove, nullptr,
                                  state.curveMode);
        firstMove = false;
        return;
    }
    if (mouseMode == 7 || mouseMode == 8) {
        const Plane& plane = mouseMode == 7 ? g.line1Plane : g.line2Plane;
        const float t = state.zoom * 2.0f * static_cast<float>(plane.Distance(mouse));
        Point thickness = volume.GetParameters().GetSection(state.curveMode).m_Thickness;
        const Vector& axis = mouseMode == 7 ? state.axisU : state.axisV;
        if (std::fabs(axis.x) > 0.5f)
            thickness.x = t;
        else if (std::fabs(axis.y) > 0.5f)
            thickness.y = t;
        else if (std::fabs(axis.z) > 0.5f)
            thickness.z = t;
        volume.SetSectionThickness(Vector(thickness), firstMove, state.curveMode);
        firstMove = false;
        return;
    }
    // Mode 3: turn the other two slices about this slice's normal, around the crossing.
    const Point a(g.line2[0].x - hw, g.line2[0].y - hh, 0.0f), b(g.line2[1].x - hw, g.line2[1].y - hh, 0.0f);
    const Point c = g.line1Plane.IntersectLine(a, b);
    const Point last(static_cast<float>(lastMousePos.x()) - hw, static_cast<float>(lastMousePos.y()) - hh, 0.0f);
    Plane side;
    side.SetFromPoints(c, last, Point(last.x, last.y, 1.0f));
    const float angle = TurnAngle(c, last, mouse, side);
    // No turn (the mouse went along its arm, or it is on the crossing and has no direction):
    // nothing to record.
    if (angle == 0.0f)
        return;
    std::unique_ptr<Tovo::History::HistorySet> set;
    if (firstMove)
        set = std::make_unique<Tovo::History::HistorySet>();
    auto* layoutOfSlices = qobject_cast<DICOMViewWidget*>(layout);
    if (layoutOfSlices)
        layoutOfSlices->RememberSliceCenters();
    else
        StoreReferenceCentre();
    const Vector normal = state.axisU.Cross(state.axisV);
    volume.TransformSection(state.axisU, state.axisV, normal * (angle * rotationSign), firstMove, set.get(),
                            state.curveMode);
    if (layoutOfSlices)
        layoutOfSlices->KeepSliceCenters(firstMove, set.get());
    else
        RecentreOnReference(firstMove, set.get());
    if (layout) {
        layout->UpdateComponents();
        layout->UpdateSlices();
    } else {
        UpdateAndRepaint();
    }
    if (set) {
        Tovo::History::HistoryManager::GetInstance()->PushSet(set.release());
        firstMove = false;
    }
}

void DICOMWidget::ViewDragStep(const QPoint& pos, bool middle)
{
    const QPoint d = pos - lastMousePos;
    const float z = static_cast<float>(d.x() + d.y()) * 0.001f;
    const int tool = middle && dragTool != 4 ? 2 : dragTool;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    if ((tool == 4 || tool == 5) && layout) {
        LayoutViewsDragStep(tool, d, firstMove, lastDragCommandId);
        return;
    }
    if (tool != 2 && tool != 3)
        return;
    if (firstMove) {
        RecordViewState();
        firstMove = false;
    }
    if (tool == 3) {
        const Point before = volume.SectionCenterToView(state.axisU, state.axisV, state.zoom, state.curveMode);
        state.zoom = std::clamp(state.zoom + z, 0.01f, 1.0f);
        const Point after = volume.SectionCenterToView(state.axisU, state.axisV, state.zoom, state.curveMode);
        state.pan -= after - before;
    } else {
        state.pan += Vector(static_cast<float>(d.x()), static_cast<float>(d.y()), 0.0f);
    }
    UpdateAndRepaint();
}

} // namespace Tovo::Components
