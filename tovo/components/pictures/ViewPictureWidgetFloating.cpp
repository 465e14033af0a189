/*
 * Keeps the picture twice, as given and scaled to the zoom, and paints the scaled copy. Wheel and
 * image changes go through Rescale, which also resizes the widget; dragging moves the scroll bars
 * instead.
 */
#include "tovo/components/pictures/ViewPictureWidgetFloating.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace Tovo::Components {

// The parent is remembered because QScrollArea::setWidget moves a widget under the viewport, after
// which parentWidget() is no longer the scroll area.
ViewPictureWidgetFloating::ViewPictureWidgetFloating(QWidget* parent) : QWidget(parent), scrollArea(parent)
{
    setMouseTracking(true);
}

void ViewPictureWidgetFloating::SetImage(const QImage& picture)
{
    zoom = 1.0f;
    ReplaceImage(picture);
}

void ViewPictureWidgetFloating::ReplaceImage(const QImage& picture)
{
    source = picture;
    Rescale();
    update();
}

void ViewPictureWidgetFloating::Rescale()
{
    // Scales from source rather than from shown, so repeated zooming does not add up losses.
    shown = source.isNull() ? QImage()
                            : source.scaled(static_cast<int>(zoom * source.width()),
                                            static_cast<int>(zoom * source.height()), Qt::KeepAspectRatio,
                                            Qt::FastTransformation);
    resize(shown.size());
}

void ViewPictureWidgetFloating::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, shown);
}

void ViewPictureWidgetFloating::wheelEvent(QWheelEvent* event)
{
    // One wheel notch (120) changes the zoom by 0.05, so 1.0 becomes 1.05.
    zoom = std::clamp(zoom + static_cast<float>(event->angleDelta().y() / 120) * 0.05f, 0.2f, 15.0f);
    Rescale();
    update();
}

void ViewPictureWidgetFloating::mousePressEvent(QMouseEvent* event)
{
    dragging = true;
    lastX = event->x();
    lastY = event->y();
}

void ViewPictureWidgetFloating::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
}

void ViewPictureWidgetFloating::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging) {
        setCursor(Qt::OpenHandCursor);
        return;
    }
    setCursor(Qt::ClosedHandCursor);
    if (auto* scroll = qobject_cast<QScrollArea*>(scrollArea)) {
        QScrollBar* horizontal = scroll->horizontalScrollBar();
        QScrollBar* vertical = scroll->verticalScrollBar();
        // Dragging 20 pixels to the right lowers the bar by 10, so the picture follows the mouse.
        horizontal->setValue(horizontal->value() - (event->x() - lastX) / 2);
        vertical->setValue(vertical->value() - (event->y() - lastY) / 2);
    }
    lastX = event->x();
    lastY = event->y();
}

} // namespace Tovo::Components
