/*
 * Finds where an item's icon is drawn by asking the widget's style.
 */
#include "tovo/components/ListItemDelegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace Tovo::Components {

QRect ListItemDelegate::GetDecorationRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem filled = option;
    // Adds the item's own icon, text and font from the index, since the style lays the item out by
    // them.
    initStyleOption(&filled, index);
    const QStyle* style = filled.widget ? filled.widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &filled, filled.widget);
}

} // namespace Tovo::Components
