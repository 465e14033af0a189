#pragma once
#include "tovo/math/PlaneFrontTest.h"

namespace Tovo::Geometry {

/// A triangle with its plane and the three planes that stand on its edges, perpendicular to
/// it: the building blocks of the face-against-face test of mesh collisions. Built once per
/// face and then tested against many faces.
class TrianglePlanes
{
public:
    /// How the edges of another triangle meet this triangle.
    enum class EdgeCrossing {
        /// All three corners of the other triangle lie on one side of this triangle's plane.
        OneSide,
        /// An edge of the other triangle crosses the plane within this triangle.
        Inside,
        /// The other triangle straddles the plane but none of its edges crosses within this
        /// triangle.
        Outside,
    };

    /// Planes of the triangle p0, p1, p2 (its plane through the corners, edge plane k through
    /// corner k, corner k + 1 and corner k + 1 moved by the plane's unit normal).
    TrianglePlanes(const Math::Point& p0, const Math::Point& p1, const Math::Point& p2);

    /// The side test of this triangle's plane that TestEdges uses (in front within
    /// DBL_EPSILON). A triangle whose three corners lie on one side does not cross this one.
    const Math::PlaneFrontTest& GetPlaneTest() const { return m_Plane; }
    /// Where the edges q0-q1, q1-q2, q2-q0 of another triangle meet this one.
    EdgeCrossing TestEdges(const Math::Point q[3]) const;
    /// True when the triangle q and this one cross: an edge of q crosses this triangle, or
    /// (unless q lies wholly on one side of this plane) an edge of this triangle crosses q.
    bool Crosses(const Math::Point q[3]) const;

private:
    bool ContainsPlanePoint(const Math::Point& p) const;

    Math::Point m_Corners[3];
    Math::PlaneFrontTest m_Plane;
    // Most faces tested against a triangle lie wholly on one side of its plane, so the edge
    // planes are built on first need.
    mutable bool m_EdgePlanesBuilt = false;
    mutable Math::PlaneFrontTest m_EdgePlanes[3];
};

} // namespace Tovo::Geometry
