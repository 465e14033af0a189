// The colour handed to OpenGL, directly or through the stereo colour factors.
#include "tovo/math/Color.h"

#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

namespace Tovo::Math {

void Color::SetGLColor(float alpha) const
{
    glColor4f(r, g, b, alpha);
}

void Color::SetGLColorScaled(const OpenGL::GLExtensions& table, float alpha) const
{
    table.Color(r, g, b, alpha);
}

} // namespace Tovo::Math
