#pragma once
// A picture of the study's active scene rendered off-screen from a fixed view on white (opaque or
// transparent), with its pixels per millimetre, for the prints that show the model at true size.
#include <QImage>
#include <QSizeF>

#include <memory>

class QPrinter;
class QWidget;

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
    /// The size on the printer's paper, in device pixels, at which the model shows at true size.
    QSizeF TrueSize(const QPrinter& printer) const;

    std::unique_ptr<QImage> image;
    float pixelsPerMm = 0.0f;
};
