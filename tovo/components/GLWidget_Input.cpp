// Navigation input of the 3D view: camera drags, the wheel, the keys and the overlay buttons, each
// camera change one undo step; the pivot, the volume's clip-box handles and the set-up's contact
// labels under the mouse.
#include "tovo/components/GLWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/VolumePoint.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/KeyboardState.h"

#include <QApplication>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// Zoom change for one scene unit of drag, applied in ZoomStep to the sum of the movement's three
// components. It is negative, so a movement whose sum is negative zooms in.
constexpr float DragZoomFactor = -0.02f;
// Step in the natural logarithm of the zoom. One notch multiplies the zoom by exp(0.05), about
// 1.05, whatever the zoom is, and a notch back undoes it unless a limit was reached.
constexpr float WheelZoomStep = 0.05f;
// Qt gives wheel angles in eighths of a degree, and a usual notch is 15 degrees, hence 120.
constexpr int WheelNotch = 120;
constexpr float RollFactor = 0.5f;
/// The volume's clip-box face index that means no face is grabbed.
constexpr int NoClipBoxFace = 6;

/// The view's set-up flag handed to its scene while one press or move is handled; afterwards
/// the scene has its own flag back, so that no pose read later includes the view's preview.
class SetUpTransformScope
{
public:
    // The old flag is read here, before the body overwrites it. A null scene turns the whole scope
    // into a no-op, which the callers use when there is no study.
    SetUpTransformScope(Tovo::Geometry::Geometry* scene, bool useSetUpTransform) :
        scene(scene), before(scene && scene->IsSuperimpositionShown())
    {
        if (scene)
            scene->SetSuperimpositionShown(useSetUpTransform);
    }
    // Runs on every way out of the enclosing handler, so its early returns need no clean-up of
    // their own.
    ~SetUpTransformScope()
    {
        if (scene)
            scene->SetSuperimpositionShown(before);
    }
    // A copy would put the flag back a second time, at the end of its own life.
    SetUpTransformScope(const SetUpTransformScope&) = delete;
    SetUpTransformScope& operator=(const SetUpTransformScope&) = delete;

private:
    // Not owned; the scene must outlive the scope.
    Tovo::Geometry::Geometry* scene;
    bool before;
};

} // namespace

