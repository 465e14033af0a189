// Drawing the arch curve of one jaw.
#include "tovo/arches/ArchCurve.h"

#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

namespace Tovo::Arches {

void ArchCurve::Paint() const
{
    if (m_Points.size() < 2)
        return;
    GLfloat width = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f);
    // The arch wire in yellow.
    OpenGL::GLExtensions::Instance().Color(1.0f, 1.0f, 0.0f, 1.0f);
    glBegin(GL_LINE_STRIP);
    for (const Math::Point& p : m_Points)
        OpenGL::Vertex(p);
    glEnd();
    glLineWidth(width);
    if (lit)
        glEnable(GL_LIGHTING);
}

} // namespace Tovo::Arches
