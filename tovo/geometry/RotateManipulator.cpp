/*
 * Draws three rings about a common centre as line segments and finds which one lies under the
 * cursor, by meeting the cursor's ray with the ring's plane and comparing distances from the
 * centre. Picking and painting share GetRingPoint, the centre taken from transform and anchor, and
 * the enabled flags, so what can be hit agrees with what is drawn. The owner must set transform
 * and anchor before either is used. A drag's swept angle is cut into triangles by GetSectorSteps,
 * which Paint fills on the first enabled ring.
 */
#include "tovo/geometry/RotateManipulator.h"

#include "tovo/geometry/ManipulatorHandle.h"
#include "tovo/math/Plane.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

#include <cmath>

namespace Tovo::Geometry {

namespace {

// Ring numbers in the order the sector and the rings are drawn.
constexpr int DrawOrder[] = {ManipulatorHandle::AxisY, ManipulatorHandle::AxisX, ManipulatorHandle::AxisZ};

} // namespace

// ----------------------------------------------------------------------------------------------
bool RotateManipulator::IsRingEnabled(int ring) const
{
    // A number outside the three rings, such as the 0 that PickRing returns for a miss, counts as
    // disabled.
    switch (ring) {
    case ManipulatorHandle::AxisX:
        return xRingEnabled;
    case ManipulatorHandle::AxisY:
        return yRingEnabled;
    case ManipulatorHandle::AxisZ:
        return zRingEnabled;
    default:
        return false;
    }
}

// ----------------------------------------------------------------------------------------------
void RotateManipulator::SetRingsEnabled(bool zRing, bool xRing, bool yRing)
{
    // The arguments come in the order Z, X, Y, not in the order of the ring numbers; as all are
    // bool, a mix-up compiles silently.
    zRingEnabled = zRing;
    xRingEnabled = xRing;
    yRingEnabled = yRing;
}

// ----------------------------------------------------------------------------------------------
Math::Point RotateManipulator::GetRingPoint(int ring, const Math::Point& origin, float degrees, float radius) const
{
    // Angle 0 lies on the cosine axis and 90 degrees on the sine axis: ring 1 starts at Y and
    // turns to Z, ring 2 goes from Z to X, ring 3 from Y to X. The axes are copied, so normalising
    // leaves the members as they are.
    Math::Vector sine;
    Math::Vector cosine;
    switch (ring) {
    case ManipulatorHandle::AxisX:
        sine = axisZ;
        cosine = axisY;
        break;
    case ManipulatorHandle::AxisY:
        sine = axisX;
        cosine = axisZ;
        break;
    default:
        sine = axisX;
        cosine = axisY;
        break;
    }
    sine.Normalize();
    cosine.Normalize();
    const float t = ManipulatorHandle::Radians(degrees);
    return origin + sine * (radius * std::sin(t)) + cosine * (radius * std::cos(t));
}

// ----------------------------------------------------------------------------------------------
bool RotateManipulator::HitsRing(int ring, const Math::Point& cursor, const Math::Matrix& view) const
{
    if (!IsRingEnabled(ring))
        return false;
    // The inverse takes two points at the cursor, at depths -0.75 and -0.5, back into the handle's
    // space; the line through them is the cursor's ray.
    Math::Matrix inverse = view;
    inverse.Invert();
    const Math::Point r0 = ManipulatorHandle::Origin(transform, anchor);
    // The centre and two points 30 degrees apart on the ring never lie on one line, so they fix
    // its plane; r1 also gives the ring's radius.
    const Math::Point r1 = GetRingPoint(ring, r0, 30.0f, size);
    const Math::Point r2 = GetRingPoint(ring, r0, 60.0f, size);
    Math::Plane plane;
    plane.SetFromPoints(r0, r1, r2);
    const auto hit = [&](float x, float y) {
        return plane.IntersectLine(Math::Point(x, y, -0.75f).Transform(inverse),
                                   Math::Point(x, y, -0.5f).Transform(inverse));
    };
    const Math::Point h1 = hit(cursor.x, cursor.y);
    // A second ray 0.03 away in x and y measures how far a small cursor move carries in the plane,
    // which makes the tolerance follow the zoom. With radius 10 and the two hits 2 apart, the test
    // is 4 > |d² - 100|, so distances between about 9.8 and 10.2 hit.
    const Math::Point h2 = hit(cursor.x + 0.03f, cursor.y + 0.03f);
    // Squared distances on both sides, as the handles have always compared them.
    return h1.SquaredDistance(h2) > std::fabs(r0.SquaredDistance(h1) - r0.SquaredDistance(r1));
}

// ----------------------------------------------------------------------------------------------
int RotateManipulator::PickRing(const Math::Matrix& view, const Math::Point& cursor) const
{
    const Math::Point flat(cursor.x, cursor.y, 0.0f);
    for (int ring = ManipulatorHandle::AxisX; ring <= ManipulatorHandle::AxisZ; ++ring)
        if (HitsRing(ring, flat, view))
            return ring;
    return 0;
}

// ----------------------------------------------------------------------------------------------
void RotateManipulator::GetSectorSteps(float start, float end, std::vector<std::pair<float, float>>& steps)
{
    steps.clear();
    if (start == end)
        return;
    // Whole turns are taken off the end angle while the direction stays: 0 to 370 becomes 0 to 10,
    // and 0 to -400 becomes 0 to -40. Exactly 360 is kept and gives a full circle.
    while (std::fabs(start - end) > 360.0f)
        end += end > start ? -360.0f : 360.0f;
    const float direction = start > end ? -1.0f : 1.0f;
    for (float a = start; direction > 0.0f ? a < end : a > end; a += 10.0f * direction) {
        float step = 10.0f * direction;
        // The last step is shortened to stop at end: 0 to 25 gives 0-10, 10-20 and 20-25.
        if (direction > 0.0f ? a + step > end : a + step < end)
            step = end - a;
        steps.emplace_back(a, a + step);
    }
}

// ----------------------------------------------------------------------------------------------
void RotateManipulator::Paint(float start, float end, float alpha) const
{
    if (!visible)
        return;
    const Math::Point c = ManipulatorHandle::Origin(transform, anchor);
    // Queried and changed outside glBegin and glEnd, as OpenGL does not allow these calls between
    // the two.
    const bool depthTest = glIsEnabled(GL_DEPTH_TEST);
    const bool culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);

