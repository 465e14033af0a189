// Scene items moved on the slice view: implants dragged along their drawn axis or turned by
// their handle in the slice plane, and the current item moved, turned, scaled or given a new
// pivot through its manipulator. Every drag records undo at its first step only.
#include "tovo/components/DICOMWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Moveable.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QMouseEvent>

#include <cmath>

namespace Tovo::Components {

using Tovo::Math::Matrix;
using Tovo::Math::Plane;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

/// Whether q lies between the perpendiculars to the screen line a-b at a and at b.
bool BetweenPerpendiculars(const Point& q, const Point& a, const Point& b)
{
    const Vector along = b - a;
    const float atA = (q - a).Dot(along), atB = (q - b).Dot(along);
    return (atA >= 0.0f) != (atB >= 0.0f);
}

/// The translation by v.
Matrix ItemTranslation(const Vector& v)
{
    Matrix m;
    m.Translate(v.x, v.y, v.z);
    return m;
}

/// a x b x c x ... multiplied on the right, as the matrices compose.
Matrix ItemProduct(std::initializer_list<Matrix> factors)
{
    Matrix result;
    for (const Matrix& factor : factors)
        result.Multiply(factor);
    return result;
}

Matrix ItemInverse(Matrix m)
{
    m.Invert();
    return m;
}

Point ItemScreenPoint(const QPoint& p)
{
    return Point(static_cast<float>(p.x()), static_cast<float>(p.y()), 0.0f);
}

} // namespace

int DICOMWidget::ImplantModeAt(const QPoint& pos, const ImplantOutline** hit) const
{
    const Point q = ItemScreenPoint(pos);
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    for (const ImplantOutline& record : implantOutlines) {
        int mode = 0;
        if (record.handleStart == record.handleEnd) {
            mode = (q - record.handleStart).Length() < 4.0f ? 5 : 0;
        } else if (DistanceToScreenLine(q, record.handleStart, record.handleEnd) < 4.0f) {
            if (BetweenPerpendiculars(q, record.bodyStart, record.bodyEnd)) {
                mode = 5;
            } else if (record.implant && scene && BetweenPerpendiculars(q, record.handleStart, record.handleEnd)) {
                const Tovo::Math::BoundingBox box = record.implant->GetBoundingBox();
                const Matrix world = scene->GetItemMatrix(record.implant);
                const float cx = (box.min.x + box.max.x) * 0.5f, cy = (box.min.y + box.max.y) * 0.5f;
                Point a = Point(cx, cy, box.min.z).Transform(world), b = Point(cx, cy, box.min.z + 20.0f).Transform(world);
                SliceContext frame;
                GetSliceFrame(frame);
                if (std::fabs(Tovo::Math::Normalized(b - a).Dot(Vector(frame.plane.normal))) <= 0.999f)
                    mode = 6;
            }
        }
        if (mode) {
            if (hit)
                *hit = &record;
            return mode;
        }
    }
    return 0;
}

void DICOMWidget::ImplantDragStep(const QPoint& pos)
{
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    Tovo::Implants::Implant* implant = grabbedOutline.implant;
    if (mouseMode == 5) {
        const Point p = WidgetToVolume(pos.x(), pos.y());
        Point d(p.x - dragPoint3D.x, p.y - dragPoint3D.y, p.z - dragPoint3D.z);
        dragPoint3D = p;
        if (!implant || !scene)
            return;
        const Matrix& s = scene->GetParameters().sceneMatrix;
        MoveDraggedImplant(*implant, ItemProduct({ItemInverse(s), ItemTranslation(Vector(d)), s, implant->GetMatrix()}));
        return;
    }
    const Point c = (grabbedOutline.handleStart + (grabbedOutline.handleEnd - grabbedOutline.handleStart) * 0.5f);
    const Point last = ItemScreenPoint(lastMousePos);
    Plane side;
    side.SetFromPoints(c, last, Point(last.x, last.y, 1.0f));
    const float angle = TurnAngle(c, last, ItemScreenPoint(pos), side);
    if (!implant || !scene)
        return;
    const Matrix& s = scene->GetParameters().sceneMatrix;
    const Matrix turn = SliceRotationAbout(state.axisU, state.axisV, angle, grabbedOutline.centre);
    MoveDraggedImplant(*implant, ItemProduct({ItemInverse(s), turn, s, implant->GetMatrix()}));
}

