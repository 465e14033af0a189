#pragma once
// Events sent straight to a widget, with the button state the test asks for.

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace Tovo::Test {

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint position,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void Press(QWidget* widget, QPoint position)
{
    SendMouse(widget, QEvent::MouseButtonPress, position);
}

/// A move with the left button held.
inline void Drag(QWidget* widget, QPoint position)
{
    SendMouse(widget, QEvent::MouseMove, position, Qt::NoButton, Qt::LeftButton);
}

/// A move with no button held.
inline void Hover(QWidget* widget, QPoint position)
{
    SendMouse(widget, QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton);
}

inline void Release(QWidget* widget, QPoint position)
{
    SendMouse(widget, QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton);
}

/// Shift, Control and Alt let go of, as the window system tells: QTest's key clicks with
/// modifiers leave the application's keyboard modifiers as held, and a view reads them on every
/// mouse move.
inline void LetGoOfModifiers(QWidget* widget)
{
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt})
        QTest::keyRelease(widget, key, Qt::NoModifier);
}

inline void GiveFocus(QWidget* widget, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent event(QEvent::FocusIn, reason);
    QApplication::sendEvent(widget, &event);
}

} // namespace Tovo::Test
