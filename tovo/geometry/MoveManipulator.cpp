/*
 * Draws and picks three axis arrows that start at a common origin. Painting and picking both
 * rebuild that origin from the owner's matrix and anchor, so a moved owner needs no update call
 * here. Picking works on the arrows as projected into the view, while painting emits plain line
 * vertices into one batch.
 */
#include "tovo/geometry/MoveManipulator.h"

#include "tovo/geometry/ManipulatorHandle.h"
#include "tovo/math/Plane.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

#include <cmath>

namespace Tovo::Geometry {

namespace {

} // namespace

// ----------------------------------------------------------------------------------------------
bool MoveManipulator::HitsAxis(const Math::Vector& axis, const Math::Point& cursor, const Math::Matrix& view) const
{
    const Math::Point c = ManipulatorHandle::Origin(transform, anchor);
    Math::Point p0 = c.Transform(view);
    // The axis is added after the origin has been transformed, so the owner's matrix shifts the
    // arrow but does not turn it.
    Math::Point p1 = (c + axis * size).Transform(view);
    p0.z = 0.0f;
    p1.z = 0.0f;
    const float length = p0.Distance(p1);
    // An arrow seen end-on has no plane through it, so it is never hit.
    if (!(length > 0.0f))
        return false;
    Math::Plane plane;
    plane.SetFromPoints(p0, p1, p1 + Math::Vector(0.0f, 0.0f, 1.0f));
    if (!(plane.Distance(cursor) < 0.03))
        return false;
    // The plane test accepts the arrow's whole infinite line; these two distances cut it down to
    // the stretch between the ends.
    return cursor.Distance(p0) < length && cursor.Distance(p1) < length;
}

// ----------------------------------------------------------------------------------------------
int MoveManipulator::PickAxis(const Math::Matrix& view, const Math::Point& cursor) const
{
    // HitsAxis measures against end points whose z is 0, so a depth left in the cursor would
    // lengthen every distance and lose hits.
    const Math::Point flat(cursor.x, cursor.y, 0.0f);
    if (HitsAxis(axisX, flat, view))
        return ManipulatorHandle::AxisX;
    if (HitsAxis(axisY, flat, view))
        return ManipulatorHandle::AxisY;
    if (HitsAxis(axisZ, flat, view))
        return ManipulatorHandle::AxisZ;
    return 0;
}

// ----------------------------------------------------------------------------------------------
void MoveManipulator::Paint(float alpha) const
{
    if (!visible)
        return;
    const Math::Point c = ManipulatorHandle::Origin(transform, anchor);
    glBegin(GL_LINES);
    // Each side vector must not be parallel to its arrow, since the arrow head derives its second
    // cross direction from their cross product.
    const struct {
        ManipulatorHandle::Axis axis;
        const Math::Vector& direction;
        const Math::Vector& side;
    } arrows[] = {{ManipulatorHandle::AxisZ, axisZ, axisY},
                  {ManipulatorHandle::AxisX, axisX, axisZ},
                  {ManipulatorHandle::AxisY, axisY, axisZ}};
    for (const auto& arrow : arrows) {
        ManipulatorHandle::SetAxisColor(arrow.axis, alpha);
        const Math::Vector offset = arrow.direction * size;
        OpenGL::Vertex(c);
        OpenGL::Vertex(c + offset);
        PaintArrowHead(offset, arrow.side);
    }
    glEnd();
}

// ----------------------------------------------------------------------------------------------
void MoveManipulator::PaintArrowHead(const Math::Vector& offset, const Math::Vector& side) const
{
    const Math::Point c = ManipulatorHandle::Origin(transform, anchor);
    Math::Vector s = side;
    Math::Vector u = s.Cross(offset);
    Math::Vector d = offset;
    d.Normalize();
    // The tip lies 2 units beyond the shaft's end, outside the stretch HitsAxis tests.
    d *= 2.0f;
    s.Normalize();
    u.Normalize();
    const Math::Point tip = c + d;
    for (int step = 0; step < 10; ++step) {
        // Ten facets of 36 degrees close the circle of radius 0.5; each gives a base edge, a spoke
        // and a line to the tip.
        const float t = ManipulatorHandle::Radians(static_cast<float>(step * 36));
        const float next = ManipulatorHandle::Radians(static_cast<float>(step * 36 + 36));
        const Math::Point a = c + u * (0.5f * std::sin(t)) + s * (0.5f * std::cos(t));
        const Math::Point b = c + u * (0.5f * std::sin(next)) + s * (0.5f * std::cos(next));
        OpenGL::Vertex(b + offset);
        OpenGL::Vertex(a + offset);
        OpenGL::Vertex(c + offset);
        OpenGL::Vertex(a + offset);
        OpenGL::Vertex(b + offset);
        OpenGL::Vertex(tip + offset);
    }
}

} // namespace Tovo::Geometry