bool GLWidget::event(QEvent* event)
{
    if (!UpdatesEnabled()) {
        // While a worker holds the GL context the view takes no input and draws nothing. A
        // pending update request still goes to Qt, which then counts it as delivered: kept back,
        // Qt would take every later update() of this view for one already on its way, and the
        // view would show its old frame until something drew it directly. Its paint event is
        // dropped here; the view repaints once updates are switched on again.
        if (event->type() == QEvent::UpdateRequest)
            return QGLWidget::event(event);
        // Accepted as well as dropped, because Qt offers an ignored mouse or key event to the
        // parent widget.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Gesture)
        return GestureEvent(static_cast<QGestureEvent*>(event));
    if (event->type() == QEvent::KeyPress) {
        // Tab and Backtab reach the view instead of moving the focus.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QGLWidget::event(event);
}

// Offers the press to one taker after another: middle-button pan, clip-box buttons, scene handles,
// contact labels, manipulators and frame handles, then the camera. A taker that claims the press
// returns, so the order decides who wins where targets overlap. What is armed here is told to
// mouseMoveEvent by the pressed flags and dragKind: 0 for the scene's own handles, 1 for the
// camera, higher values for manipulators.
void GLWidget::mousePressEvent(QMouseEvent* event)
{
    if (gestureFlags != 0)
        return;
    if (owner && owner->GetFocusedGLWidget() != this)
        emit FocusIn(this);
    // Asked again although event() has already checked, because a slot of FocusIn can run inside
    // the emit and switch updates off.
    if (!UpdatesEnabled())
        return;
    pressFlag = false;
    frameHandleDrag = false;
    // EndManipulatorDrag measures from here to tell a click from a drag.
    pressTime = QTime::currentTime();
    if (event->button() == Qt::MiddleButton) {
        lastCursor = event->pos();
        middlePressed = true;
        // The undo step waits for the first movement, so a press and release on the spot records
        // nothing.
        firstMovePending = true;
        return;
    }
    const bool left = event->button() == Qt::LeftButton;
    // Stands before the first pick and lives to the end of the function, so all the hit tests
    // below see the same set-up pose that this view shows.
    const SetUpTransformScope setUp(study ? GetScene() : nullptr, useSetUpTransform);
    PassKeysToScene();
    if (left && study && GetScene()) {
        // The buttons lie over the scene, so they are tested before anything in it can be picked.
        if (hotSpots[ClipBoxButton].contains(event->pos())) {
            SetClipBoxEnabled();
            return;
        }
        if (hotSpots[ResetClipBoxButton].contains(event->pos())) {
            ResetClipBox();
            return;
        }
    }
    float nx = 0.0f, ny = 0.0f;
    ScreenToNormalized(event->x(), event->y(), nx, ny);
    Matrix m;
    GetViewMatrix(m, true, true, true);
    if ((left || event->button() == Qt::RightButton) && GrabSceneHandle(nx, ny, m)) {
        // The handle's moves belong to the scene, not to the camera.
        lastCursor = event->pos();
        leftPressed = left;
        rightPressed = !left;
        firstMovePending = true;
        // With kind 0 the moves reach neither the camera steps nor DragManipulator, even if the
        // scene declines one of them.
        dragKind = 0;
        return;
    }
    if (left) {
        const int w = width(), h = height();
        const int x = event->x(), y = event->y();
        // The middle half of the view in both directions: in a view of 800 by 600, x from 201 to
        // 599 and y from 151 to 449. It is decided at the press, so a drag that leaves the box
        // goes on tilting in RotateStep and does not turn into a roll.
        insideCentreBox = x > w / 4 && x < w - w / 4 && y > h / 4 && y < h - h / 4;
        if (study && (event->modifiers() & Qt::AltModifier))
            PickPivot(event->pos());
        if (study && camera.clipBoxEnabled && owner && owner->IsVolumeShown(this)) {
            Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
            // A face found here does not end the press, and a camera drag may still be armed
            // below. The face wins all the same, since mouseMoveEvent serves a grabbed face first.
            if (volume.GetClipBoxDragFace() == NoClipBoxFace) {
                float nx = 0.0f, ny = 0.0f;
                ScreenToNormalized(x, y, nx, ny);
                Matrix m;
                GetViewMatrix(m, true, true, true);
                // The view's share of its owner's height, which scales the zoom for the pick: a
                // view 400 high in an owner 800 high gives 0.5. An owner of no height gives 1 and
                // avoids the division by zero.
                const float s = owner->height() > 0 ? static_cast<float>(h) / owner->height() : 1.0f;
                volume.PickClipBoxFace(nx, ny, m, camera.zoom * s);
                updateGL();
            }
        }
        // Cleared before the tests, since PressManipulator sets it only on a hit and a grabbed
        // frame handle has to leave it at 0.
        dragKind = 0;
        const auto startHandleDrag = [&] {
            lastCursor = event->pos();
            leftPressed = true;
            firstMovePending = true;
        };
        // A set-up contact's label chosen for stripping; while the arches are shown it is
        // dragged as well.
        Tovo::Geometry::Geometry* scene = GetScene();
        // A contact that was hit uses up the press even when no frame handle is grabbed, so the
        // camera does not turn under the chosen label. Without an owner the objects count as
        // shown.
        if (study && scene && (!owner || owner->Are3DObjectsShown(this)) && scene->PickSetupContact(nx, ny, m)) {
            if (GrabFrameHandle(nx, ny, m))
                startHandleDrag();
            return;
        }
        // The manipulator is asked first; a frame handle is tried only where the manipulator was
        // missed.
        if (PressManipulator(nx, ny, m) || GrabFrameHandle(nx, ny, m)) {
            startHandleDrag();
            return;
        }
        // View mode 6 arms no camera drag; its left press picks a point further down, as a right
        // press does.
        if (camera.viewMode != 6) {
            lastCursor = event->pos();
            leftPressed = true;
            firstMovePending = true;
            dragKind = 1;
            // Kept for the whole drag, so a change of the view mode while the button is held does
            // not switch from turning to panning halfway.
            viewModeAtPress = camera.viewMode;
        }
    }
    // A contour menu that was shown replaces both the point pick and the cell menu.
    if (event->button() == Qt::RightButton && ShowToothContourMenu(event->pos()))
        return;
    if (event->button() == Qt::RightButton || (left && camera.viewMode == 6)) {
        rightPressed = true;
        PickScenePoint(nx, ny, m);
    }
    if (event->button() == Qt::RightButton)
        ShowCellMenu(event->globalPos());
    // A left press on a view button may have armed a camera drag above. That costs no undo step as
    // long as the mouse stays still, because RecordFirstMove records only on a move.
    if (left || event->button() == Qt::RightButton)
        PressHotSpot(event->pos());
}

bool GLWidget::PressHotSpot(const QPoint& position)
{
    // Relies on the six letter buttons, and likewise the six icon buttons, having consecutive
    // indices in the order of the fixed views. Icon buttons count only while they are shown.
    for (int view = 0; view < 6; ++view) {
        if (hotSpots[LetterButton0 + view].contains(position) ||
            (showIconButtons && hotSpots[IconButton0 + view].contains(position))) {
            ChooseFixedView(view);
            return true;
        }
    }
    if (!showLayoutButtons)
        return false;
    if (hotSpots[FullScreenButton].contains(position))
        emit SetFullScreenView(this);
    else if (hotSpots[TwoByTwoButton].contains(position))
        emit Set2x2View(this);
    else if (hotSpots[OneByThreeButton].contains(position))
        emit Set1x3View(this);
    else
        return false;
    return true;
}

void GLWidget::ChooseFixedView(int view)
{
    if (IsLocked())
        return;
    // Recorded before the camera is touched, so that undo leads back to the present view. A locked
    // view has returned by now and leaves no record.
    RecordCameraState(nullptr);
    if (UpdatesEnabled()) {
        SetFixedCamera(view);
        ApplySceneViewFlags();
        FitView();
        updateGL();
    }
    // The owner is told even when updates are off and this view's camera stayed as it was.
    if (owner) {
        owner->OnGLViewSet(view, this);
        owner->UpdateComponents();
    }
}

void GLWidget::PickPivot(const QPoint& position)
{
    float nx = 0.0f, ny = 0.0f;
    ScreenToNormalized(position.x(), position.y(), nx, ny);
    Matrix m;
    GetViewMatrix(m, true, true, true);
    bool objectHit = false, volumeHit = false;
    Tovo::Math::GeometryObjectPoint objectPoint;
    Tovo::Math::VolumePoint volumePoint;
    Point objectWorld;
    PickNearerPoint(nx, ny, m, objectHit, objectPoint, objectWorld, volumeHit, volumePoint);
    if (objectHit)
        pivot = objectWorld;
    else if (volumeHit)
        pivot = volumePoint.point;
    // On a miss the old pivot value remains, but this flag keeps RotateStep from using it. The
    // release clears the flag, so a pivot serves one drag.
    pivotPicked = objectHit || volumeHit;
}

bool GLWidget::PickObjectPoint(float x, float y, const Matrix& m, Tovo::Math::GeometryObjectPoint& point)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !owner || !scene)
        return false;
    // Only objects within the id range that the owner gives for this view can be hit.
    return scene->PickObjectPoint(x, y, m, point, owner->GetLowestObjectId(this), owner->GetHighestObjectId(this));
}