void DICOMWidget::MoveDraggedImplant(Tovo::Implants::Implant& implant, const Matrix& matrix)
{
    implant.SetMatrix(matrix, firstMove);
    if (firstMove)
        implantDragStepId = Tovo::History::HistoryManager::GetInstance()->GetLastCommandId();
    firstMove = false;
}

void DICOMWidget::CenterOnImplant(Tovo::Implants::Implant* implant, bool fitZoom)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !implant || state.curveMode || height() <= 0)
        return;
    Tovo::History::CommandsSet scope(true);
    RecordViewState();
    if (fitZoom)
        state.zoom = static_cast<float>((implant->GetImplantHeight(true) + 40.0) / height());
    const Tovo::Math::BoundingBox box = implant->GetBoundingBox();
    Point centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f);
    centre = centre.Transform(scene->GetItemMatrix(implant));
    SliceContext frame;
    GetSliceFrame(frame);
    const Point screen = frame.ToScreen(frame.plane.ProjectPoint(centre), GetEffectiveZoom(), state.pan);
    state.pan += Vector(static_cast<float>(width() / 2) - screen.x, static_cast<float>(height() / 2) - screen.y, 0.0f);
    UpdateAndRepaint();
}

int DICOMWidget::ManipulatorModeAt(const QPoint& pos, Qt::KeyboardModifiers modifiers) const
{
    if (!manipulatorShown)
        return 0;
    const Point q = ItemScreenPoint(pos);
    const float r = (q - manipulatorCentre).Length();
    const float dx = std::fabs(manipulatorCentre.x - q.x), dy = std::fabs(manipulatorCentre.y - q.y);
    const bool verticalArm = dx < 3.0f && dy < 20.0f, horizontalArm = dy < 3.0f && dx < 20.0f;
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    switch (activeManipulatorKind) {
    case 2:
        if (!scene || !scene->CanAddViewPoint())
            return 0;
        if ((modifiers & Qt::ControlModifier) || r <= 3.0f)
            return 15;
        return verticalArm ? 16 : horizontalArm ? 17 : 0;
    case 3:
        return r <= 3.0f ? 19 : verticalArm ? 20 : horizontalArm ? 21 : 0;
    case 1:
        if (modifiers & Qt::ShiftModifier)
            return 18;
        if (r <= 3.0f)
            return 19;
        for (int degrees = 0; degrees < 360; degrees += 5) {
            const double radians = degrees * 3.1415 / 180.0;
            const Point onCircle(manipulatorCentre.x + static_cast<float>(90.0 * std::cos(radians)),
                                 manipulatorCentre.y + static_cast<float>(90.0 * std::sin(radians)), 0.0f);
            if ((q - onCircle).Length() <= 3.0f)
                return 18;
        }
        return 0;
    case 4:
        return r <= 3.0f || verticalArm || horizontalArm ? 23 : 0;
    default:
        return 0;
    }
}

Point DICOMWidget::SliceCentredVolumePoint(int dx, int dy) const
{
    return study->GetLayerContainer().ViewToSection(state.axisU, state.axisV, dx, dy, GetEffectiveZoom(),
                                                    state.curveMode);
}

Point DICOMWidget::ManipulatorGrabPoint(const QPoint& pos, int mode) const
{
    const int dx = static_cast<int>(static_cast<float>(pos.x() - width() / 2) - state.pan.x);
    const int dy = static_cast<int>(static_cast<float>(pos.y() - height() / 2) - state.pan.y);
    if (mode == 16 || mode == 20)
        return SliceCentredVolumePoint(dx, 0);
    if (mode == 17 || mode == 21)
        return SliceCentredVolumePoint(0, dy);
    return SliceCentredVolumePoint(dx, dy);
}

