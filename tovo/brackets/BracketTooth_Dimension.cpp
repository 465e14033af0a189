// The dimension of a bracket measurement drawn on the tooth: a square across its direction at
// each end.
#include "tovo/brackets/BracketTooth.h"

#include "tovo/brackets/BracketMeasurementPlanes.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

#include <cmath>

namespace Tovo::Brackets {

namespace {

using Math::Point;
using Math::Vector;

// Half the side of a dimension square (mm) and how far the filled square at the end point is
// moved towards the start point, so that it does not fight with its outline.
constexpr float HalfSide = 5.0f;
constexpr float FillShift = 0.005f;
// Measurement kinds.
enum Kind { A1 = 1, A2, B, C, D1, D2, E };

// The corners of the square around centre spanned by a and b, in outline order.
void Corners(const Point& centre, const Vector& a, const Vector& b, Point (&corners)[4])
{
    corners[0] = centre + a - b;
    corners[1] = centre + a + b;
    corners[2] = centre - a + b;
    corners[3] = centre - a - b;
}

} // namespace

void BracketTooth::GetDimensionEnds(int kind, Point& start, Point& end) const
{
    start = end = Point();
    const BracketMeasurementPlanes planes = GetMeasurementPlanes();
    const Point& e = planes.startEnd;
    const Vector acrossAxis(planes.acrossAxis.normal);
    switch (kind) {
    case A1:
        start = planes.slotCentre;
        end = e;
        break;
    case A2:
        start = m_BracketPoint;
        end = e;
        break;
    case B:
        start = planes.slotCentre;
        end = planes.slotCentre + Vector(planes.slotPlane.normal) * static_cast<float>(planes.slotPlane.Distance(e));
        break;
    case C:
        if (planes.axisCrosses) {
            start = e;
            end = e + acrossAxis * static_cast<float>(planes.acrossAxis.Distance(planes.axisCrossing));
        }
        break;
    case D1:
        start = e;
        end = e + acrossAxis * static_cast<float>(planes.acrossAxis.Distance(planes.ringCentre));
        break;
    case D2:
        start = e;
        end = e + acrossAxis * static_cast<float>(planes.acrossAxis.Distance(m_BracketPoint));
        break;
    case E: {
        // Upwards for the lower teeth, downwards for the upper ones.
        const float height = static_cast<float>(planes.horizontal.Distance(e));
        start = planes.slotCentre;
        end = planes.slotCentre + Vector(0.0f, 0.0f, m_BracketNumber < 16 ? -height : height);
        break;
    }
    default:
        break;
    }
}

void BracketTooth::DrawDimension(int kind) const
{
    Point start, end;
    GetDimensionEnds(kind, start, end);
    const Vector k = Math::Normalized(start - end);
    // The square's sides: along the part of the axis direction least in line with k that stands
    // across k, and along k × that axis.
    const Vector axes[3] = {Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), Vector(0.0f, 0.0f, 1.0f)};
    int least = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(axes[i].Dot(k)) < std::fabs(axes[least].Dot(k)))
            least = i;
    const Vector r = axes[least];
    const Vector a = Math::Normalized(r - k * r.Dot(k)) * -HalfSide;
    const Vector b = Math::Normalized(k.Cross(r)) * -HalfSide;
    Point squares[2][4];
    Corners(start, a, b, squares[0]);
    Corners(end, a, b, squares[1]);

    glDisable(GL_LIGHTING);
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    table.Color(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    for (const auto& square : squares)
        for (int i = 0; i < 4; ++i) {
            OpenGL::Vertex(square[i]);
            OpenGL::Vertex(square[(i + 1) % 4]);
        }
    glEnd();
    Point filled[2][4];
    Corners(start, a, b, filled[0]);
    Corners(end + k * FillShift, a, b, filled[1]);
    // Seen from both sides, each square one layer of half alpha.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_CULL_FACE);
    table.Color(0.0f, 1.0f, 1.0f, 0.5f);
    glBegin(GL_TRIANGLES);
    for (const auto& square : filled)
        for (const int i : {0, 1, 2, 0, 2, 3})
            OpenGL::Vertex(square[i]);
    glEnd();
    glPopAttrib();
}

} // namespace Tovo::Brackets
