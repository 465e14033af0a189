/*
 * Filters Qt's change signal: the event filter marks stepping input, and valueChangedSlot drops
 * changes that arrive without a mark. Finished edits go straight to report, which compares with
 * lastValue so that an unchanged value is not sent again.
 */
#include "tovo/components/SpinBox.h"

#include <QKeyEvent>

namespace Tovo::Components {

SpinBox::SpinBox(QWidget* parent) : QSpinBox(parent)
{
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &SpinBox::valueChangedSlot);
    connect(this, &QSpinBox::editingFinished, this, &SpinBox::editingFinishedSlot);
    // As its own filter the box sees an event before handling it, so the mark is set when the
    // value changes.
    installEventFilter(this);
}

void SpinBox::report()
{
    if (value() != lastValue) {
        emit valueChanged(value(), bAddHistory);
        lastValue = value();
        bAddHistory = false;
    }
}

void SpinBox::valueChangedSlot(int)
{
    if (!stepping && !mouseHeld)
        return;
    report();
    stepping = false;
}

void SpinBox::editingFinishedSlot() { report(); }

void SpinBox::focusInEvent(QFocusEvent* event)
{
    bAddHistory = true;
    // Takes in values set by code in the meantime.
    lastValue = value();
    QSpinBox::focusInEvent(event);
}

bool SpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            mouseHeld = true;
            break;
        case QEvent::MouseButtonRelease:
            mouseHeld = false;
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                key == Qt::Key_PageDown)
                stepping = true;
            break;
        }
        // Qt sends a double click's second press as this event, not as a press.
        case QEvent::MouseButtonDblClick:
            stepping = true;
            break;
        default:
            stepping = false;
            break;
        }
    }
    return QSpinBox::eventFilter(watched, event);
}

} // namespace Tovo::Components
