/*
 * Decides whether two triangles cross by testing the edges of one against the plane and the three
 * edge planes of the other, then swapping the roles if needed. The edge planes are built by the
 * first containment test and reused by later ones.
 */
#include "tovo/geometry/TrianglePlanes.h"

namespace Tovo::Geometry {

TrianglePlanes::TrianglePlanes(const Math::Point& p0, const Math::Point& p1, const Math::Point& p2)
    : m_Corners{p0, p1, p2}
{
    Math::Plane plane;
    plane.SetFromPoints(p0, p1, p2);
    m_Plane = Math::PlaneFrontTest(plane);
}

bool TrianglePlanes::ContainsPlanePoint(const Math::Point& p) const
{
    if (!m_EdgePlanesBuilt) {
        const Math::Vector normal(m_Plane.GetPlane().normal);
        for (int k = 0; k < 3; ++k) {
            const Math::Point& from = m_Corners[k];
            const Math::Point& to = m_Corners[(k + 1) % 3];
            Math::Plane edgePlane;
            edgePlane.SetFromPoints(from, to, to + normal);
            m_EdgePlanes[k] = Math::PlaneFrontTest(edgePlane);
        }
        m_EdgePlanesBuilt = true;
    }
    // A point counts as inside when all three edge planes give the same answer, whichever it is,
    // so the winding of the corners does not matter.
    const bool side = m_EdgePlanes[0].IsInFront(p);
    return m_EdgePlanes[1].IsInFront(p) == side && m_EdgePlanes[2].IsInFront(p) == side;
}

TrianglePlanes::EdgeCrossing TrianglePlanes::TestEdges(const Math::Point q[3]) const
{
    const bool sides[3] = {m_Plane.IsInFront(q[0]), m_Plane.IsInFront(q[1]), m_Plane.IsInFront(q[2])};
    if (sides[0] == sides[1] && sides[1] == sides[2])
        return EdgeCrossing::OneSide;
    // Only edges whose ends differ in side can meet the plane. With sides true, false, false, the
    // edges 0-1 and 2-0 are tested and 1-2 is skipped.
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        if (sides[k] == sides[next])
            continue;
        if (ContainsPlanePoint(m_Plane.GetPlane().IntersectLine(q[k], q[next])))
            return EdgeCrossing::Inside;
    }
    return EdgeCrossing::Outside;
}

bool TrianglePlanes::Crosses(const Math::Point q[3]) const
{
    switch (TestEdges(q)) {
    case EdgeCrossing::OneSide:
        return false;
    case EdgeCrossing::Inside:
        return true;
    case EdgeCrossing::Outside:
        break;
    }
    // Second role: a narrow face of this triangle may pierce q while no edge of q passes
    // through this triangle.
    return TrianglePlanes(q[0], q[1], q[2]).TestEdges(m_Corners) == EdgeCrossing::Inside;
}

} // namespace Tovo::Geometry