    glBegin(GL_TRIANGLES);
    if (sectorShown) {
        int sectorRing = 0;
        // The first enabled ring in the order Y, X, Z carries the sector; 0 remains when none is
        // enabled.
        for (int ring : DrawOrder)
            if (!sectorRing && IsRingEnabled(ring))
                sectorRing = ring;
        std::vector<std::pair<float, float>> steps;
        GetSectorSteps(start, end, steps);
        if (sectorRing) {
            ManipulatorHandle::SetAxisColor(static_cast<ManipulatorHandle::Axis>(sectorRing), 0.6f * alpha);
            for (const auto& step : steps) {
                OpenGL::Vertex(c);
                OpenGL::Vertex(GetRingPoint(sectorRing, c, step.first, 1.2f * size));
                OpenGL::Vertex(GetRingPoint(sectorRing, c, step.second, 1.2f * size));
            }
        }
    }
    glEnd();
    // Restored before the rings, so that the scene can hide parts of them when depth testing was
    // on, while the sector lies over everything drawn before.
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    if (culling)
        glEnable(GL_CULL_FACE);

    // The rings are drawn once: the old repeated drawing only made them look nearly opaque.
    const float radius = 1.2f * size * 0.8333333f;
    // The radius comes to size itself (1.2 x 0.8333333 = 1), the same circle HitsRing tests; the
    // sector reaches a fifth further out.
    glBegin(GL_LINES);
    for (int ring : DrawOrder) {
        if (!IsRingEnabled(ring))
            continue;
        ManipulatorHandle::SetAxisColor(static_cast<ManipulatorHandle::Axis>(ring), alpha);
        for (int t = 0; t < 360; t += 10) {
            OpenGL::Vertex(GetRingPoint(ring, c, static_cast<float>(t), radius));
            OpenGL::Vertex(GetRingPoint(ring, c, static_cast<float>(t + 10), radius));
        }
    }
    glEnd();
}

} // namespace Tovo::Geometry
