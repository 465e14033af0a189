#pragma once
// A picture of the study's active scene rendered off-screen from a fixed view on white (opaque or
// transparent), with its pixels per millimetre, for the prints that show the model at true size.
#include <QImage>
#include <QSizeF>

#include <memory>

class QPrinter;
class QWidget;

namespace Tovo::Components {
class GLFramebufferObject;
}
namespace Tovo::Studies {
class Study;
}

struct ModelPicture
{
    /// The background around the model: white, or white of alpha 0 (and a clear colour of
    /// alpha 0) for pictures drawn over one another.
    enum class Background { White, TransparentWhite };

    /// No image when the shared GL context of the window's 3D views or the framebuffer cannot be
    /// had (logged).
    static ModelPicture Render(Tovo::Studies::Study* study, const QWidget& window, int view,
                               Background background = Background::White);
    /// The framebuffer of the pictures, made in the shared GL context of the window's 3D views;
    /// null when there is no such context or no framebuffer (logged). A report that pictures the
    /// scene several times draws every picture with one buffer.
    static std::unique_ptr<Tovo::Components::GLFramebufferObject> MakeBuffer(const QWidget& window);
    /// The picture of the view drawn with a buffer of MakeBuffer (the window's context is made
    /// current again first); no image when it cannot be made.
    static ModelPicture Render(Tovo::Components::GLFramebufferObject& buffer, Tovo::Studies::Study* study,
                               const QWidget& window, int view, Background background = Background::White);
    /// The size on the printer's paper, in device pixels, at which the model shows at true size.
    QSizeF TrueSize(const QPrinter& printer) const;

    std::unique_ptr<QImage> image;
    float pixelsPerMm = 0.0f;
};
