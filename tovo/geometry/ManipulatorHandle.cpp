/*
 * Holds the origin, angle, colour and depth-pass helpers that the handles draw and pick with; none
 * of them keeps state of its own.
 */
#include "tovo/geometry/ManipulatorHandle.h"

#include <GL/gl.h>

namespace Tovo::Geometry {

Math::Point ManipulatorHandle::Origin(const Math::Matrix* transform, const Math::Point* anchor)
{
    const Math::Point point = anchor ? *anchor : Math::Point();
    return transform ? point.Transform(*transform) : point;
}

float ManipulatorHandle::Radians(float degrees)
{
    return degrees * 3.1415f / 180.0f;
}

void ManipulatorHandle::SetAxisColor(Axis axis, float alpha)
{
    switch (axis) {
    case AxisX:
        glColor4f(1.0f, 0.0f, 0.0f, alpha);
        break;
    case AxisY:
        glColor4f(0.0f, 0.0f, 1.0f, alpha);
        break;
    case AxisZ:
        glColor4f(1.0f, 1.0f, 0.0f, alpha);
        break;
    }
}

// A fragment cannot be both nearer and farther than one stored depth, so front and hidden parts
// stay apart.
void ManipulatorHandle::PaintFrontThenHidden(const std::function<void(float alpha)>& paint)
{
    glDepthFunc(GL_LESS);
    paint(1.0f);
    glDepthFunc(GL_GREATER);
    paint(0.5f);
}

} // namespace Tovo::Geometry
