#pragma once
// Undo step of a picture plane's placement, size, opacity and handle display.

#include "tovo/history/HistoryCommand.h"
#include "tovo/math/Matrix.h"

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::OpenGL {
class BigImageWithMatrix;
}

namespace Tovo::History::OpenGL {

/// Holds copies of a picture plane's placement and base matrices, opacity and handles-shown
/// flag, read from the plane at construction, and exchanges them with the plane's on every Swap.
/// Neither the plane nor the scene that shows it is owned; a null plane makes every slot a no-op.
class HistoryCommandBigImageWithMatrix : public HistoryCommand {
public:
    /// Command of the owner set (may be null) on plane, shown by scene (may be null).
    HistoryCommandBigImageWithMatrix(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                     Tovo::OpenGL::BigImageWithMatrix* plane);

    /// Nothing.
    void BeginUpdate() override;
    /// Exchanges the held matrices, opacity and flag with the plane's (setters without record).
    void Swap() override;
    /// Recomputes the plane's combined matrix and asks the scene, when given, to repaint.
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    Tovo::Geometry::Geometry* scene;
    Tovo::OpenGL::BigImageWithMatrix* plane;
    Tovo::Math::Matrix placement;
    Tovo::Math::Matrix base;
    float opacity = 0.6f;
    bool handlesVisible = true;
};

} // namespace Tovo::History::OpenGL
