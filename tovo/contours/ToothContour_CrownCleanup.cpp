// Cleaning the ragged border of a clipped crown before its sides are closed and its root cone is
// joined: short border edges collapsed, folds and spikes near the border removed, the faces at
// the contacts collected and smoothed.
#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshConnections.h"
#include "tovo/contours/WorkMeshEdgeTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovo::Contours {

namespace {

using Geometry::WorkFace;
using Geometry::WorkVertex;
using Math::MeshEdge;
using Math::PlaneD;
using Math::VectorD;

// Faces this close to the border (along edges) are checked for folds.
constexpr double BorderBand = 0.5;
// Starting distance of a vertex the border walk has not reached; it must stay above BorderBand so
// that such a vertex is passed over.
constexpr double FarFromBorder = 100.0;
// The cosine of ten degrees, about 0.985. A dot product of unit normals below it means they differ
// by more than that angle.
const double NormalDeviationLimit = std::cos(0.17453292519943295);
constexpr double DegenerateNormalSum = 1e-5;

// Hands out a reference because CollapseShortBorderEdges also moves the vertex through it.
VectorD& CrownPosition(std::vector<WorkVertex>& vertices, int v)
{
    return vertices[static_cast<size_t>(v)].position;
}

// Whether moving corner a or b of a listed face to m would fold the face over its opposite edge.
bool CollapseFolds(const std::vector<WorkFace>& faces, std::vector<WorkVertex>& vertices, const std::vector<int>& around,
                   int a, int b, const VectorD& m)
{
    for (int f : around) {
        const WorkFace& face = faces[static_cast<size_t>(f)];
        for (int k = 0; k < 3; ++k) {
            const int c = face.corners[k];
            if (c != a && c != b)
                continue;
            const VectorD& next = CrownPosition(vertices, face.corners[(k + 1) % 3]);
            const VectorD& after = CrownPosition(vertices, face.corners[(k + 2) % 3]);
            // The wall stands on the edge opposite the corner and contains the face's normal. A
            // corner that changes sides of it turns the face over, so the old place and m must
            // give the same sign; a value of exactly zero counts as the positive side.
            PlaneD wall;
            wall.SetFromPoints(next + VectorD(face.normal), next, after);
            if ((wall.Evaluate(CrownPosition(vertices, c)) < 0.0) != (wall.Evaluate(m) < 0.0))
                return true;
        }
    }
    return false;
}

// The sum of the reversed normals of the faces, normalised.
VectorD OutwardNormal(const std::vector<WorkFace>& faces, const std::vector<int>& around)
{
    VectorD sum;
    for (int f : around)
        sum -= VectorD(faces[static_cast<size_t>(f)].normal);
    // The sum goes back at its raw length and callers normalise it, since ToothShapeValidation
    // first reads from that length whether the normals cancel out.
    return sum;
}

} // namespace

