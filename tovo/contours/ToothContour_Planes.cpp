// The plane that separates a clipped crown from its right neighbour's.

#include "tovo/contours/ToothContour.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/Vertex.h"

#include <cmath>

namespace Tovo::Contours {

namespace {

using Math::VectorD;

// Whether every edge of the chain joins two vertices of the mesh.
bool EdgesFit(const std::vector<Math::MeshEdge>& edges, const Geometry::GeometryObject& mesh)
{
    for (const Math::MeshEdge& edge : edges)
        if (edge.firstVertex < 0 || edge.secondVertex < 0 || edge.firstVertex >= mesh.GetVertexCount() ||
            edge.secondVertex >= mesh.GetVertexCount())
            return false;
    return true;
}

VectorD VertexOf(const Geometry::GeometryObject& mesh, int vertex)
{
    return VectorD(mesh.GetVertices()[vertex].position);
}

// The tip of the crown along the chain's first vertices: the lowest for an upper crown, the
// highest for a lower one; the earlier edge on a tie.
VectorD CrownTip(const std::vector<Math::MeshEdge>& edges, const Geometry::GeometryObject& mesh)
{
    const bool upper = Geometry::GeometryObjectTypes::IsMaxillaId(mesh.GetObjectId());
    VectorD tip = VertexOf(mesh, edges.front().firstVertex);
    for (const Math::MeshEdge& edge : edges) {
        const VectorD p = VertexOf(mesh, edge.firstVertex);
        if (upper ? p.z < tip.z : p.z > tip.z)
            tip = p;
    }
    return tip;
}

// The mean of the crown's vertices.
VectorD CrownCentre(const Geometry::GeometryObject& mesh)
{
    VectorD sum;
    for (int v = 0; v < mesh.GetVertexCount(); ++v)
        sum += VertexOf(mesh, v);
    return sum.Scale(1.0 / mesh.GetVertexCount());
}

// A plane between two crowns leans from the line between their centres by no more than this
// (the cosine of 45 degrees).
const double StandsBetween = std::sqrt(0.5);

// The plane through a, m and b when it stands between the crowns. On a level border the tip m
// lies on or near the line through a and b: the three points then span no plane, or one that
// lies along the line between the centres. The plane then holds the line through a and b and
// faces the neighbour's centre as squarely as that line lets it; when no plane through that line
// stands between the crowns (the line runs toward the neighbour), it is the plane through the
// three points' mean square to the line between the centres.
Math::PlaneD SeparationPlane(const VectorD& a, const VectorD& m, const VectorD& b, const VectorD& ownCentre,
                             const VectorD& neighbourCentre)
{
    VectorD toNeighbour = neighbourCentre - ownCentre;
    Math::PlaneD plane;
    plane.SetFromPoints(a, m, b);
    // Crowns about one centre give no direction to stand across.
    if (!(toNeighbour.Length() > 0.0))
        return plane;
    toNeighbour.Normalize();
    if (std::fabs(plane.normal.Dot(toNeighbour)) >= StandsBetween)
        return plane;
    VectorD along = b - a;
    along.Normalize();
    // The unit normal of a plane through the line leans from toNeighbour by at least the angle
    // whose cosine is the length of this.
    const VectorD across = toNeighbour - along.Scale(toNeighbour.Dot(along));
    if (across.Length() >= StandsBetween)
        plane.SetFromPointAndNormal(a, across);
    else
        plane.SetFromPointAndNormal((a + m + b).Scale(1.0 / 3.0), toNeighbour);
    return plane;
}

} // namespace

void ToothContour::CreateNeighbourPlane(const Geometry::GeometryObject* neighbourCrown,
                                        const Geometry::GeometryObject* ownCrown, bool keepPoints)
{
    if (m_RightNeighbour < 0 || !m_Owner || !neighbourCrown || !ownCrown || !neighbourCrown->GetVertices() ||
        !ownCrown->GetVertices())
        return;
    ToothContour* neighbour = m_Owner->GetToothContour(m_RightNeighbour);
    if (!neighbour || m_RightContactEdges.empty() || neighbour->m_LeftContactEdges.empty())
        return;
    const std::vector<Math::MeshEdge>& own = m_RightContactEdges;
    const std::vector<Math::MeshEdge>& other = neighbour->m_LeftContactEdges;
    if (!EdgesFit(own, *ownCrown) || !EdgesFit(other, *neighbourCrown))
        return;

    const VectorD a = (VertexOf(*ownCrown, own.front().firstVertex) +
                       VertexOf(*neighbourCrown, other.back().secondVertex)).Scale(0.5);
    const VectorD m = (CrownTip(own, *ownCrown) + CrownTip(other, *neighbourCrown)).Scale(0.5);
    const VectorD b = (VertexOf(*ownCrown, own.back().secondVertex) +
                       VertexOf(*neighbourCrown, other.front().firstVertex)).Scale(0.5);
    const Math::PlaneD plane = SeparationPlane(a, m, b, CrownCentre(*ownCrown), CrownCentre(*neighbourCrown));
    m_RightPlane = plane;
    neighbour->m_LeftPlane = plane;
    if (keepPoints)
        m_PlanePoints.insert(m_PlanePoints.end(), {a, m, b});
}

} // namespace Tovo::Contours
