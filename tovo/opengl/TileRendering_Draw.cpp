// The projection call of tiled rendering.

#include "tovo/opengl/TileRendering.h"

#include <GL/gl.h>

namespace Tovo::OpenGL {

// ----------------------------------------------------------------------------------------------
void TileOrtho(double left, double right, double bottom, double top, double nearPlane, double farPlane)
{
    // The sides are this function's own copies, so the caller's values stay whole for the next
    // tile; the depth range is the same for each tile.
    GetTileOrthoSides(left, right, bottom, top);
    glOrtho(left, right, bottom, top, nearPlane, farPlane);
}

} // namespace Tovo::OpenGL
