// Drawing of a soft-tissue contour: its rotation handle, the polyline and its points.
#include "tovo/cephalometry/CephalometryContour.h"

#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace Tovo::Cephalometry {

namespace {

// Pi is cut to four decimals, which shifts a point at 360 degrees by only about 0.0002 radians.
constexpr double DegreesToRadians = 3.1415 / 180.0;

/// The point of the picture plane at radius r and angle t (degrees) about c.
Math::Point OnCircle(const Math::Point& c, float r, float t)
{
    return Math::Point(c.x, c.y + r * static_cast<float>(std::cos(t * DegreesToRadians)),
                       c.z + r * static_cast<float>(std::sin(t * DegreesToRadians)));
}

void Vertex(const Math::Point& p) { glVertex3f(p.x, p.y, p.z); }

} // namespace

// The comparison transform reaches only the polyline and its points; the axes and the ring stay at
// the untransformed centre. Lighting is on when the method returns, whatever it was on entry.
void CephalometryContour::Draw(bool compared, bool current, bool showRing, bool showAxes,
                               const Math::Matrix& compareMatrix, const Math::Point& compareOffset) const
{
    const OpenGL::GLExtensions& gl = OpenGL::GLExtensions::Instance();
    const Math::Point& c = placement.centre;
    glDisable(GL_LIGHTING);
    if (showAxes) {
        gl.Color(0.0f, 1.0f, 0.0f, 1.0f);
        glBegin(GL_LINES);
        Vertex(Math::Point(c.x, c.y - 2.5f, c.z));
        Vertex(Math::Point(c.x, c.y + 2.5f, c.z));
        Vertex(Math::Point(c.x, c.y, c.z - 2.5f));
        Vertex(Math::Point(c.x, c.y, c.z + 2.5f));
        glEnd();
    }
    if (showRing) {
        gl.Color(0.0f, 1.0f, 0.0f, 1.0f);
        glBegin(GL_LINES);
        for (int t = 0; t < 360; t += 10) {
            Vertex(OnCircle(c, RingRadius, static_cast<float>(t)));
            Vertex(OnCircle(c, RingRadius, static_cast<float>(t + 10)));
        }
        glEnd();
        if (std::fabs(startAngle - currentAngle) > 0.1f) {
            // The arc of the rotation in progress, 1.4 ring radii out.
            const float arcRadius = 1.4f * RingRadius;
            // Both angles are negated, brought to 0 or above, and b is lifted past a so that the
            // loop below can count upwards. With startAngle 10 and currentAngle 350, a becomes 350
            // and b becomes 10, then 370: an arc of 20 degrees.
            float a = -startAngle;
            float b = -currentAngle;
            while (a < 0.0f)
                a += 360.0f;
            while (b < 0.0f)
                b += 360.0f;
            if (b < a)
                b += 360.0f;
            glBegin(GL_LINES);
            Vertex(c);
            Vertex(OnCircle(c, arcRadius, a));
            Vertex(c);
            Vertex(OnCircle(c, arcRadius, b));
            // The last step is clipped to b, so an arc from 350 to 372 ends with the piece 370 to
            // 372.
            for (float t = a; t < b; t += 5.0f) {
                Vertex(OnCircle(c, arcRadius, t));
                Vertex(OnCircle(c, arcRadius, std::min(t + 5.0f, b)));
            }
            glEnd();
        }
    }
    const auto placed = [&](int i) {
        Math::Point p = GetPoint(i);
        if (compared)
            p = p.Transform(compareMatrix) + Math::Vector(compareOffset);
        return p;
    };
    if (compared)
        gl.Color(1.0f, 1.0f, 0.0f, 1.0f);
    else
        gl.Color(1.0f, 0.0f, 0.0f, 1.0f);
    // GL_LINES takes vertices in pairs, so inner points are sent twice; a contour of fewer than
    // two points gives no segment.
    glBegin(GL_LINES);
    for (int i = 1; i < GetPointCount(); ++i) {
        Vertex(placed(i - 1));
        Vertex(placed(i));
    }
    glEnd();
    glEnable(GL_LIGHTING);
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
        // The spheres' colour depends on current alone, so a compared contour has a yellow line
        // but red or green points.
        if (current)
            gl.Color(0.0f, 1.0f, 0.0f, 1.0f);
        else
            gl.Color(1.0f, 0.0f, 0.0f, 1.0f);
        for (int i = 0; i < GetPointCount(); ++i) {
            const Math::Point p = placed(i);
            // Without the push and pop, each translation would add to the one before.
            glPushMatrix();
            glTranslatef(p.x, p.y, p.z);
            gluSphere(quadric, 0.5, 16, 16);
            glPopMatrix();
        }
        gluDeleteQuadric(quadric);
    }
}

} // namespace Tovo::Cephalometry