bool GLWidget::PickVolumePoint(float x, float y, const Matrix& m, Tovo::Math::VolumePoint& point)
{
    if (!study || !owner || !GetScene() || !owner->IsVolumeShown(this))
        return false;
    return study->GetLayerContainer().PickVolumePoint(camera.rotation, x, y, m, point, true);
}

// Passes the movement on in a fixed order: a grabbed clip-box face, a scene handle, the
// middle-button pan, the hover cursor, a manipulator, and last the camera drag by view mode. Every
// camera step measures from lastCursor, so it has to be moved on after the step, not before.
void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (gestureFlags != 0)
        return;
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    Tovo::Utils::KeyboardState& keyboard = Tovo::Utils::KeyboardState::GetInstance();
    // The key state is set before UpdateModifierFlags is called further down, the same order as in
    // keyPressEvent.
    keyboard.SetPressed(Qt::Key_Shift, modifiers & Qt::ShiftModifier);
    keyboard.SetPressed(Qt::Key_Control, modifiers & Qt::ControlModifier);
    keyboard.SetPressed(Qt::Key_Alt, modifiers & Qt::AltModifier);
    if (study && camera.clipBoxEnabled) {
        Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
        // The face is dragged by the cursor's absolute position, so lastCursor plays no part and
        // is left alone.
        if (volume.GetClipBoxDragFace() != NoClipBoxFace) {
            float nx = 0.0f, ny = 0.0f;
            ScreenToNormalized(event->x(), event->y(), nx, ny);
            Matrix m;
            GetViewMatrix(m, true, true, true);
            SetViewCursor("main");
            volume.DragClipBoxFace(nx, ny, m);
            updateGL();
            return;
        }
    }
    event->accept();
    if ((leftPressed || rightPressed) && event->buttons() == Qt::NoButton) {
        // The release was lost.
        leftPressed = false;
        rightPressed = false;
    }
    if (!UpdatesEnabled())
        return;
    // Keys pressed or let go while another widget had the focus (not while a job works on the
    // scene).
    if (Tovo::Geometry::Geometry* scene = study ? GetScene() : nullptr)
        scene->UpdateModifierFlags();
    const SetUpTransformScope setUp(study ? GetScene() : nullptr, useSetUpTransform);
    PassKeysToScene();
    // The scene's handles come before the lock is looked at: a lock holds the camera and the
    // manipulators, not these.
    if ((leftPressed || rightPressed) && DragSceneHandle(event->pos()))
        return;
    const bool locked = owner && owner->IsGLWidgetLocked(this);
    if (middlePressed && !locked) {
        // Has to come before the step, so that the undo state holds the camera as it was before
        // the drag.
        RecordFirstMove();
        PanStep(event->pos());
        lastCursor = event->pos();
        updateGL();
        return;
    }
    if (!leftPressed && !rightPressed && !middlePressed) {
        float nx = 0.0f, ny = 0.0f;
        ScreenToNormalized(event->x(), event->y(), nx, ny);
        Matrix m;
        GetViewMatrix(m, true, true, true);
        UpdateHoverCursor(nx, ny, m, event->pos());
        return;
    }
    // DragManipulator moves lastCursor on itself, because it sometimes has to hold it back.
    if (leftPressed && !locked && dragKind != 0 && dragKind != 1) {
        DragManipulator(event->pos());
        return;
    }
    if (!leftPressed || locked || dragKind != 1)
        return;
    // Mode 1 turns, 2 pans and 3 zooms; other modes leave the camera, lastCursor and the picture
    // unchanged.
    switch (viewModeAtPress) {
    case 1:
        RecordFirstMove();
        RotateStep(event->pos());
        break;
    case 2:
        RecordFirstMove();
        PanStep(event->pos());
        break;
    case 3:
        RecordFirstMove();
        ZoomStep(event->pos());
        break;
    default:
        return;
    }
    lastCursor = event->pos();
    updateGL();
}

