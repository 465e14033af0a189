#pragma once
// Drawing in OpenGL's immediate mode with the current matrices.

#include "tovo/math/Point.h"

#include <GL/gl.h>

namespace Tovo::OpenGL {

/// One vertex of the primitive being drawn.
inline void Vertex(const Math::Point& p)
{
    glVertex3f(p.x, p.y, p.z);
}

} // namespace Tovo::OpenGL
