#pragma once
// A list view whose double click becomes a signal.

#include <QListView>

namespace Tovo::Components {

/// A double click only emits mouseDoubleClicked(); no editing or activation follows.
class ListView : public QListView {
    Q_OBJECT
public:
    ListView();

    QSize sizeHint() const override;

signals:
    void mouseDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace Tovo::Components