// The release of any button ends every kind of drag at once. The view's own flags are cleared
// first, then the scene's interaction ends, then the manipulator's; the last goes by the object
// mode and so does not miss the cleared dragKind.
void GLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    SetViewCursor("main");
    leftPressed = false;
    middlePressed = false;
    rightPressed = false;
    frameHandleDrag = false;
    pivotPicked = false;
    dragKind = 0;
    if (study)
        study->GetLayerContainer().SetClipBoxDragFace(NoClipBoxFace);
    EndSceneInteraction();
    EndManipulatorDrag(event);
    updateGL();
}

void GLWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    Tovo::Geometry::Geometry* scene = GetScene();
    if (study && owner && scene) {
        float x = 0.0f, y = 0.0f;
        ScreenToNormalized(event->x(), event->y(), x, y);
        Matrix m;
        GetViewMatrix(m, true, true, true);
        bool implantHit = false, itemHit = false, picturePlaneHit = false;
        scene->SetActivePickedItem(x, y, m, &implantHit, &itemHit, &picturePlaneHit);
        // Any hit uses up the double click, and DoubleClick is emitted only for empty space. An
        // implant goes before a picture plane, while an item hit alone is picked without a signal
        // or a dialog.
        if (implantHit || itemHit || picturePlaneHit) {
            if (implantHit && scene->GetCurrentImplant())
                emit ImplantSelected(scene->GetCurrentImplant(), true, false);
            else if (picturePlaneHit)
                OpenPictureOpacityDialog(scene->GetPickedPicturePlane());
            return;
        }
    }
    emit DoubleClick(this);
}

