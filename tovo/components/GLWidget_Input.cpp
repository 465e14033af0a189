// Navigation input of the 3D view: camera drags, the wheel and the keys, each camera change one
// undo step.
#include "tovo/components/GLWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/utils/KeyboardState.h"

#include <QApplication>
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

constexpr float DragZoomFactor = -0.02f;
constexpr float WheelZoomStep = 0.05f;
constexpr int WheelNotch = 120;
constexpr float RollFactor = 0.5f;

} // namespace

bool GLWidget::event(QEvent* event)
{
    if (!UpdatesEnabled()) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Tab and Backtab reach the view instead of moving the focus.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QGLWidget::event(event);
}

void GLWidget::mousePressEvent(QMouseEvent* event)
{
    if (gestureFlags != 0)
        return;
    if (owner && owner->GetFocusedGLWidget() != this)
        emit FocusIn(this);
    if (!UpdatesEnabled())
        return;
    pressFlag = false;
    frameHandleDrag = false;
    pressTime = QTime::currentTime();
    if (event->button() == Qt::MiddleButton) {
        lastCursor = event->pos();
        middlePressed = true;
        firstMovePending = true;
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const int w = width(), h = height();
        const int x = event->x(), y = event->y();
        insideCentreBox = x > w / 4 && x < w - w / 4 && y > h / 4 && y < h - h / 4;
        if (camera.viewMode != 6) {
            lastCursor = event->pos();
            leftPressed = true;
            firstMovePending = true;
            dragKind = 1;
            viewModeAtPress = camera.viewMode;
        }
    }
}

void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (gestureFlags != 0)
        return;
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    Tovo::Utils::KeyboardState& keyboard = Tovo::Utils::KeyboardState::GetInstance();
    keyboard.SetPressed(Qt::Key_Shift, modifiers & Qt::ShiftModifier);
    keyboard.SetPressed(Qt::Key_Control, modifiers & Qt::ControlModifier);
    keyboard.SetPressed(Qt::Key_Alt, modifiers & Qt::AltModifier);
    event->accept();
    if ((leftPressed || rightPressed) && event->buttons() == Qt::NoButton) {
        // The release was lost.
        leftPressed = false;
        rightPressed = false;
    }
    if (!UpdatesEnabled())
        return;
    const bool locked = owner && owner->IsGLWidgetLocked(this);
    if (middlePressed && !locked) {
        RecordFirstMove();
        PanStep(event->pos());
        lastCursor = event->pos();
        updateGL();
        return;
    }
    if (!leftPressed || locked || dragKind != 1)
        return;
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

void GLWidget::mouseReleaseEvent(QMouseEvent*)
{
    leftPressed = false;
    middlePressed = false;
    rightPressed = false;
    frameHandleDrag = false;
    dragKind = 0;
    updateGL();
}

void GLWidget::wheelEvent(QWheelEvent* event)
{
    if (event->buttons() != Qt::NoButton || !UpdatesEnabled())
        return;
    const int steps = event->angleDelta().y() / WheelNotch;
    const bool onTop = Tovo::History::HistoryManager::GetInstance()->TopSetHasCommandId(lastViewCommandId);
    if (!onTop || (owner && !owner->IsGLViewUndoCurrent(this)))
        lastViewCommandId = static_cast<std::uint32_t>(RecordCameraInNewSet());
    float step = static_cast<float>(steps) * WheelZoomStep;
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
        event->accept();
        return;
    }
    if (key == Qt::Key_Return) {
        showAxes = !showAxes;
        updateGL();
    }
    QGLWidget::keyPressEvent(event);
}

void GLWidget::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Shift || key == Qt::Key_Control) && study) {
        Tovo::Utils::KeyboardState::GetInstance().SetPressed(key, false);
        event->accept();
        return;
    }
    QGLWidget::keyReleaseEvent(event);
}

void GLWidget::RecordFirstMove()
{
    if (!firstMovePending)
        return;
    firstMovePending = false;
    RecordCameraState(nullptr);
}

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
    const Vector delta = UnprojectedMove(position, true);
    camera.pan += delta;
    if (owner)
        owner->OnGLPanned(&delta, this);
}

void GLWidget::ZoomStep(const QPoint& position)
{
    const Vector v = UnprojectedMove(position, false);
    float step = (v.x + v.y + v.z) * DragZoomFactor;
    camera.zoom = std::clamp(camera.zoom + step, MinimumZoom, MaximumZoom);
    if (owner)
        owner->OnGLZoomed(&step, this);
}

void GLWidget::RotateStep(const QPoint& position)
{
    const float dx = static_cast<float>(position.x() - lastCursor.x());
    const float dy = static_cast<float>(position.y() - lastCursor.y());
    Matrix step;
    if (insideCentreBox) {
        step.RotateX(-dy);
        step.RotateY(-dx);
    } else {
        // Roll about the view axis: the cursor's quarter of the view weighs the two movements.
        const int w = width(), h = height();
        const float x = static_cast<float>(position.x()), y = static_cast<float>(position.y());
        const float qh = static_cast<float>(h) * 0.25f, qw = static_cast<float>(w) * 0.25f;
        const int h2 = h / 2, h4 = h / 4, w2 = w / 2, w4 = w / 4;
        float a;
        if (y > h2 && y < h2 + h4)
            a = -(y - static_cast<float>(h) * 0.5f) * dx / qh;
        else if (y >= h2 + h4)
            a = -dx;
        else if (y > h4)
            a = (1.0f - (y - qh) / qh) * dx;
        else
            a = dx;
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
    Matrix product = step;
    product.Multiply(camera.rotation);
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