// Merges the two ends of each border edge shorter than limit into their midpoint, keeping vertex a
// and dropping b from the faces. Passes repeat until one changes nothing. Vertex b stays in the
// list unused, so vertex indices held elsewhere keep their meaning, while face indices do not
// survive the removal at the end.
void ToothContour::CollapseShortBorderEdges(std::vector<Geometry::WorkFace>& faces,
                                            std::vector<Geometry::WorkVertex>& vertices, float limit)
{
    std::vector<MeshEdge> chain;
    if (!FindLongestBorderLoop(faces, vertices, chain, false) || chain.empty())
        return;
    // split serves as the removal mark here, so marks left by an earlier step would hide faces
    // from the search below.
    for (WorkFace& face : faces)
        face.split = false;
    bool changed = true;
    while (changed && !chain.empty()) {
        changed = false;
        // The table shows the corners as they were when the pass began. An edge whose renamed end
        // it does not list finds no face, is left alone and gets its turn in the next pass with a
        // new table.
        WorkMeshEdgeTable table;
        if (!table.Build(faces, vertices.size()))
            break;
        for (size_t i = 0; i < chain.size();) {
            const int a = chain[i].firstVertex;
            const int b = chain[i].secondVertex;
            // An edge whose ends are already one vertex has length zero and would pass the length
            // test, hence the second condition.
            if (!((CrownPosition(vertices, a) - CrownPosition(vertices, b)).Length() < limit) || a == b) {
                ++i;
                continue;
            }
            int edgeFace = -1;
            std::vector<int> around;
            // Each list holds pairs of a neighbouring vertex and the face they share. The pair
            // that names the other end gives the edge's own face; the rest are the faces that will
            // be stretched.
            for (const auto& [from, to] : {std::pair<int, int>(a, b), std::pair<int, int>(b, a)}) {
                const Geometry::VertexConnections& list = table[from];
                for (int p = 0; p + 1 < list.GetCount(); p += 2) {
                    const int f = list[p + 1];
                    if (faces[static_cast<size_t>(f)].split)
                        continue;
                    if (list[p] == to)
                        edgeFace = f;
                    else
                        around.push_back(f);
                }
            }
            WorkMeshEdgeTable::SortUnique(around);
            // The edge's own face also comes in through its pair with the third corner. It
            // vanishes in the collapse, so it must not take part in the fold check.
            around.erase(std::remove(around.begin(), around.end(), edgeFace), around.end());
            const VectorD m = (CrownPosition(vertices, a) + CrownPosition(vertices, b)).Scale(0.5);
            if (edgeFace < 0 || CollapseFolds(faces, vertices, around, a, b, m)) {
                ++i;
                continue;
            }
            // Only marked, not erased, because the table refers to faces by index until the pass
            // is over.
            faces[static_cast<size_t>(edgeFace)].split = true;
            for (int f : around) {
                for (int32_t& corner : faces[static_cast<size_t>(f)].corners) {
                    if (corner == b)
                        corner = a;
                }
            }
            CrownPosition(vertices, a) = m;
            const size_t n = chain.size();
            // The edges on both sides are joined at a before this one is erased. The index then
            // stays put, since the next edge has moved into its slot.
            chain[(i + n - 1) % n].secondVertex = a;
            chain[(i + 1) % n].firstVertex = a;
            // Later fold checks read the stored normals, so they must follow the moved corners at
            // once.
            for (int f : around)
                ComputeWorkFaceNormal(faces, vertices, f);
            chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
    }
    WorkMeshConnections::RemoveSkippedFaces(faces);
}

// Measures how far vertices lie from the border, then strips faces where the surface near it bends
// sharply, until a pass finds none. False means there was no border loop or edge table to begin
// with; later failures only end the stripping, and true does not tell whether faces were removed.
bool ToothContour::ToothShapeValidation(std::vector<Geometry::WorkFace>& faces,
                                        std::vector<Geometry::WorkVertex>& vertices)
{
    std::vector<MeshEdge> chain;
    if (!FindLongestBorderLoop(faces, vertices, chain, false) || chain.empty())
        return false;
    std::vector<double> distance(vertices.size(), FarFromBorder);
    {
        WorkMeshEdgeTable table;
        if (!table.Build(faces, vertices.size()))
            return false;
        for (WorkVertex& vertex : vertices)
            vertex.link = 0;
        for (const MeshEdge& edge : chain)
            distance[static_cast<size_t>(edge.firstVertex)] = 0.0;
        // Passes v's distance on to its neighbours and closes v, whose value is then final. Border
        // vertices go first and without a bound; the others go in index order and only below
        // BorderBand. With edges of 0.3, 0.15 and 0.1 leading inward the values are 0.3 and 0.45,
        // while 0.55 is refused and that vertex stays at FarFromBorder.
        auto relax = [&](int v, bool bounded) {
            const Geometry::VertexConnections& list = table[v];
            for (int p = 0; p + 1 < list.GetCount(); p += 2) {
                const int u = list[p];
                if (vertices[static_cast<size_t>(u)].link != 0)
                    continue;
                const double through =
                    (CrownPosition(vertices, v) - CrownPosition(vertices, u)).Length() + distance[static_cast<size_t>(v)];
                if (through < distance[static_cast<size_t>(u)] && (!bounded || through < BorderBand))
                    distance[static_cast<size_t>(u)] = through;
            }
            vertices[static_cast<size_t>(v)].link = 1;
        };
        for (const MeshEdge& edge : chain)
            relax(edge.firstVertex, false);
        for (size_t v = 0; v < vertices.size(); ++v) {
            if (vertices[v].link == 0)
                relax(static_cast<int>(v), true);
        }
    }

    bool changed = true;
    while (changed) {
        changed = false;
        // Removing faces moves the border, so loop and table are found anew. The distances are
        // not: they still refer to the first border, which keeps the stripping from eating its way
        // inward beyond the band. Each repeat follows a removal, so the loop ends.
        if (!FindLongestBorderLoop(faces, vertices, chain, false))
            break;
        WorkMeshEdgeTable table;
        if (!table.Build(faces, vertices.size()))
            break;
        for (WorkFace& face : faces)
            face.split = false;
        for (const MeshEdge& edge : chain) {
            const int a = edge.firstVertex;
            const int b = edge.secondVertex;
            if (static_cast<size_t>(std::max(a, b)) >= distance.size() ||
                distance[static_cast<size_t>(a)] > BorderBand || distance[static_cast<size_t>(b)] > BorderBand)
                continue;
            const std::vector<int> aroundA = table.FacesAround(a);
            VectorD na = OutwardNormal(faces, aroundA);
            if (na.Length() < DegenerateNormalSum)
                continue;
            na.Normalize();
            std::vector<int> ring;
            for (int p = 0; p + 1 < table[a].GetCount(); p += 2)
                ring.push_back(table[a][p]);
            WorkMeshEdgeTable::SortUnique(ring);
            // Neighbours of neighbours bring in a itself and the second ring, so the reference
            // normal averages a wider patch than the faces at a.
            std::vector<int> wider = ring;
            for (int r : ring) {
                for (int p = 0; p + 1 < table[r].GetCount(); p += 2)
                    wider.push_back(table[r][p]);
            }
            WorkMeshEdgeTable::SortUnique(wider);
            std::vector<int> ringFaces;
            for (int r : wider)
                table.AppendFaces(r, ringFaces);
            WorkMeshEdgeTable::SortUnique(ringFaces);
            VectorD nr = OutwardNormal(faces, ringFaces);
            nr.Normalize();
            // A bend of 8 degrees gives 0.990 and stays; one of 12 degrees gives 0.978, and the
            // faces at both ends of the edge go. They are only marked until the pass ends, so the
            // table stays valid for the remaining edges.
            if (na.Dot(nr) < NormalDeviationLimit) {
                for (int f : aroundA)
                    faces[static_cast<size_t>(f)].split = true;
                for (int f : table.FacesAround(b))
                    faces[static_cast<size_t>(f)].split = true;
                changed = true;
            }
        }
        WorkMeshConnections::RemoveSkippedFaces(faces);
    }

    // A vertex left on one face only (two pairs both ways) loses that face.
    WorkMeshEdgeTable table;
    if (table.Build(faces, vertices.size())) {
        for (size_t v = 0; v < vertices.size(); ++v) {
            const Geometry::VertexConnections& list = table[static_cast<int>(v)];
            if (list.GetCount() == 4)
                faces[static_cast<size_t>(list[1])].split = true;
        }
    }
    WorkMeshConnections::RemoveSkippedFaces(faces);
    return true;
}

// Adds the faces touching the right (side 0) or left (side 1) contact edges to faceList. Entries
// already there are kept and merged without duplicates. The edges hold vertex indices, so the
// vertices must still be numbered as when the edges were found, and the resulting face indices
// hold only until faces are next removed.
void ToothContour::CollectContactFaces(std::vector<Geometry::WorkFace>& faces,
                                       std::vector<Geometry::WorkVertex>& vertices, std::vector<int>& faceList,
                                       int side) const
{
    if (side != 0 && side != 1)
        return;
    const std::vector<MeshEdge>& chain = side == 0 ? m_RightContactEdges : m_LeftContactEdges;
    if (chain.empty())
        return;
    WorkMeshEdgeTable table;
    if (!table.Build(faces, vertices.size()))
        return;
    for (const MeshEdge& edge : chain) {
        table.AppendFaces(edge.firstVertex, faceList);
        table.AppendFaces(edge.secondVertex, faceList);
    }
    WorkMeshEdgeTable::SortUnique(faceList);
}

// Pulls the corners of the listed faces toward the mean of their neighbours, which may lie outside
// the list and then stay fixed. It overwrites every vertex's link and leaves the stored face
// normals as they were.
void ToothContour::SmoothFaceListVertices(std::vector<Geometry::WorkFace>& faces,
                                          std::vector<Geometry::WorkVertex>& vertices, const std::vector<int>& faceList,
                                          float stepLimit, int iterations)
{
    if (faceList.empty())
        return;
    WorkMeshEdgeTable table;
    if (!table.Build(faces, vertices.size()))
        return;
    for (WorkVertex& vertex : vertices)
        vertex.link = 0;
    for (int f : faceList) {
        if (f >= 0 && static_cast<size_t>(f) < faces.size()) {
            for (int corner : faces[static_cast<size_t>(f)].corners)
                vertices[static_cast<size_t>(corner)].link = 1;
        }
    }
    // New places are gathered first and applied together, so the result does not depend on the
    // order of the vertices.
    std::vector<std::pair<int, VectorD>> targets;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        targets.clear();
        for (size_t v = 0; v < vertices.size(); ++v) {
            const Geometry::VertexConnections& list = table[static_cast<int>(v)];
            if (vertices[v].link != 1 || list.GetCount() == 0)
                continue;
            VectorD mean;
            int count = 0;
            // A neighbour counts once per pair, so one across an edge shared by two faces weighs
            // twice as much as one along the border.
            for (int p = 0; p + 1 < list.GetCount(); p += 2) {
                mean += vertices[static_cast<size_t>(list[p])].position;
                ++count;
            }
            mean = mean.Scale(1.0 / count);
            const VectorD& at = vertices[v].position;
            // The limit holds per axis and per iteration and must not be negative: from 2.0 toward
            // a mean of 2.7 with a limit of 0.2, x goes to 2.2.
            mean.x = std::clamp(mean.x, at.x - stepLimit, at.x + stepLimit);
            mean.y = std::clamp(mean.y, at.y - stepLimit, at.y + stepLimit);
            mean.z = std::clamp(mean.z, at.z - stepLimit, at.z + stepLimit);
            targets.emplace_back(static_cast<int>(v), mean);
        }
        for (const auto& [v, target] : targets)
            vertices[static_cast<size_t>(v)].position = target;
    }
}

} // namespace Tovo::Contours
