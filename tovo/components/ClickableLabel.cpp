/*
 * Passes six kinds of mouse event on to outside listeners: the constructor connects each to a
 * slot, and the slot emits a matching signal with the same event pointer. Qt owns the event and
 * keeps it just for the delivery, so a receiver must not store it.
 */
#include "tovo/components/ClickableLabel.h"

#include <QMouseEvent>

namespace Tovo::Components {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent)
{
    // Connecting by member pointer works only if the first member is a signal of the class.
    connect(this, &ClickableLabel::mousePressEvent, this, &ClickableLabel::onMousePressed);
    connect(this, &ClickableLabel::mouseReleaseEvent, this, &ClickableLabel::onMouseReleased);
    connect(this, &ClickableLabel::mouseDoubleClickEvent, this, &ClickableLabel::onMouseDoubleClicked);
    connect(this, &ClickableLabel::mouseMoveEvent, this, &ClickableLabel::onMouseMoved);
    connect(this, &ClickableLabel::enterEvent, this, &ClickableLabel::onEntered);
    connect(this, &ClickableLabel::leaveEvent, this, &ClickableLabel::onLeft);
}

void ClickableLabel::onMousePressed(QMouseEvent* event)
{
    emit mousePressed(event);
}

void ClickableLabel::onMouseReleased(QMouseEvent* event)
{
    emit mouseReleased(event);
}

void ClickableLabel::onMouseDoubleClicked(QMouseEvent* event)
{
    emit mouseDoubleClicked(event);
}

void ClickableLabel::onMouseMoved(QMouseEvent* event)
{
    emit mouseMoved(event);
}

void ClickableLabel::onEntered(QEvent* event)
{
    emit mouseEntered(event);
}

void ClickableLabel::onLeft(QEvent* event)
{
    emit mouseLeft(event);
}

} // namespace Tovo::Components