void DICOMWidget::ManipulatorDragStep(const QPoint& pos)
{
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    if (!scene)
        return;
    if (mouseMode == 23) {
        Tovo::History::CommandsSet commands(true);
        Tovo::Geometry::Moveable* item = scene->GetCurrentItem();
        if (item && item->IsVisible() && item->IsWaxUp()) {
            float s = std::sqrt(std::fabs(static_cast<float>(scalePrevPos.y() - pos.y()))) * 0.025f;
            if (pos.y() > scalePrevPos.y())
                s = -s;
            scalePrevPos = pos;
            item->Scale(Vector(s, s, -s), firstMove, &commands);
            commands.NotifyVolumeAndSceneChanged();
            firstMove = false;
        }
        return;
    }
    if (mouseMode == 18) {
        rotationCurrentPos = pos;
        const Point c = manipulatorCentre, last = ItemScreenPoint(lastMousePos);
        Plane side;
        side.SetFromPoints(last, c, Point(c.x, c.y, -1.0f));
        const float angle = TurnAngle(c, last, ItemScreenPoint(pos), side);
        Tovo::Geometry::Moveable* item = scene->GetCurrentItem();
        if (!item)
            return;
        const Point pivot = item->GetActiveManipulatorPoint().Transform(scene->GetParameters().sceneMatrix);
        scene->SetActivePoseMatrix(SliceRotationAbout(state.axisU, state.axisV, angle, pivot), firstMove);
        firstMove = false;
        return;
    }
    const Point m = ManipulatorGrabPoint(pos, mouseMode);
    Point d(m.x - manipulatorPoint3D.x, m.y - manipulatorPoint3D.y, m.z - manipulatorPoint3D.z);
    manipulatorPoint3D = m;
    if (mouseMode >= 15 && mouseMode <= 17)
        scene->SetActivePoseMatrix(ItemTranslation(Vector(d)), firstMove);
    else
        scene->SetActivePoseManipulator(ItemTranslation(Vector(d)), firstMove);
    firstMove = false;
}

bool DICOMWidget::GrabCurrentImplantOutline()
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    Tovo::Implants::Implant* current = scene ? scene->GetCurrentImplant() : nullptr;
    for (const ImplantOutline& record : implantOutlines)
        if (current && record.implant == current) {
            grabbedOutline = record;
            return true;
        }
    return false;
}

void DICOMWidget::HandleArrowKey(int key)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    if (scene->GetEditContext() == 5) {
        if (!GrabCurrentImplantOutline())
            return;
        if (activeManipulatorKind == 1)
            RotateImplantByKey(key);
        else
            MoveImplantByKey(key);
        return;
    }
    if (!manipulatorShown)
        return;
    if (activeManipulatorKind == 1)
        RotateItemByKey(key);
    else if (activeManipulatorKind == 2)
        MoveItemByKey(key);
    else if (activeManipulatorKind == 3)
        MovePivotByKey(key);
}

void DICOMWidget::MovementCommand(int command)
{
    static const int moves[] = {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down};
    static const int turns[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left};
    if (command < 0 || command > 15 || !study)
        return;
    const int index = command % 4;
    if (command < 4)
        MoveItemByKey(moves[index]);
    else if (command < 8 && GrabCurrentImplantOutline())
        MoveImplantByKey(moves[index]);
    else if (command >= 8 && command < 12)
        RotateItemByKey(turns[index]);
    else if (command >= 12 && GrabCurrentImplantOutline())
        RotateImplantByKey(turns[index]);
}

namespace {

/// Degrees an arrow key turns by: Left -1, Right +1, Up -5, Down +5.
float NudgeAngle(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return -1.0f;
    case Qt::Key_Right:
        return 1.0f;
    case Qt::Key_Up:
        return -5.0f;
    case Qt::Key_Down:
        return 5.0f;
    default:
        return 0.0f;
    }
}

/// Whether a nudge starts a new undo step: the top step is not the run's remembered one.
bool StartsNudgeStep(std::uint32_t remembered)
{
    return !Tovo::History::HistoryManager::GetInstance()->TopSetHasCommandId(remembered);
}

/// After a nudge that recorded, the run remembers its step.
void RememberNudgeStep(bool recorded, std::uint32_t& remembered)
{
    if (recorded)
        remembered = Tovo::History::HistoryManager::GetInstance()->GetLastCommandId();
}

} // namespace

