/*
 * One flag, read at each mouse press and release, decides whether QCheckBox sees the event or it
 * is accepted and dropped, without passing to the parent widget.
 */
#include "tovo/components/CheckBox.h"

#include <QMouseEvent>

namespace Tovo::Components {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {}

void CheckBox::SetReadOnly(bool value) { readOnly = value; }

void CheckBox::mousePressEvent(QMouseEvent* event)
{
    if (readOnly)
        event->accept();
    else
        QCheckBox::mousePressEvent(event);
}

void CheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (readOnly)
        event->accept();
    else
        QCheckBox::mouseReleaseEvent(event);
}

} // namespace Tovo::Components
