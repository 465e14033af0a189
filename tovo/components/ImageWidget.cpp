#include "tovo/components/ImageWidget.h"

#include <QGestureEvent>

namespace Tovo::Components {

ImageWidget::ImageWidget(BaseViewWidget* layout) : QWidget(nullptr), layout(layout)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::PinchGesture);
}

bool ImageWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture)
        return GestureEvent(static_cast<QGestureEvent*>(event));
    return QWidget::event(event);
}

bool ImageWidget::GestureEvent(QGestureEvent*)
{
    return false;
}

void ImageWidget::SetStudy(Tovo::Studies::Study* shown)
{
    study = shown;
    UpdateAndRepaint();
}

void ImageWidget::ResetZoom(Tovo::History::HistorySet*) {}

void ImageWidget::UpdateImage() {}

void ImageWidget::UpdateAndRepaint()
{
    UpdateImage();
    repaint();
}

void ImageWidget::SetOperationMode(int mode, bool force)
{
    operationMode = (force || mode != operationMode) ? mode : 0;
    update();
}

void ImageWidget::SetOperationSubMode(int mode)
{
    operationSubMode = mode == operationSubMode ? 0 : mode;
    update();
}

void ImageWidget::MovementCommand(int) {}

void ImageWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    emit FocusIn(this);
}

void ImageWidget::mousePressEvent(QMouseEvent* event)
{
    emit FocusIn(this);
    QWidget::mousePressEvent(event);
}

void ImageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateAndRepaint();
}

} // namespace Tovo::Components
