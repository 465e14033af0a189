// Touch gestures of the 3D view: a pan gesture moves the camera as a middle drag does, a pinch
// zooms and turns it about the view axis; each gesture is one undo step of the camera. Mouse
// presses and moves are ignored while a gesture runs.
#include "tovo/components/GLWidget.h"

#include "tovo/components/BaseViewWidget.h"

#include <QGesture>
#include <QGestureEvent>

#include <algorithm>

namespace Tovo::Components {

namespace {

constexpr int PanGestureFlag = 1;
constexpr int PinchGestureFlag = 2;

} // namespace

bool GLWidget::GestureEvent(QGestureEvent* event)
{
    if (!UpdatesEnabled())
        return false;
    bool handled = false;
    if (auto* pan = static_cast<QPanGesture*>(event->gesture(Qt::PanGesture))) {
        PanGestureStep(pan->state(), pan->offset());
        handled = true;
    }
    if (auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture))) {
        const QPinchGesture::ChangeFlags changed = pinch->changeFlags();
        PinchGestureStep(pinch->state(), changed & QPinchGesture::ScaleFactorChanged, pinch->scaleFactor(),
                         changed & QPinchGesture::RotationAngleChanged, pinch->rotationAngle());
        handled = true;
    }
    if (handled)
        event->accept();
    return handled;
}

void GLWidget::PanGestureStep(Qt::GestureState state, const QPointF& offset)
{
    if (!UpdatesEnabled())
        return;
    switch (state) {
    case Qt::GestureStarted:
        lastPanOffset = offset;
        if (gestureFlags == 0)
            gestureFirstUpdate = true;
        gestureFlags |= PanGestureFlag;
        break;
    case Qt::GestureUpdated:
        if (gestureFirstUpdate) {
            gestureFirstUpdate = false;
            RecordCameraState(nullptr);
        }
        // Whole pixels, as the cursor of a middle drag.
        lastCursor = QPoint(static_cast<int>(lastPanOffset.x()), static_cast<int>(lastPanOffset.y()));
        PanStep(QPoint(static_cast<int>(offset.x()), static_cast<int>(offset.y())));
        lastPanOffset = offset;
        break;
    default:
        gestureFlags &= ~PanGestureFlag;
        break;
    }
    updateGL();
}

void GLWidget::PinchGestureStep(Qt::GestureState state, bool scaleChanged, qreal scaleFactor, bool angleChanged,
                                qreal rotationAngle)
{
    if (!UpdatesEnabled())
        return;
    switch (state) {
    case Qt::GestureStarted:
        lastPinchAngle = 0.0;
        if (gestureFlags == 0)
            gestureFirstUpdate = true;
        gestureFlags |= PinchGestureFlag;
        break;
    case Qt::GestureUpdated: {
        if (gestureFirstUpdate) {
            gestureFirstUpdate = false;
            RecordCameraState(nullptr);
        }
        if (scaleChanged) {
            const float before = camera.zoom;
            camera.zoom = std::clamp(static_cast<float>(camera.zoom * scaleFactor), MinimumZoom, MaximumZoom);
            const float step = camera.zoom - before;
            if (owner)
                owner->OnGLZoomed(&step, this);
        }
        if (angleChanged) {
            // A turn about (0, 0, -1) by the angle since the last update.
            Tovo::Math::Matrix step;
            step.RotateZ(-static_cast<float>(rotationAngle - lastPinchAngle));
            Tovo::Math::Matrix turned = step;
            turned.Multiply(camera.rotation);
            camera.rotation = turned;
            lastPinchAngle = rotationAngle;
            if (owner)
                owner->OnGLRotated(&step, this);
        }
        break;
    }
    default:
        gestureFlags &= ~PinchGestureFlag;
        break;
    }
    updateGL();
}

} // namespace Tovo::Components
