/*
 * Turns a double click into mouseDoubleClicked() and ends it there, without calling QListView's
 * own handler.
 */
#include "tovo/components/ListView.h"

#include <QMouseEvent>

namespace Tovo::Components {

ListView::ListView() : QListView(nullptr) {}

QSize ListView::sizeHint() const { return QSize(200, 100); }

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit mouseDoubleClicked();
    event->accept();
}

} // namespace Tovo::Components
