#pragma once
// Drawing in OpenGL's immediate mode with the current matrices.

#include "tovo/math/Color.h"
#include "tovo/math/Point.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

namespace Tovo::OpenGL {

/// One vertex of the primitive being drawn.
inline void Vertex(const Math::Point& p)
{
    glVertex3f(p.x, p.y, p.z);
}

/// The line from a to b in colour and width, unlit: first through whatever hides it with alpha
/// 0.5, then depth-tested and opaque, so its hidden part shows dimmed. Leaves lighting off, depth
/// testing on and the line width 1.
inline void LineDimmedWhereHidden(const Math::Point& a, const Math::Point& b, const Math::Color& colour, float width)
{
    glDisable(GL_LIGHTING);
    glLineWidth(width);
    for (const bool depthTested : {false, true}) {
        if (depthTested)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        GLExtensions::Instance().Color(colour.r, colour.g, colour.b, depthTested ? 1.0f : 0.5f);
        glBegin(GL_LINES);
        Vertex(a);
        Vertex(b);
        glEnd();
    }
    glLineWidth(1.0f);
}

} // namespace Tovo::OpenGL
