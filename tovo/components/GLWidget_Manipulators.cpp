// Manipulator input of the 3D view: a left press on a manipulator of the current cephalometry
// contour, implant or item arms its drag (by the object mode), the moves step it through the
// scene, the release ends it; the keyboard nudges of the current item.
#include "tovo/components/GLWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"
#include "tovo/studies/Study.h"

#include <QMouseEvent>

namespace Tovo::Components {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// Drag kinds of a left press.
constexpr int ItemManipulatorDrag = 2;
// Values 0 and 1 are taken by mousePressEvent, for the scene's handles and the camera;
// mouseMoveEvent sends every other kind to DragManipulator.
constexpr int ImplantManipulatorDrag = 3;
constexpr int CephalometryContourDrag = 4;

// Object modes.
constexpr int RotateObjectMode = 1;
// The modes run from 1 to 4 without a gap, and PressManipulator checks only the two ends of the
// range.
constexpr int TranslateObjectMode = 2;
constexpr int TranslatePivotMode = 3;
// Has a drag for items only; implants and cephalometry contours take no step in this mode.
constexpr int ScaleObjectMode = 4;

/// A release this soon after its press is a click.
constexpr int ShortClickMilliseconds = 400;

/// Step of a Control+Alt nudge in normalised view units.
constexpr float NudgeStep = 0.005f;

} // namespace

// Tests the contour, then the implant, then the item, and the first hit fixes dragKind for the
// whole drag. On a miss dragKind is untouched and the caller can offer the press to others. The
// owner's permissions stand before the hit tests, so a manipulator that may not be used is not
// even tested.
bool GLWidget::PressManipulator(float x, float y, const Matrix& m)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    const int mode = camera.objectMode;
    if (!study || !owner || !scene || mode < RotateObjectMode || mode > ScaleObjectMode)
        return false;
    if (PressCephalometryContour(x, y, m))
        dragKind = CephalometryContourDrag;
    else if (owner->CanManipulateImplants() &&
             scene->HitTestImplantManipulator(m, x, y, mode == RotateObjectMode) != 0)
        dragKind = ImplantManipulatorDrag;
    else if (owner->Are3DObjectsShown(this) && owner->CanManipulateObjects() &&
             scene->HitTestCurrentItemManipulator(m, x, y, mode == RotateObjectMode, mode == ScaleObjectMode) != 0)
        dragKind = ItemManipulatorDrag;
    else
        return false;
    return true;
}

void GLWidget::DragManipulator(const QPoint& position)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!scene)
        return;
    Matrix m;
    GetViewMatrix(m, true, true, true);
    // Both cursors at the depth of the world's origin, and taken back into the scene.
    Matrix toScene = m;
    // The inverse of view matrix times scene matrix leads from the screen through the world into
    // the scene's own coordinates, which is where sceneDelta is measured.
    toScene.Multiply(scene->GetParameters().sceneMatrix);
    toScene.Invert();
    const float depth = Point(0.0f, 0.0f, 0.0f).Transform(m).z;
    const Point current = ScreenToNormalized(position.x(), position.y(), depth);
    const Point last = ScreenToNormalized(lastCursor.x(), lastCursor.y(), depth);
    const Vector screenDelta = current - last;
    const Vector sceneDelta = current.Transform(toScene) - last.Transform(toScene);
    // Tells the scene that this is the drag's first step. For an implant it stays true over
    // several moves, until one of them is taken as a step.
    const bool first = firstMovePending;
    if (dragKind == ImplantManipulatorDrag) {
        bool stepped = false;
        switch (camera.objectMode) {
        case RotateObjectMode:
            stepped = scene->RotateCurrentImplant(m, last, screenDelta, sceneDelta, first);
            break;
        case TranslateObjectMode:
            stepped = scene->MoveCurrentImplantAlongAxis(m, last, sceneDelta, first);
            break;
        case TranslatePivotMode:
            stepped = scene->MoveCurrentImplantManipulatorPoint(m, last, sceneDelta, first);
            break;
        default:
            break;
        }
        // Without a step the movement adds up until one is taken.
        if (stepped) {
            firstMovePending = false;
            lastCursor = position;
        }
    } else if (dragKind == CephalometryContourDrag) {
        DragCephalometryContour(m, last, screenDelta, sceneDelta, first);
        firstMovePending = false;
        // Unlike an implant's, a contour's movement is used up by each event, also in scale mode,
        // where nothing moves.
        lastCursor = position;
    } else if (dragKind == ItemManipulatorDrag) {
        if (!owner || !study || !owner->Are3DObjectsShown(this)) {
            // While the objects are hidden the cursor is still followed, so the item does not jump
            // by the missed distance when they are shown again.
            lastCursor = position;
            return;
        }
        switch (camera.objectMode) {
        case RotateObjectMode:
            scene->SetActivePoseRotateDrag(m, last, true, sceneDelta, first);
            break;
        case TranslateObjectMode:
            scene->SetActivePoseMoveDrag(m, last, sceneDelta, first);
            break;
        case ScaleObjectMode:
            scene->SetActivePoseScaleDrag(m, last, sceneDelta, first);
            break;
        case TranslatePivotMode:
            scene->SetActivePosePivotDrag(m, last, sceneDelta, first);
            break;
        default:
            return;
        }
        firstMovePending = false;
        lastCursor = position;
    }
    updateGL();
}

