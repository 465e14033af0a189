// The plane that separates a clipped crown from its right neighbour's.

#include "tovo/contours/ToothContour.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/Vertex.h"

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
    Math::PlaneD plane;
    plane.SetFromPoints(a, m, b);
    m_RightPlane = plane;
    neighbour->m_LeftPlane = plane;
    if (keepPoints)
        m_PlanePoints.insert(m_PlanePoints.end(), {a, m, b});
}

} // namespace Tovo::Contours
