// Small operations on the working copy of a jaw mesh that the contour engine's steps share.
#include "tovo/contours/ToothContour.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Tovo::Contours {

namespace {

// Side tolerance of the wall tests.
constexpr double WallSideTolerance = 2.220446049250313e-16;
// How far a point must lie behind the shifted plane to count as below it.
constexpr double ShiftedPlaneMargin = 0.05;
// A wall crossing this close to either end of an edge lies on the neighbouring edge's wall.
constexpr double StripEndMargin = 1e-9;

const Math::VectorD& WallPosition(const std::vector<Geometry::WorkVertex>& vertices, int v)
{
    return vertices[static_cast<size_t>(v)].position;
}

// The wall standing on the edge along its edge plane's normal.
Math::PlaneD EdgeWall(const std::vector<Geometry::WorkVertex>& vertices, const Math::MeshEdge& edge,
                      const Math::PlaneD& edgePlane)
{
    // Front and back follow from the order of these points, so swapping the edge's two vertices
    // swaps the sides in the tests below.
    const Math::VectorD& first = WallPosition(vertices, edge.firstVertex);
    Math::PlaneD wall;
    wall.SetFromPoints(first, WallPosition(vertices, edge.secondVertex), first + edgePlane.normal);
    return wall;
}

} // namespace

void ToothContour::AddWorkFace(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                               int c0, int c1, int c2, bool computeNormal)
{
    Geometry::WorkFace face;
    face.corners[0] = c0;
    face.corners[1] = c1;
    face.corners[2] = c2;
    // Because of this flag, computing the face normal also adds to the normals of the three corner
    // vertices.
    face.flags = Geometry::Face::SmoothFlag;
    faces.push_back(face);
    if (computeNormal)
        ComputeWorkFaceNormal(faces, vertices, static_cast<int>(faces.size()) - 1);
}

void ToothContour::ComputeWorkFaceNormal(std::vector<Geometry::WorkFace>& faces,
                                         std::vector<Geometry::WorkVertex>& vertices, int face)
{
    Geometry::WorkFace& f = faces[static_cast<size_t>(face)];
    const Math::VectorD& p0 = vertices[static_cast<size_t>(f.corners[0])].position;
    const Math::VectorD& p1 = vertices[static_cast<size_t>(f.corners[1])].position;
    const Math::VectorD& p2 = vertices[static_cast<size_t>(f.corners[2])].position;
    // The corner order sets the direction: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). The length is
    // twice the face's area, here 1 for an area of 0.5.
    const Math::VectorD n = (p2 - p1).Cross(p0 - p1);
    Math::Vector normal(Math::Point(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)));
    if (f.flags & Geometry::Face::SmoothFlag) {
        for (int corner : f.corners) {
            Math::VectorD& vertexNormal = vertices[static_cast<size_t>(corner)].normal;
            // Added before normal is scaled to unit length, so larger faces weigh more. Calling
            // this twice for one face counts it twice in its vertices.
            vertexNormal += Math::VectorD(normal);
            vertexNormal.Normalize();
        }
    }
    normal.Normalize();
    f.normal = normal;
}

// Spreads label from vertex over the connected edges whose data is 0, the mark for unlabelled;
// edges already labelled stop it. label must not be 0, or the same edges would be queued without
// end.
void ToothContour::LabelEdgeComponent(std::vector<Math::MeshEdge>& edges, int vertex, int label)
{
    std::unordered_multimap<int, size_t> byVertex;
    for (size_t e = 0; e < edges.size(); ++e) {
        byVertex.emplace(edges[e].firstVertex, e);
        byVertex.emplace(edges[e].secondVertex, e);
    }
    std::vector<int> pending(1, vertex);
    while (!pending.empty()) {
        const int current = pending.back();
        pending.pop_back();
        const auto range = byVertex.equal_range(current);
        for (auto it = range.first; it != range.second; ++it) {
            Math::MeshEdge& edge = edges[it->second];
            if (edge.data != 0)
                continue;
            // Labelled before the far end is queued, so each edge is followed once and closed
            // loops end too.
            edge.data = label;
            pending.push_back(edge.firstVertex == current ? edge.secondVertex : edge.firstVertex);
        }
    }
}

