/*
 * Installs a ListItemDelegate and uses it to work out where an item's icon lies, so that listeners
 * to mouseDoubleClicked() can compare the event's position with it.
 */
#include "tovo/components/ListWidget.h"

#include "tovo/components/ListItemDelegate.h"

#include <QMouseEvent>

namespace Tovo::Components {

ListWidget::ListWidget()
{
    setItemDelegate(new ListItemDelegate(this));
}

QRect ListWidget::GetItemIconRect(QListWidgetItem* item) const
{
    const auto* delegate = qobject_cast<const ListItemDelegate*>(itemDelegate());
    if (!item || !delegate)
        return QRect();
    const QModelIndex index = indexFromItem(item);
    QRect rect = delegate->GetDecorationRect(viewOptions(), index);
    const QRect visual = visualItemRect(item);
    // Centres the icon vertically: a 16-high icon in a 20-high item at y 40 goes to y 42.
    rect.moveTo(rect.x() + visual.x(), visual.y() + (visual.height() - rect.height()) / 2);
    return rect;
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit mouseDoubleClicked(event);
}

} // namespace Tovo::Components