void GLWidget::wheelEvent(QWheelEvent* event)
{
    // With a button held a drag may be running, and the wheel must not zoom in the middle of it.
    if (event->buttons() != Qt::NoButton || !UpdatesEnabled())
        return;
    const int steps = event->angleDelta().y() / WheelNotch;
    // Successive notches share one undo step: a new set is begun only when the last view command
    // is no longer in the top set, or the owner says that this view's record is not the current
    // one.
    const bool onTop = Tovo::History::HistoryManager::GetInstance()->TopSetHasCommandId(lastViewCommandId);
    if (!onTop || (owner && !owner->IsGLViewUndoCurrent(this)))
        lastViewCommandId = static_cast<std::uint32_t>(RecordCameraInNewSet());
    float step = static_cast<float>(steps) * WheelZoomStep;
    // Adding in the logarithm multiplies the zoom: an angle of 240 is two steps, 0.1, and takes a
    // zoom of 1 to about 1.105. The logarithm needs a zoom above zero.
    camera.zoom = std::clamp(std::exp(std::log(camera.zoom) + step), MinimumZoom, MaximumMouseZoom);
    if (owner)
        owner->OnGLZoomed(&step, this);
    updateGL();
}

void GLWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        Tovo::Utils::KeyboardState::GetInstance().SetPressed(key, true);
        // The manipulator and its indicator follow the held keys.
        if (study) {
            if (Tovo::Geometry::Geometry* scene = GetScene())
                scene->UpdateModifierFlags();
            update();
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
        key == Qt::Key_Tab) {
        // The nudge does nothing unless one of its two modifier chords is held, so a plain arrow
        // key has its effect only through the scene calls below.
        if (key != Qt::Key_Tab)
            NudgeCurrentItem(key, event->modifiers());
        Tovo::Geometry::Geometry* scene = GetScene();
        if (study && scene) {
            if (key == Qt::Key_Tab)
                scene->SelectNextTooth();
            else if (key == Qt::Key_Up)
                scene->IncreaseBracketRefineAngle();
            else if (key == Qt::Key_Down)
                scene->DecreaseToothRefineAngle();
            else if (key == Qt::Key_Left)
                scene->StepCurrentBracketAngle();
            else
                scene->RotateTargetBracket();
        }
        event->accept();
        return;
    }
    // No return here: Qt's handler still gets the key after the axes are switched.
    if (key == Qt::Key_Return) {
        showAxes = !showAxes;
        updateGL();
    }
    QGLWidget::keyPressEvent(event);
}

void GLWidget::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The counterpart of the modifier branch in keyPressEvent; the scene's flags are refreshed
    // after the key state here too.
    if ((key == Qt::Key_Shift || key == Qt::Key_Control) && study) {
        Tovo::Utils::KeyboardState::GetInstance().SetPressed(key, false);
        if (Tovo::Geometry::Geometry* scene = GetScene())
            scene->UpdateModifierFlags();
        update();
        event->accept();
        return;
    }
    QGLWidget::keyReleaseEvent(event);
}

// Gives a drag a single undo step however many moves it has: the press sets the flag, and the
// first move that gets here clears it and records.
void GLWidget::RecordFirstMove()
{
    if (!firstMovePending)
        return;
    firstMovePending = false;
    RecordCameraState(nullptr);
}

// Takes the last and the present cursor position back into the scene at the depth of the world's
// origin and returns the difference. A perspective or zoomed view thus gives the distance that the
// cursor covers in that plane. The caller must not have moved lastCursor on yet.
Vector GLWidget::UnprojectedMove(const QPoint& position, bool withZoom)
{
    Matrix m;
    GetViewMatrix(m, false, withZoom, true);
    const float depth = Point(0.0f, 0.0f, 0.0f).Transform(m).z;
    Matrix inverse = m;
    inverse.Invert();
    const Point current = ScreenToNormalized(position.x(), position.y(), depth).Transform(inverse);
    const Point last = ScreenToNormalized(lastCursor.x(), lastCursor.y(), depth).Transform(inverse);
    return current - last;
}

