/*
 * Names help lines from a shared counter, stores their ends and draws them in two separate passes.
 * The lighting state chosen by the caller selects the pass, so a complete picture takes one Draw
 * with lighting off and one with it on.
 */
#include "tovo/cephalometry/CephalometryHelpLine.h"

#include "tovo/opengl/GLExtensions.h"

#include <QCoreApplication>
#include <QString>

#include <GL/gl.h>
#include <GL/glu.h>

#include <atomic>

namespace Tovo::Cephalometry {

namespace {

/// The number the next help line is named with.
std::atomic<int> nextNumber{1};

} // namespace

CephalometryHelpLine::CephalometryHelpLine(Cephalometry* owner) : owner(owner)
{
    // The counter is atomic and only goes up, so the number of a destroyed line is not given out
    // again.
    name = (QCoreApplication::translate("QLabel", "Line") + QLatin1Char(' ') + QString::number(nextNumber++))
               .toStdWString();
}

void CephalometryHelpLine::SetEnd(int index, const Math::Point& p, bool set)
{
    if (index == 0) {
        first = p;
        firstSet = set;
    } else {
        second = p;
        secondSet = set;
    }
}

void CephalometryHelpLine::Draw(bool current) const
{
    const OpenGL::GLExtensions& gl = OpenGL::GLExtensions::Instance();
    if (current)
        gl.Color(0.0f, 1.0f, 0.0f, 1.0f);
    else
        gl.Color(0.0f, 0.0f, 1.0f, 1.0f);
    if (!glIsEnabled(GL_LIGHTING)) {
        if (IsComplete()) {
            glBegin(GL_LINES);
            glVertex3f(first.x, first.y, first.z);
            glVertex3f(second.x, second.y, second.z);
            glEnd();
        }
        return;
    }
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric)
        return;
    // Ends are handled singly here: a line with one end given already shows its sphere, while the
    // segment waits for both.
    for (int end = 0; end < 2; ++end) {
        if (!IsEndSet(end))
            continue;
        const Math::Point& p = GetEnd(end);
        glPushMatrix();
        glTranslatef(p.x, p.y, p.z);
        gluSphere(quadric, 0.5, 16, 16);
        glPopMatrix();
    }
    gluDeleteQuadric(quadric);
}

} // namespace Tovo::Cephalometry
