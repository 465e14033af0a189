#pragma once
// A label whose mouse and hover events become signals.

#include <QLabel>

namespace Tovo::Components {

/// The label's mouse events end here as signals: the six signals named like QWidget's event
/// handlers take the place of those handlers (Qt calls them for the events), each is relayed by
/// its slot to the matching public signal with the same argument. The events stay accepted, so
/// they do not reach the parent, and QLabel's own mouse handling (text selection, link
/// activation) does not run.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    /// Connects each handler-named signal to its slot.
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void mouseDoubleClicked(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseEntered(QEvent* event);
    void mouseLeft(QEvent* event);
    void mousePressEvent(QMouseEvent* event);
    void mouseReleaseEvent(QMouseEvent* event);
    void mouseDoubleClickEvent(QMouseEvent* event);
    void mouseMoveEvent(QMouseEvent* event);
    void enterEvent(QEvent* event);
    void leaveEvent(QEvent* event);

public slots:
    void onMousePressed(QMouseEvent* event);
    void onMouseReleased(QMouseEvent* event);
    void onMouseDoubleClicked(QMouseEvent* event);
    void onMouseMoved(QMouseEvent* event);
    void onEntered(QEvent* event);
    void onLeft(QEvent* event);
};

} // namespace Tovo::Components