void GLWidget::PanStep(const QPoint& position)
{
    // With the zoom in the matrix, the same number of pixels pans less the closer the view is, and
    // the scene keeps up with the cursor.
    const Vector delta = UnprojectedMove(position, true);
    camera.pan += delta;
    if (owner)
        owner->OnGLPanned(&delta, this);
}

void GLWidget::ZoomStep(const QPoint& position)
{
    // The zoom is left out of the matrix, so the speed of the drag does not depend on the value it
    // is changing.
    const Vector v = UnprojectedMove(position, false);
    float step = (v.x + v.y + v.z) * DragZoomFactor;
    // Additive, unlike the wheel: a component sum of -5 gives a step of 0.1 and takes a zoom of 1
    // to 1.1.
    camera.zoom = std::clamp(camera.zoom + step, MinimumZoom, MaximumZoom);
    if (owner)
        owner->OnGLZoomed(&step, this);
}

// Builds a small turn about the pivot in view directions and puts it in front of the camera's
// rotation. The result is split: its angles become the new rotation and its translation goes into
// the pan.
void GLWidget::RotateStep(const QPoint& position)
{
    const float dx = static_cast<float>(position.x() - lastCursor.x());
    const float dy = static_cast<float>(position.y() - lastCursor.y());
    Matrix step;
    // A picked pivot stays where it is on the screen while the scene turns about it.
    const Point turnedPivot = pivotPicked ? pivot.Transform(camera.rotation) : Point();
    step.Translate(turnedPivot.x, turnedPivot.y, turnedPivot.z);
    if (insideCentreBox) {
        step.RotateX(-dy);
        step.RotateY(-dx);
    } else {
        // Roll about the view axis: the cursor's quarter of the view weighs the two movements.
        const int w = width(), h = height();
        const float x = static_cast<float>(position.x()), y = static_cast<float>(position.y());
        const float qh = static_cast<float>(h) * 0.25f, qw = static_cast<float>(w) * 0.25f;
        const int h2 = h / 2, h4 = h / 4, w2 = w / 2, w4 = w / 4;
        // The weight of dx falls from 1 in the top quarter through 0 at mid-height to -1 in the
        // bottom quarter. In a view 400 high, y = 150 gives 0.5 and y = 250 gives -0.5.
        float a;
        if (y > h2 && y < h2 + h4)
            a = -(y - static_cast<float>(h) * 0.5f) * dx / qh;
        else if (y >= h2 + h4)
            a = -dx;
        else if (y > h4)
            a = (1.0f - (y - qh) / qh) * dx;
        else
            a = dx;
        // The same for dy across the width, from -1 at the left to 1 at the right. At mid-height
        // in the right quarter, dy = 10 makes b = 10 and a roll of -5.
        float b;
        if (x > w2 && x < w2 + w4)
            b = a + (x - static_cast<float>(w) * 0.5f) * dy / qw;
        else if (x >= w2 + w4)
            b = a + dy;
        else if (x > w4)
            b = a - (1.0f - (x - qw) / qw) * dy;
        else
            b = a - dy;
        step.RotateZ(-b * RollFactor);
    }
    step.Translate(-turnedPivot.x, -turnedPivot.y, -turnedPivot.z);
    Matrix product = step;
    product.Multiply(camera.rotation);
    // Rebuilding the rotation from its angles keeps it a pure rotation, so rounding over many
    // small steps cannot add up to shear or scale. The order Z, Y, X below belongs to these angles
    // and must not be changed alone.
    const Point angles = product.GetRotationAngles();
    camera.pan += Vector(product.GetTranslation());
    camera.rotation.SetIdentity();
    camera.rotation.RotateZ(angles.z);
    camera.rotation.RotateY(angles.y);
    camera.rotation.RotateX(angles.x);
    if (owner)
        owner->OnGLRotated(&step, this);
}

} // namespace Tovo::Components
