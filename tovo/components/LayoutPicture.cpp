#include "tovo/components/LayoutPicture.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GLWidget.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/opengl/TileRendering.h"
#include "tovo/utils/Log.h"

#include <QGLContext>
#include <QOpenGLContext>
#include <QPainter>

#include <GL/gl.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

namespace Tovo::Components::LayoutPicture {

QImage* Create(const char* owner, int width, int height)
{
    // Sides whose four-fold size does not fit an int are as unobtainable as the memory.
    const bool fits = width > 0 && height > 0 && width <= std::numeric_limits<int>::max() / 4 &&
                      height <= std::numeric_limits<int>::max() / 4;
    std::unique_ptr<QImage> picture(fits ? new (std::nothrow) QImage(4 * width, 4 * height, QImage::Format_RGB32)
                                         : nullptr);
    if (!picture || picture->isNull()) {
        Utils::WriteLog("%s::ScreenShot Memory error (1)", owner);
        return nullptr;
    }
    if (Tovo::OpenGL::WhiteBackground) {
        picture->fill(Qt::white);
    } else {
        const Tovo::Math::Color background = Tovo::ApplicationSettings::Settings::Instance().GetColor(0);
        picture->fill(QColor::fromRgbF(background.r, background.g, background.b, 1.0));
    }
    return picture.release();
}

QRect ViewRect(unsigned x, unsigned y, int viewWidth, int viewHeight, int width, int height, int layoutWidth,
               int layoutHeight)
{
    const auto scaled = [](int side, int size, int layoutSide) {
        return layoutSide > 0 ? static_cast<unsigned>(side) * 4u * static_cast<unsigned>(size) /
                                    static_cast<unsigned>(layoutSide)
                              : 0u;
    };
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(scaled(viewWidth, width, layoutWidth)),
                 static_cast<int>(scaled(viewHeight, height, layoutHeight)));
}

void DrawTiled(QPainter& painter, GLWidget* view, const QRect& rect)
{
    // A view whose context is not made yet, or is held by a worker, has no frame to give: its
    // part of the picture keeps the background.
    view->makeCurrent();
    if (!view->context() || QOpenGLContext::currentContext() != view->context()->contextHandle()) {
        Utils::WriteLog("LayoutPicture::DrawTiled the view's context cannot be made current");
        return;
    }
    if (!Tovo::OpenGL::BeginTileRendering(rect.width(), rect.height(), view->width(), view->height()))
        return;
    do {
        view->updateGL();
        view->makeCurrent();
        glReadBuffer(GL_BACK);
        const QImage tile = view->grabFrameBuffer(!Tovo::OpenGL::OpaquePicture);
        // The last tile of a row or column reaches past the rectangle: only its part inside
        // is drawn, so it never covers the neighbouring views.
        const int x = Tovo::OpenGL::GetTileOffsetX(), y = Tovo::OpenGL::GetTileOffsetY();
        const QRect inside(0, 0, std::min(tile.width(), rect.width() - x), std::min(tile.height(), rect.height() - y));
        painter.drawImage(QPoint(rect.x() + x, rect.y() + y), tile, inside);
    } while (Tovo::OpenGL::NextTile());
    view->makeCurrent();
    glReadBuffer(GL_FRONT);
}

void DrawTiledWithoutTexts(QPainter& painter, GLWidget* view, const QRect& rect)
{
    view->SetDecorationsShown(false);
    view->updateGL();
    DrawTiled(painter, view, rect);
    view->SetDecorationsShown(true);
    view->updateGL();
}

QImage* Finish(QImage* picture)
{
    const std::unique_ptr<QImage> big(picture);
    const QSize size(static_cast<int>(big->width() * 0.25), static_cast<int>(big->height() * 0.25));
    return new QImage(big->scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace Tovo::Components::LayoutPicture
