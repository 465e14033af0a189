#pragma once
// What the display shows of a widget, read from the screen within its top-level window once that
// window is exposed and its pending paints are done: nothing is painted again for the picture.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace Tovo::Test {

inline QImage ShownOnScreen(QWidget& widget)
{
    QWidget* top = widget.window();
    if (!QTest::qWaitForWindowExposed(top))
        return QImage();
    QCoreApplication::processEvents();
    const QPoint at = widget.mapTo(top, QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(top->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace Tovo::Test
