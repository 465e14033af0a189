#pragma once
// A window's title as a title bar drawn by the widget style would show it: whether it shows
// whole at the window's width, and the window's picture under such a bar (the test displays have
// no window manager to draw one).

#include "tests/support/ShownOnScreen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

namespace Tovo::Test {

/// A title bar of the window's width with the icon, the three buttons and the window's title.
inline QStyleOptionTitleBar TitleBarOf(const QWidget& window)
{
    QStyleOptionTitleBar bar;
    bar.initFrom(&window);
    bar.text = window.windowTitle();
    bar.icon = QApplication::windowIcon();
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    bar.titleBarState = Qt::WindowActive;
    bar.state |= QStyle::State_Active;
    bar.subControls = QStyle::SC_All;
    bar.rect = QRect(0, 0, window.width(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &window));
    return bar;
}

/// The title's text in the bold title-bar font.
inline QFont TitleFont()
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

/// Whether the title bar's label room holds the whole title in the bold title-bar font.
inline bool TitleShowsWhole(const QWidget& window)
{
    const QStyleOptionTitleBar bar = TitleBarOf(window);
    const QRect label = window.style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, &window);
    return QFontMetrics(TitleFont()).horizontalAdvance(window.windowTitle()) <= label.width();
}

/// The window's picture under a style-drawn title bar, for a look at the title.
inline QImage WithTitleBar(QWidget& window)
{
    const QStyleOptionTitleBar bar = TitleBarOf(window);
    const QImage body = ShownOnScreen(window);
    QImage picture(body.width(), body.height() + bar.rect.height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(TitleFont());
    window.style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, &window);
    painter.drawImage(0, bar.rect.height(), body);
    return picture;
}

} // namespace Tovo::Test
