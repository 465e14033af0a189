#include "ModelPicture.h"

#include "tovo/components/GLFramebufferObject.h"
#include "tovo/components/GLWidget.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/utils/Log.h"

#include <QGLContext>
#include <QOpenGLContext>
#include <QPrinter>
#include <QWidget>

namespace {

/// Side of the off-screen pictures of the model.
constexpr int ModelPictureSide = 900;

/// Makes a GL context of the 3D views' share group current: the one the views registered when
/// they painted, else that of a shown 3D view of the window; false when there is neither.
bool MakeViewsContextCurrent(const QWidget& window)
{
    if (Tovo::OpenGL::GLExtensions::Instance().MakeCurrent())
        return true;
    for (Tovo::Components::GLWidget* view : window.findChildren<Tovo::Components::GLWidget*>()) {
        if (!view->isVisible())
            continue;
        view->makeCurrent();
        if (view->context() && QOpenGLContext::currentContext() == view->context()->contextHandle())
            return true;
    }
    return false;
}

} // namespace

ModelPicture ModelPicture::Render(Tovo::Studies::Study* study, const QWidget& window, int view, Background background)
{
    if (!study)
        return ModelPicture();
    const std::unique_ptr<Tovo::Components::GLFramebufferObject> buffer = MakeBuffer(window);
    return buffer ? Render(*buffer, study, window, view, background) : ModelPicture();
}

std::unique_ptr<Tovo::Components::GLFramebufferObject> ModelPicture::MakeBuffer(const QWidget& window)
{
    if (!MakeViewsContextCurrent(window)) {
        Tovo::Utils::WriteLog("ModelPicture::MakeBuffer no GL context for the pictures (1)");
        return nullptr;
    }
    auto buffer = std::make_unique<Tovo::Components::GLFramebufferObject>(ModelPictureSide, ModelPictureSide, 1.0f);
    if (!buffer->isValid()) {
        Tovo::Utils::WriteLog("ModelPicture::MakeBuffer no framebuffer for the pictures (2)");
        return nullptr;
    }
    return buffer;
}

ModelPicture ModelPicture::Render(Tovo::Components::GLFramebufferObject& buffer, Tovo::Studies::Study* study,
                                  const QWidget& window, int view, Background background)
{
    ModelPicture picture;
    if (!study)
        return picture;
    // The framebuffer belongs to the context it was made in, which drawing on the page may have
    // left.
    if (!MakeViewsContextCurrent(window)) {
        Tovo::Utils::WriteLog("ModelPicture::Render no GL context for the picture of view %d (1)", view);
        return picture;
    }
    Tovo::OpenGL::WhiteBackground = true;
    Tovo::OpenGL::TransparentBackground = background == Background::TransparentWhite;
    buffer.SetStudy(study);
    buffer.RenderView(view);
    picture.image.reset(buffer.ScreenShot(ModelPictureSide, ModelPictureSide, &picture.pixelsPerMm));
    Tovo::OpenGL::WhiteBackground = false;
    Tovo::OpenGL::TransparentBackground = false;
    if (picture.image && !(picture.pixelsPerMm > 0.0f))
        picture.image.reset();
    return picture;
}

QSizeF ModelPicture::TrueSize(const QPrinter& printer) const
{
    const double devicePerMm =
        printer.paperRect(QPrinter::DevicePixel).width() / printer.paperRect(QPrinter::Millimeter).width();
    const double scale = devicePerMm / pixelsPerMm;
    return {image->width() * scale, image->height() * scale};
}
