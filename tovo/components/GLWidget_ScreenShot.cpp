// Pictures of a visible 3D view at any size, drawn tile after tile in the view's own window.
#include "tovo/components/GLWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/opengl/TileRendering.h"
#include "tovo/utils/Log.h"

#include <QImage>
#include <QPainter>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <new>

namespace Tovo::Components {

using Tovo::Math::Matrix;
using Tovo::Math::Point;

// The caller owns the returned image. Null means that the image or its painter could not be set
// up; pixelsPerUnit, if asked for, has already been written by then.
QImage* GLWidget::ScreenShot(unsigned pictureWidth, unsigned pictureHeight, float* pixelsPerUnit,
                             bool withDecorations)
{
    decorations = withDecorations;
    if (pixelsPerUnit) {
        // Pixels of the view per scene unit at the current zoom.
        Matrix projection;
        GetViewMatrix(projection, false, true, false);
        // The world's origin supplies the depth. x0 and x1 are the middle and the right edge of
        // the view taken back through the inverse at that depth, so their distance is half the
        // visible width. For a view 800 pixels wide and a distance of 50, the result is 800 / (2 *
        // 50) = 8. The picture's own size plays no part in it.
        const float depth = Point(0.0f, 0.0f, 0.0f).Transform(projection).z;
        Matrix inverse = projection;
        inverse.Invert();
        const Point x0 = Point(0.0f, 0.0f, depth).Transform(inverse);
        const Point x1 = Point(1.0f, 0.0f, depth).Transform(inverse);
        *pixelsPerUnit = static_cast<float>(width()) / (2.0f * (x1 - x0).Length());
    }

    std::unique_ptr<QImage> picture(new (std::nothrow) QImage(static_cast<int>(pictureWidth),
                                                              static_cast<int>(pictureHeight), QImage::Format_ARGB32));
    if (!picture || picture->isNull()) {
        Tovo::Utils::WriteLog("GLWidget::ScreenShot Memory error (1)");
        return nullptr;
    }
    if (Tovo::OpenGL::WhiteBackground) {
        // The colour goes in with alpha 0, so pixels that no tile covers stay transparent.
        picture->fill(QColor(255, 255, 255, 0));
    } else {
        const Tovo::Math::Color background = Tovo::ApplicationSettings::Settings::Instance().GetColor(0);
        picture->fill(QColor::fromRgbF(background.r, background.g, background.b, 0.0));
    }
    std::unique_ptr<QPainter> painter(new (std::nothrow) QPainter(picture.get()));
    if (!painter || !painter->isActive()) {
        Tovo::Utils::WriteLog("GLWidget::ScreenShot Memory error (2)");
        return nullptr;
    }

    if (Tovo::OpenGL::BeginTileRendering(static_cast<int>(pictureWidth), static_cast<int>(pictureHeight), width(),
                                         height())) {
        do {
            updateGL();
            // glReadBuffer changes the current context, so this view's context has to be current
            // before the back buffer is chosen for reading.
            makeCurrent();
            glReadBuffer(GL_BACK);
            const QImage tile = grabFrameBuffer(!Tovo::OpenGL::OpaquePicture);
            painter->drawImage(Tovo::OpenGL::GetTileOffsetX(), Tovo::OpenGL::GetTileOffsetY(), tile);
        } while (Tovo::OpenGL::NextTile());
    }
    decorations = true;
    makeCurrent();
    glReadBuffer(GL_FRONT);
    // The painter must end before the image is handed out, because it may not outlive its paint
    // device.
    painter.reset();
    return picture.release();
}

} // namespace Tovo::Components
