// The open border of a clipped crown's working mesh: its longest loop, the concave corners of
// that loop filled, and rings of faces grown from it toward the root.
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshEdgeTable.h"
#include "tovo/contours/WorkMeshGrowth.h"
#include "tovo/contours/WorkMeshMeasures.h"
#include "tovo/geometry/GeometryObject.h"

#include <cmath>
#include <vector>

namespace Tovo::Contours {

namespace {

using Geometry::WorkFace;
using Geometry::WorkVertex;
using Math::MeshEdge;
using Math::PlaneD;
using Math::VectorD;
using WorkMeshGrowth::AddListedFace;

// Machine epsilon of double. Corner c has to lie farther than this behind the wall plane, so three
// corners in a straight line, at distance 0, make no notch.
constexpr double BorderSideTolerance = 2.220446049250313e-16;
// A notch whose new triangle would turn from the face beside it by more than this angle is
// closed by two triangles to a lifted apex instead.
const double FoldLimit = std::cos(0.9599027777777778);
constexpr double ApexLift = 0.2;
constexpr double ApexPull = 0.3;
// A notch gap longer than this is bridged by a row of new vertices.
constexpr double NotchSpacing = 0.5;
constexpr double LayerStep = 0.2;

// The face of edge a-b: the last pair of a's list whose vertex is b; -1 when there is none.
int FaceOfEdge(const WorkMeshEdgeTable& table, int a, int b)
{
    // The list holds pairs: a neighbour vertex, then the face on the edge to it. The walk
    // therefore goes in steps of two and stops before a lone last entry.
    const Geometry::VertexConnections& list = table[a];
    int face = -1;
    for (int i = 0; i + 1 < list.GetCount(); i += 2) {
        if (list[i] == b)
            face = list[i + 1];
    }
    return face;
}

// The area-weighted mean normal of the faces around vertex v.
VectorD AreaWeightedNormal(const std::vector<WorkFace>& faces, const std::vector<WorkVertex>& vertices,
                           const WorkMeshEdgeTable& table, int v)
{
    VectorD sum;
    for (int f : table.FacesAround(v))
        sum += VectorD(faces[static_cast<size_t>(f)].normal).Scale(WorkMeshMeasures::WorkFaceArea(faces, vertices, f));
    sum.Normalize();
    return sum;
}

} // namespace

// Searches a temporary mesh of the label 0 faces, so faces with another label count as absent. The
// chain is empty whenever the result is false. Callers read it as a closed loop in which each edge
// starts where the one before it ends.
bool ToothContour::FindLongestBorderLoop(std::vector<Geometry::WorkFace>& faces,
                                         std::vector<Geometry::WorkVertex>& vertices, std::vector<Math::MeshEdge>& chain,
                                         bool debug)
{
    chain.clear();
    // The border of the faces with label 0, found by the mesh object's own loop search.
    std::vector<const WorkFace*> kept;
    for (const WorkFace& face : faces) {
        if (face.label == 0)
            kept.push_back(&face);
    }
    Geometry::GeometryObject mesh(nullptr, false);
    if (kept.empty() || !mesh.CreateFaces(static_cast<unsigned>(kept.size())) ||
        !mesh.CreateVertices(static_cast<unsigned>(vertices.size())))
        return false;
    // The temporary mesh has as many vertices as the working one and keeps the corner indices, so
    // the chain it yields can index vertices directly.
    for (size_t f = 0; f < kept.size(); ++f)
        mesh.GetFaces()[f] = Geometry::Face(kept[f]->corners[0], kept[f]->corners[1], kept[f]->corners[2]);
    if (!mesh.GetLargestBorderLoop(chain)) {
        chain.clear();
        return false;
    }
    for (MeshEdge& edge : chain)
        edge.data = 0;
    if (debug) {
        for (const MeshEdge& edge : chain) {
            m_PlanePoints.push_back(WorkMeshGrowth::Position(vertices, edge.firstVertex));
            m_PlanePoints.push_back(WorkMeshGrowth::Position(vertices, edge.secondVertex));
        }
    }
    return true;
}

// Repairs one notch per pass, then searches the border again, because a repair changes both chain
// and table. A notch is a corner b between border edges a-b and b-c that is no wider than
// cosineLimit allows (0.5 means up to 60 degrees) and whose c lies behind the wall on a-b.
void ToothContour::CloseBorderNotches(std::vector<Geometry::WorkFace>& faces,
                                      std::vector<Geometry::WorkVertex>& vertices, std::vector<int>& faceList,
                                      float cosineLimit)
{
    std::vector<MeshEdge> chain;
    if (!FindLongestBorderLoop(faces, vertices, chain, false))
        return;
    // Every repair adds a face; a border that keeps offering notches is left after this many.
    const size_t maximumRepairs = 4 * chain.size() + 16;
    for (size_t repair = 0; repair < maximumRepairs; ++repair) {
        if (repair > 0 && !FindLongestBorderLoop(faces, vertices, chain, false))
            return;
        WorkMeshEdgeTable table;
        if (!table.Build(faces, vertices.size()))
            return;
        const size_t n = chain.size();
        bool repaired = false;
        for (size_t i = 0; i < n && !repaired; ++i) {
            const int a = chain[i].firstVertex;
            const int b = chain[i].secondVertex;
            const int c = chain[(i + 1) % n].secondVertex;
            // Copies: the repairs below add vertices, which may move the list.
            const VectorD pa = WorkMeshGrowth::Position(vertices, a);
            const VectorD pb = WorkMeshGrowth::Position(vertices, b);
            const VectorD pc = WorkMeshGrowth::Position(vertices, c);
            VectorD toA = pa - pb;
            VectorD toC = pc - pb;
            // Skips corners without a usable angle: a zero edge cannot be normalised, a break in
            // the chain leaves no common b, and a equal to c would give a triangle with two equal
            // corners.
            if (!(toA.Length() > 0.0) || !(toC.Length() > 0.0) || chain[(i + 1) % n].firstVertex != b || a == c)
                continue;
            toA.Normalize();
            toC.Normalize();
            if (toA.Dot(toC) < cosineLimit)
                continue;
            const int owner = FaceOfEdge(table, a, b);
            if (owner < 0)
                continue;
            const VectorD n0(faces[static_cast<size_t>(owner)].normal);
            // The wall stands on edge a-b along the normal of its face. The side on which c lies
            // tells a corner that bends in from one that bends out, which the angle alone cannot.
            PlaneD wall;
            wall.SetFromPoints(pa, pb, pa - n0);
            if (!(wall.SignedDistance(pc) < -BorderSideTolerance))
                continue;

            PlaneD across;
            across.SetFromPoints(pa, pb, pc);
            const double gap = (pc - pa).Length();
            // A triangle a, b, c that continues the face flat is taken to have the normal -n0,
            // which gives 1. A turn of 60 degrees gives 0.5, below the limit of about 0.574 (55
            // degrees), and leads to the apex.
            if ((-n0).Dot(across.normal) < FoldLimit) {
                const VectorD m = AreaWeightedNormal(faces, vertices, table, b);
                PlaneD lifted;
                lifted.SetFromPoints(pa, pb + m, pc);
                const VectorD p = pb + lifted.normal.Scale(ApexLift);
                const VectorD middle = (pa + pc).Scale(0.5);
                const int apex = WorkMeshGrowth::AddVertex(vertices, p + (middle - p).Scale(ApexPull));
                // The two triangles cover a-b and b-c, so the border now runs a, apex, c and
                // leaves b out.
                AddListedFace(faces, vertices, faceList, a, b, apex);
                AddListedFace(faces, vertices, faceList, b, c, apex);
            } else if (gap > NotchSpacing) {
                // k + 1 is greater than 2 x gap, so the pieces of a-c are shorter than 0.5. A gap
                // of 1.3 gives k = 2: two new vertices, pieces of 0.433 and three triangles in a
                // fan around b.
                const int k = static_cast<int>(2.0 * gap);
                const VectorD step = (pc - pa).Scale(1.0 / (k + 1));
                int previous = a;
                for (int s = 1; s <= k; ++s) {
                    const int added = WorkMeshGrowth::AddVertex(vertices, pa + step.Scale(s));
                    AddListedFace(faces, vertices, faceList, previous, b, added);
                    previous = added;
                }
                AddListedFace(faces, vertices, faceList, previous, b, c);
            } else {
                AddListedFace(faces, vertices, faceList, a, b, c);
            }
            repaired = true;
        }
        if (!repaired)
            return;
    }
}

// Grows rings of faces from the longest border loop, each ring joined to the one before. faceList
// also receives the faces that touch the border, even when layers is 0. A false result from a
// later layer leaves the earlier rings in the mesh.
bool ToothContour::GenerateAdditionalLayer(std::vector<Geometry::WorkFace>& faces,
                                           std::vector<Geometry::WorkVertex>& vertices, std::vector<int>& faceList,
                                           const Brackets::BracketTooth* tooth, int stride, int layers)
{
    if (!tooth)
        return false;
    const VectorD axis = -VectorD(tooth->GetConeAxisDirection());
    std::vector<MeshEdge> chain;
    if (!FindLongestBorderLoop(faces, vertices, chain, false) || chain.empty())
        return false;
    {
        WorkMeshEdgeTable table;
        if (!table.Build(faces, vertices.size()))
            return false;
        for (const MeshEdge& edge : chain) {
            table.AppendFaces(edge.firstVertex, faceList);
            table.AppendFaces(edge.secondVertex, faceList);
        }
    }
    VectorD unitAxis = axis;
    unitAxis.Normalize();
    for (int layer = 0; layer < layers; ++layer) {
        // stride thins out only the first ring: 10 border edges with stride 3 make groups starting
        // at 0, 3, 6 and 9, so the ring has 4 vertices. Later rings keep that number.
        const size_t s = static_cast<size_t>(layer == 0 ? std::max(stride, 1) : 1);
        std::vector<VectorD> directions;
        std::vector<PlaneD> planes;
        if (!BuildEdgePlanes(faces, vertices, chain, directions, planes, false))
            return false;
        std::vector<int> ring;
        std::vector<size_t> groupStarts;
        for (size_t g = 0; g < chain.size(); g += s) {
            const size_t end = std::min(g + s, chain.size());
            VectorD centre = WorkMeshGrowth::Position(vertices, chain[g].firstVertex);
            for (size_t e = g; e < end; ++e)
                centre += WorkMeshGrowth::Position(vertices, chain[e].secondVertex);
            centre = centre.Scale(1.0 / static_cast<double>(end - g + 1));
            // The weight of the axis grows with the layer, 1/3, 2/3, 1 and so on, so later rings
            // turn more toward the axis. Normalising keeps the step at LayerStep whatever the mix.
            VectorD d = unitAxis.Scale((layer + 1) / 3.0) - directions[g];
            d.Normalize();
            ring.push_back(WorkMeshGrowth::AddVertex(vertices, centre + d.Scale(LayerStep)));
            groupStarts.push_back(g);
        }
        for (size_t r = 0; r < ring.size(); ++r) {
            const size_t g = groupStarts[r];
            const size_t end = std::min(g + s, chain.size());
            // The edges of a group fan out to its one ring vertex; the triangle after them fills
            // the wedge to the next ring vertex. 10 edges and 4 ring vertices give 14 faces. The
            // wrap on r needs a closed chain.
            for (size_t e = g; e < end; ++e)
                AddListedFace(faces, vertices, faceList, chain[e].secondVertex, ring[r], chain[e].firstVertex);
            AddListedFace(faces, vertices, faceList, ring[(r + 1) % ring.size()], ring[r], chain[end - 1].secondVertex);
        }
        chain.clear();
        for (size_t r = 0; r < ring.size(); ++r)
            chain.emplace_back(ring[r], ring[(r + 1) % ring.size()]);
    }
    return true;
}

// Gives each chain edge a plane at its first vertex, facing along the smoothed surface normal, and
// a direction square to both that normal and the local run of the chain. The chain is treated as
// open: its two ends are not smoothed together.
bool ToothContour::BuildEdgePlanes(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                   const std::vector<Math::MeshEdge>& chain, std::vector<Math::VectorD>& directions,
                                   std::vector<Math::PlaneD>& planes, bool keepPoints)
{
    const size_t m = chain.size();
    // The last edge looks back at i - 1 below, which would wrap around for a single edge.
    if (m < 2)
        return false;
    WorkMeshEdgeTable table;
    if (!table.Build(faces, vertices.size()))
        return false;
    directions.assign(m, VectorD());
    planes.assign(m, PlaneD());
    std::vector<VectorD> normals(m);
    for (size_t k = 0; k < m; ++k) {
        std::vector<int> around;
        table.AppendFaces(chain[k].firstVertex, around);
        table.AppendFaces(chain[k].secondVertex, around);
        // Faces on the edge itself touch both of its ends and would otherwise be weighted twice.
        WorkMeshEdgeTable::SortUnique(around);
        if (around.empty())
            return false;
        VectorD sum;
        for (int f : around) {
            const int32_t* c = faces[static_cast<size_t>(f)].corners;
            PlaneD facePlane;
            facePlane.SetFromPoints(WorkMeshGrowth::Position(vertices, c[0]), WorkMeshGrowth::Position(vertices, c[1]), WorkMeshGrowth::Position(vertices, c[2]));
            sum += facePlane.normal.Scale(WorkMeshMeasures::WorkFaceArea(faces, vertices, f));
        }
        sum.Normalize();
        normals[k] = sum;
    }
    for (size_t i = 0; i < m; ++i) {
        // Works in place: normals[i - 1] is already smoothed while normals[i + 1] is still raw, so
        // the result depends on the loop order.
        VectorD normal = normals[i] + (i > 0 ? normals[i - 1] : VectorD()) + (i + 1 < m ? normals[i + 1] : VectorD());
        normal.Normalize();
        normals[i] = normal;
        planes[i].SetFromPointAndNormal(WorkMeshGrowth::Position(vertices, chain[i].firstVertex), normal);
        // An inner edge uses the chord from its start to the end of the next edge, the last edge
        // the chord from the start of the edge before it, the first edge only itself. With 5
        // edges, i = 2 spans edges 2 and 3, and i = 4 spans 3 and 4.
        const size_t from = i + 1 == m ? i - 1 : i;
        const size_t to = i == 0 || i + 1 == m ? i : i + 1;
        const VectorD& a = WorkMeshGrowth::Position(vertices, chain[from].firstVertex);
        const VectorD& b = WorkMeshGrowth::Position(vertices, chain[to].secondVertex);
        PlaneD across;
        across.SetFromPoints(a, b, a + normal);
        directions[i] = across.normal;
        if (keepPoints) {
            const VectorD& first = WorkMeshGrowth::Position(vertices, chain[i].firstVertex);
            m_PlanePoints.push_back(first);
            m_PlanePoints.push_back(first - directions[i]);
        }
    }
    return true;
}

} // namespace Tovo::Contours
