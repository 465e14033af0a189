#pragma once
// A double click as the window system delivers it. QTest's widget path sends the double-click
// event alone, and Qt then takes the button for held down until a release arrives: every later
// pointer move in the same process becomes a drag, so hovering stops reaching widgets.

#include <QTest>

namespace Tovo::Test {

/// Double-clicks the left button at pos on widget (its centre when pos is null), closing with the
/// release that ends a real double click.
inline void DoubleClick(QWidget* widget, QPoint pos = QPoint(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseDClick(widget, Qt::LeftButton, modifiers, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, pos);
}

} // namespace Tovo::Test
