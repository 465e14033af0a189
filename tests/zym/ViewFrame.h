#pragma once
// A window's 3D view on a real X display: what the screen shows of it, read back from the X
// server, and one frame drawn and read back.

#include "tests/support/WaitUntil.h"
#include "tovo/components/GLWidget.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QPixmap>
#include <QScreen>

#include <GL/gl.h>

#include <cstdlib>

namespace Tovo::Test {

/// What the display shows of the widget, read from the X server as 32-bit RGB: nothing is drawn
/// for the read, so a view that missed a repaint shows its old frame.
inline QImage OnScreen(const QWidget* widget)
{
    const QPixmap shown = QGuiApplication::primaryScreen()->grabWindow(widget->winId());
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
}

/// Whether a pixel within one pixel of at is a clear green (the colour of the 2D guides).
inline bool GreenNear(const QImage& frame, const QPoint& at)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (!frame.rect().contains(at + QPoint(dx, dy)))
                continue;
            const QColor c = frame.pixelColor(at + QPoint(dx, dy));
            if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

/// The share of the pixels in which two pictures of one size differ by more than a little in a
/// channel (all of them when the sizes differ).
inline double DifferingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage left = a.convertToFormat(QImage::Format_RGB32), right = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            if (std::abs(qRed(l[x]) - qRed(r[x])) > 8 || std::abs(qGreen(l[x]) - qGreen(r[x])) > 8 ||
                std::abs(qBlue(l[x]) - qBlue(r[x])) > 8)
                ++differing;
        }
    }
    return static_cast<double>(differing) / (left.width() * left.height());
}

/// What the screen shows of the view once it shows something else than before (after
/// WaitUntil's time, whatever it shows then): the picture a user sees after a change.
inline QImage OnScreenAfterChange(const QWidget* view, const QImage& before)
{
    QImage shown;
    WaitUntil([&] {
        shown = OnScreen(view);
        return DifferingShare(shown, before) > 0.002;
    });
    return shown;
}

/// What the screen shows of the view once two reads in a row, with the pending events handled
/// between them, show the same: the last of the frames a change brings.
inline QImage SettledOnScreen(const QWidget* view)
{
    QImage last, shown;
    WaitUntil([&] {
        last = shown;
        shown = OnScreen(view);
        return !last.isNull() && shown == last;
    });
    return shown;
}

/// One frame of the view, drawn and read back; null while the view's context cannot be made
/// current here (a worker of the window holds it). For a view's painting itself; what a user
/// sees after a change is read from the screen.
inline QImage DrawnFrame(Components::GLWidget* view)
{
    const bool current = WaitUntil([view] {
        view->makeCurrent();
        return view->context() && QOpenGLContext::currentContext() == view->context()->contextHandle();
    });
    if (!current)
        return QImage();
    view->updateGL();
    view->makeCurrent();
    glReadBuffer(GL_BACK);
    return view->grabFrameBuffer(false);
}

} // namespace Tovo::Test
