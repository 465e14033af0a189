#pragma once
// One frame of a window's 3D view, drawn and read back on a real X display.

#include "tests/support/WaitUntil.h"
#include "tovo/components/GLWidget.h"

#include <QImage>
#include <QOpenGLContext>

#include <GL/gl.h>

namespace Tovo::Test {

/// One frame of the view, drawn and read back; null while the view's context cannot be made
/// current here (a worker of the window holds it).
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
