#pragma once
#include "tovo/math/Plane.h"
#include "tovo/math/Point.h"

namespace Tovo::Geometry {

/// Candidate ear (b, c, d) of a planar outline, as the ear-clipping fillers test it.
class EarTriangle
{
public:
    /// The triangle b, c, d of an outline in the plane with the given unit normal.
    EarTriangle(const Math::Point& b, const Math::Point& c, const Math::Point& d, const Math::Vector& normal);

    /// True when the triangle turns with the outline's normal (convex corner at c).
    bool TurnsWithNormal() const;
    /// True when some corner's |cosine| (between its two unit edge vectors) exceeds cosLimit.
    bool HasSliverCorner(float cosLimit) const;
    /// True when p is inside the triangle or on its border (in front of its three edge planes).
    bool Contains(const Math::Point& p) const;

private:
    Math::Point m_B;
    Math::Point m_C;
    Math::Point m_D;
    Math::Vector m_Normal;
    Math::Plane m_Edges[3];
};

} // namespace Tovo::Geometry