Vector DICOMWidget::NudgeVector(int key)
{
    const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    const int x0 = static_cast<int>(static_cast<float>(-(width() / 2)) - state.pan.x);
    const int y0 = static_cast<int>(static_cast<float>(-(height() / 2)) - state.pan.y);
    const Point p0 = SliceCentredVolumePoint(x0, y0);
    const Point p1 = SliceCentredVolumePoint(dx + x0, dy + y0);
    manipulatorPoint3D = Point(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z);
    Point d = manipulatorPoint3D;
    return Vector(d);
}

void DICOMWidget::MoveItemByKey(int key)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    const bool record = StartsNudgeStep(lastItemNudgeCommandId);
    scene->SetActivePoseMatrix(ItemTranslation(NudgeVector(key)), record);
    RememberNudgeStep(record, lastItemNudgeCommandId);
    study->NotifyModified();
}

void DICOMWidget::MovePivotByKey(int key)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    const bool record = StartsNudgeStep(lastItemNudgeCommandId);
    scene->SetActivePoseManipulator(ItemTranslation(NudgeVector(key)), record);
    RememberNudgeStep(record, lastItemNudgeCommandId);
    study->NotifyModified();
}

void DICOMWidget::RotateItemByKey(int key)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    Tovo::Geometry::Moveable* item = scene ? scene->GetCurrentItem() : nullptr;
    if (!item)
        return;
    const Point pivot = item->GetActiveManipulatorPoint().Transform(scene->GetParameters().sceneMatrix);
    const bool record = StartsNudgeStep(lastItemNudgeCommandId);
    scene->SetActivePoseMatrix(SliceRotationAbout(state.axisU, state.axisV, NudgeAngle(key), pivot), record);
    RememberNudgeStep(record, lastItemNudgeCommandId);
    study->NotifyModified();
}

void DICOMWidget::MoveImplantByKey(int key)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    Tovo::Implants::Implant* implant = grabbedOutline.implant;
    if (!scene || !implant)
        return;
    const Matrix& s = scene->GetParameters().sceneMatrix;
    const bool record = StartsNudgeStep(lastImplantNudgeCommandId);
    implant->SetMatrix(ItemProduct({ItemInverse(s), ItemTranslation(NudgeVector(key)), s, implant->GetMatrix()}), record);
    RememberNudgeStep(record, lastImplantNudgeCommandId);
    study->NotifyModified();
}

void DICOMWidget::RotateImplantByKey(int key)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    Tovo::Implants::Implant* implant = grabbedOutline.implant;
    if (!scene || !implant)
        return;
    const Matrix& s = scene->GetParameters().sceneMatrix;
    const Matrix turn = SliceRotationAbout(state.axisU, state.axisV, NudgeAngle(key), grabbedOutline.centre);
    const bool record = StartsNudgeStep(lastImplantNudgeCommandId);
    implant->SetMatrix(ItemProduct({ItemInverse(s), turn, s, implant->GetMatrix()}), record);
    RememberNudgeStep(record, lastImplantNudgeCommandId);
    study->NotifyModified();
}

Vector DICOMWidget::MouseDisplacement(const QPoint& pos) const
{
    SliceContext frame;
    GetSliceFrame(frame);
    const float zoom = GetEffectiveZoom();
    const Point to(static_cast<float>(pos.x()), static_cast<float>(pos.y()), 0.0f);
    const Point from(static_cast<float>(lastMousePos.x()), static_cast<float>(lastMousePos.y()), 0.0f);
    return frame.FromScreen(to, zoom, state.pan) - frame.FromScreen(from, zoom, state.pan);
}

int DICOMWidget::NervePointAt(const QPoint& pos) const
{
    return NerveMarkAt(ItemScreenPoint(pos));
}

void DICOMWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF pos = event->localPos();
    for (const ImplantOutline& record : implantOutlines)
        for (const QPolygonF& polygon : record.outlines)
            if (polygon.containsPoint(pos, Qt::OddEvenFill)) {
                emit ImplantSelected(record.implant, false, false);
                return;
            }
    if (!study || !state.curveMode)
        return;
    if (HitTestToothIcons(event, nullptr))
        emit AddImplantFromLibrary();
    else
        study->GetLayerContainer().SelectPanoramicToothMarks(-1, event->modifiers() & Qt::ShiftModifier, nullptr);
}

} // namespace Tovo::Components
