// Drawing a bracket tooth's picked points and its axis into the 3D view.
#include "tovo/brackets/BracketTooth.h"

#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Tovo::Brackets {

namespace {

constexpr float BracketPointRadius = 0.3f;

void PaintBracketPoint(GLUquadric* quadric, const Math::Point& p)
{
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    gluSphere(quadric, BracketPointRadius, 12, 12);
    glPopMatrix();
}

} // namespace

void BracketTooth::Paint(const Math::Matrix& matrix, bool selected) const
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric)
        return;
    gluQuadricOrientation(quadric, GLU_INSIDE);
    glEnable(GL_LIGHTING);
    const Math::Point zero;
    if (selected)
        table.Color(1.0f, 1.0f, 0.0f, 1.0f);
    else
        table.Color(1.0f, 1.0f, 1.0f, 1.0f);
    for (const Math::GeometryObjectPoint& point : m_ReferencePoints)
        if (point.point != zero)
            PaintBracketPoint(quadric, point.point.Transform(matrix));
    table.Color(0.0f, 1.0f, 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        if (m_MeasurementPointSet[i])
            PaintBracketPoint(quadric, m_MeasurementPoints[i].point.Transform(matrix));
    gluDeleteQuadric(quadric);
    glDisable(GL_LIGHTING);
}

void BracketTooth::PaintSettings(const Math::Matrix& matrix) const
{
    if (!HasAxis())
        return;
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f);
    OpenGL::GLExtensions::Instance().Color(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    OpenGL::Vertex(GetAxisPoint(0, matrix));
    OpenGL::Vertex(GetAxisPoint(1, matrix));
    glEnd();
    glLineWidth(1.0f);
}

} // namespace Tovo::Brackets
