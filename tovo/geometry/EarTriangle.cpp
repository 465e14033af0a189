/*
 * Answers the questions an ear-clipping filler asks before cutting off a corner: does it turn the
 * right way, is it too thin, and does another point lie in it. The constructor prepares the three
 * edge planes once, so that Contains can be repeated cheaply over many outline points.
 */
#include "tovo/geometry/EarTriangle.h"

#include <cfloat>
#include <cmath>

namespace Tovo::Geometry {

using Math::Plane;
using Math::Point;
using Math::Vector;

EarTriangle::EarTriangle(const Point& b, const Point& c, const Point& d, const Vector& normal)
    : m_B(b)
    , m_C(c)
    , m_D(d)
    , m_Normal(normal)
{
    // Each edge plane stands on one side of the triangle and faces its inside.
    m_Edges[0].SetFromPoints(b, c, c + (-normal));
    m_Edges[1].SetFromPoints(c, d, d + (-normal));
    m_Edges[2].SetFromPoints(d, b, b + (-normal));
}

bool EarTriangle::TurnsWithNormal() const
{
    Plane plane;
    plane.SetFromPoints(m_B, m_C, m_D);
    // A triangle turning against the outline gives a negative product; one whose normal is zero or
    // almost perpendicular fails the limit too.
    return Vector(plane.normal).Dot(m_Normal) > 0.01f;
}

bool EarTriangle::HasSliverCorner(float cosLimit) const
{
    auto cornerCosine = [](const Point& corner, const Point& first, const Point& second) {
        Vector u(first, corner);
        Vector v(second, corner);
        u.Normalize();
        v.Normalize();
        // The absolute value catches corners near 180 degrees as well as near 0: 5 and 175 degrees
        // both give about 0.996.
        return std::fabs(u.Dot(v));
    };
    return cornerCosine(m_C, m_B, m_D) > cosLimit || cornerCosine(m_D, m_C, m_B) > cosLimit
        || cornerCosine(m_B, m_D, m_C) > cosLimit;
}

bool EarTriangle::Contains(const Point& p) const
{
    return m_Edges[0].IsInFront(p, DBL_EPSILON) && m_Edges[1].IsInFront(p, DBL_EPSILON)
        && m_Edges[2].IsInFront(p, DBL_EPSILON);
}

} // namespace Tovo::Geometry
