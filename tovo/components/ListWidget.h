#pragma once
// A list whose double clicks reach its listeners as a signal with the event, so that they can
// tell which part of an item (its icon or its text) was hit.
#include <QListWidget>

class QMouseEvent;

namespace Tovo::Components {

class ListWidget : public QListWidget
{
    Q_OBJECT
public:
    ListWidget();

    /// Where the item's icon stands in the list's viewport.
    QRect GetItemIconRect(QListWidgetItem* item) const;
    QSize sizeHint() const override { return QSize(150, 0); }

signals:
    /// A double click; the list itself neither edits nor reports the item.
    void mouseDoubleClicked(QMouseEvent* event);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace Tovo::Components
