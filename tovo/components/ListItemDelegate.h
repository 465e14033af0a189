#pragma once
// The item delegate of the lists that tell clicks on an item's icon from clicks on its text.
#include <QStyledItemDelegate>

namespace Tovo::Components {

class ListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ListItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    /// The rectangle the style gives the icon of the item at index, drawn with option (relative
    /// to the item's own rectangle as the style lays it out).
    QRect GetDecorationRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace Tovo::Components