bool ToothContour::IsBelowShiftedPlane(const Math::VectorD& point, const Math::PlaneD& plane,
                                       const Math::VectorD& reference)
{
    Math::PlaneD shifted;
    // The plane moves back by the length of its normal. For z = 0 with normal (0,0,1) it becomes z
    // = -1: a point at z = -1.06 counts as below, one at -1.04 does not.
    shifted.SetFromPointAndNormal(plane.ProjectPoint(reference) - plane.normal, plane.normal);
    return !shifted.IsInFront(point, WallSideTolerance) && shifted.Distance(point) > ShiftedPlaneMargin;
}

bool ToothContour::IsInFrontOfEdgeWall(const std::vector<Geometry::WorkVertex>& vertices, const Math::MeshEdge& edge,
                                       const Math::PlaneD& edgePlane, const Math::VectorD& point)
{
    return EdgeWall(vertices, edge, edgePlane).IsInFront(point, WallSideTolerance);
}

bool ToothContour::IsBehindPointWall(const std::vector<Geometry::WorkVertex>& vertices, const Math::VectorD& q,
                                     const Math::VectorD& p, const Math::MeshEdge& edge,
                                     const Math::PlaneD& edgePlane)
{
    const Math::VectorD& first = WallPosition(vertices, edge.firstVertex);
    Math::PlaneD wall;
    // This wall runs from the edge's first vertex to q, not along the edge; the second vertex
    // plays no part.
    wall.SetFromPoints(first, q, first + edgePlane.normal);
    return !wall.IsInFront(p, WallSideTolerance);
}

// Tells whether the segment from q to r passes through the wall of an edge other than chain[n].
// chain, edgePlanes and directions are read with the same index, so their entries must correspond.
// If n equals the chain's size, no edge is left out.
bool ToothContour::SegmentCrossesEdgeWalls(const std::vector<Geometry::WorkVertex>& vertices,
                                           const std::vector<Math::MeshEdge>& chain,
                                           const std::vector<Math::PlaneD>& edgePlanes,
                                           const std::vector<Math::VectorD>& directions, const Math::VectorD& q,
                                           const Math::VectorD& r, size_t n)
{
    auto crosses = [&](size_t i) {
        const Math::PlaneD wall = EdgeWall(vertices, chain[i], edgePlanes[i]);
        // Ends on opposite sides also mean that the line does meet the wall, which IntersectLine
        // below relies on.
        if (wall.IsInFront(q, WallSideTolerance) == wall.IsInFront(r, WallSideTolerance))
            return false;
        const Math::VectorD x = wall.IntersectLine(q, r);
        // The strip of the edge: between the planes across it at its two ends.
        const Math::VectorD& first = WallPosition(vertices, chain[i].firstVertex);
        Math::PlaneD across;
        across.SetFromPoints(first, first + directions[i], first + edgePlanes[i].normal);
        // With directions[i] pointing across the edge, this distance runs along it: 0 at the first
        // vertex, end at the second.
        const double along = across.SignedDistance(x);
        const double end = across.SignedDistance(WallPosition(vertices, chain[i].secondVertex));
        // end may have either sign, so min and max put the limits in order: with end = -2 the
        // crossing must lie between -2 and 0, less the margin at both ends.
        return along > std::min(0.0, end) + StripEndMargin && along < std::max(0.0, end) - StripEndMargin;
    };
    for (size_t i = n + 1; i < chain.size(); ++i) {
        if (crosses(i))
            return true;
    }
    for (size_t i = std::min(n, chain.size()); i-- > 0;) {
        if (crosses(i))
            return true;
    }
    return false;
}

} // namespace Tovo::Contours