// Goes by the object mode alone, so the scene's end calls are also made after a release that
// dragged no manipulator. In scale mode, or with no object mode at all, a short left click selects
// the implant under the cursor instead.
void GLWidget::EndManipulatorDrag(const QMouseEvent* release)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene || !UpdatesEnabled())
        return;
    switch (camera.objectMode) {
    case RotateObjectMode:
        scene->SetActivePoseRotateEnd();
        scene->EndCephalometryContourRotation();
        break;
    case TranslateObjectMode:
        scene->SetActivePoseMoveEnd();
        break;
    case TranslatePivotMode:
        scene->SetActivePosePivotEnd();
        break;
    default: {
        // A release 350 ms after the press is a click, one after 500 ms is not. A press time that
        // was never set does not count.
        const bool shortClick = pressTime.isValid() && pressTime.msecsTo(QTime::currentTime()) <= ShortClickMilliseconds;
        if (!release || release->button() != Qt::LeftButton || !shortClick)
            break;
        float x = 0.0f, y = 0.0f;
        ScreenToNormalized(release->x(), release->y(), x, y);
        Matrix m;
        GetViewMatrix(m, true, true, true);
        // The current implant is checked too, because the signal carries it.
        if (scene->SelectImplantAt(x, y, m) && scene->GetCurrentImplant())
            emit ImplantSelected(scene->GetCurrentImplant(), true, false);
        break;
    }
    }
}

void GLWidget::PaintCephalometry(Tovo::Geometry::Geometry& scene)
{
    const int mode = camera.objectMode;
    // Moving the contour and moving its pivot share one flag; only rotation has its own.
    scene.PaintCephalometry(mode == RotateObjectMode, mode == TranslateObjectMode || mode == TranslatePivotMode);
}

// Also false without an owner or a scene, so PressManipulator then goes on to its other tests.
bool GLWidget::PressCephalometryContour(float x, float y, const Tovo::Math::Matrix& m)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    return owner && scene && owner->CanDragCephalometryPoints() &&
           scene->CheckCephalometryContourHandles(m, x, y, camera.objectMode == RotateObjectMode) != 0;
}

void GLWidget::DragCephalometryContour(const Tovo::Math::Matrix& m, const Tovo::Math::Point& last,
                                       const Tovo::Math::Vector& screenDelta, const Tovo::Math::Vector& sceneDelta,
                                       bool first)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!scene)
        return;
    switch (camera.objectMode) {
    case RotateObjectMode:
        // Only the rotation needs the movement on the screen as well; the two drags work from the
        // scene movement.
        scene->RotateCephalometryContour(m, last, screenDelta, sceneDelta, first);
        break;
    case TranslateObjectMode:
        scene->DragCephalometryContour(m, last, sceneDelta, first);
        break;
    case TranslatePivotMode:
        scene->DragCephalometryContourPivot(m, last, sceneDelta, first);
        break;
    default:
        break;
    }
}

// Control+Alt with an arrow moves the current item in the plane of the screen, Alt+Shift turns it
// about an axis of the view. A run of nudges makes one undo step.
void GLWidget::NudgeCurrentItem(int key, Qt::KeyboardModifiers modifiers)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene)
        return;
    // Other modifier bits are masked out, such as the keypad bit that Qt sets for arrow keys on
    // some platforms; with them the exact comparisons below would fail.
    const Qt::KeyboardModifiers chord = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool move = chord == (Qt::ControlModifier | Qt::AltModifier);
    const bool turn = chord == (Qt::AltModifier | Qt::ShiftModifier);
    if (!move && !turn)
        return;
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    // False while the last nudge's command is still in the top set; further nudges then change the
    // item without a new record. It is read before the change, which may itself alter the top set.
    const bool record = !history->TopSetHasCommandId(lastNudgeCommandId);
    if (move) {
        float sx = 0.0f, sy = 0.0f;
        switch (key) {
        case Qt::Key_Left: sx = -NudgeStep; break;
        case Qt::Key_Right: sx = NudgeStep; break;
        case Qt::Key_Up: sy = NudgeStep; break;
        case Qt::Key_Down: sy = -NudgeStep; break;
        default: return;
        }
        Matrix m;
        GetViewMatrix(m, true, true, true);
        const float depth = Point(0.0f, 0.0f, 0.0f).Transform(m).z;
        Matrix inverse = m;
        inverse.Invert();
        // The step is taken back into the scene at the origin's depth, as in UnprojectedMove, so a
        // nudge covers the same distance on the screen at any zoom.
        const Vector delta = Point(sx, sy, depth).Transform(inverse) - Point(0.0f, 0.0f, depth).Transform(inverse);
        Matrix translation;
        translation.Translate(delta.x, delta.y, delta.z);
        scene->SetActivePoseMatrix(translation, record);
    } else {
        float angle = 0.0f;
        switch (key) {
        // Left and right turn by 1, up and down by 5 about the same kind of axis, so the vertical
        // arrows are the coarse steps.
        case Qt::Key_Left: angle = -1.0f; break;
        case Qt::Key_Right: angle = 1.0f; break;
        case Qt::Key_Up: angle = -5.0f; break;
        case Qt::Key_Down: angle = 5.0f; break;
        default: return;
        }
        // A single object goes before a group; with neither there is nothing to turn and nothing
        // is recorded.
        Tovo::Geometry::Moveable* item = scene->GetCurrentGeometryObject();
        if (!item)
            item = scene->GetCurrentGroup();
        if (!item)
            return;
        auto* set = record ? new Tovo::History::HistorySet() : nullptr;
        item->RotateAboutViewAxis(camera.rotation, angle, record, set);
        // The history takes over a set that holds commands. An empty one is deleted here, and so
        // is the null pointer of an unrecorded nudge, which delete ignores.
        if (set && set->GetCommandCount() > 0)
            history->PushSet(set);
        else
            delete set;
        scene->UpdateState();
        scene->UpdateGeometry();
    }
    // Read after the change, so that it is the id of the command just added and the next nudge can
    // find it in the top set.
    if (record)
        lastNudgeCommandId = history->GetLastCommandId();
}

} // namespace Tovo::Components
