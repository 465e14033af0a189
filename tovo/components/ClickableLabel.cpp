#include "tovo/components/ClickableLabel.h"

#include <QMouseEvent>

namespace Tovo::Components {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit mousePressed(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseReleased(event);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseDoubleClicked(event);
}

void ClickableLabel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseMoved(event);
}

void ClickableLabel::enterEvent(QEvent* event)
{
    emit mouseEntered(event);
}

void ClickableLabel::leaveEvent(QEvent* event)
{
    emit mouseLeft(event);
}

} // namespace Tovo::Components
