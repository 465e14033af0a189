// Mesh thinning: short edges, then vertices of flat regions, are collapsed; faces are marked dead
// in a bit set and the arrays are compacted once at the end.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/math/Plane.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/MemoryPool.h"
#include "tovo/utils/Progress.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

namespace Tovo::Geometry {

namespace {

constexpr int PoolBlockSize = 10000000;
// A phase ends after a pass with fewer collapses than this (counted twice per collapse).
constexpr int CollapseFloor = 50;
constexpr int PassLimit = 10;
// A collapse may turn no remaining face by more than this angle (its cosine: 30 degrees).
constexpr float MinTurnCosine = 0.866f;

bool TestBit(const std::vector<uint32_t>& bits, int i)
{
    return ((bits[static_cast<size_t>(i) / 32] >> (i % 32)) & 1u) != 0;
}
void SetBit(std::vector<uint32_t>& bits, int i) { bits[static_cast<size_t>(i) / 32] |= 1u << (i % 32); }
void ClearBit(std::vector<uint32_t>& bits, int i) { bits[static_cast<size_t>(i) / 32] &= ~(1u << (i % 32)); }

// The first corner equal to v (2 when neither corner 0 nor corner 1 is v).
int CornerOf(const Face& face, int v) { return face.corners[0] == v ? 0 : (face.corners[1] == v ? 1 : 2); }

bool HasEdge(const Face& face, int a, int b)
{
    for (int k = 0; k < 3; ++k) {
        const int c0 = face.corners[k];
        const int c1 = face.corners[(k + 1) % 3];
        if ((c0 == a && c1 == b) || (c0 == b && c1 == a))
            return true;
    }
    return false;
}

// The corner that is neither a nor b (a when the face has no such corner).
int ThirdCorner(const Face& face, int a, int b)
{
    for (int c : face.corners) {
        if (c != a && c != b)
            return c;
    }
    return a;
}

// Among the alive faces of list other than excluded, the one holding edge (v, w): its third
// corner goes to third (0 when there is none); false when two faces hold it.
bool UniqueEdgeFace(const Face* faces, const VertexConnections& list, const std::vector<uint32_t>& alive, int excluded,
                    int v, int w, int& third)
{
    third = 0;
    bool found = false;
    for (int i = 0; i < list.GetCount(); ++i) {
        const int g = list[i];
        if (g == excluded || !TestBit(alive, g) || !HasEdge(faces[g], v, w))
            continue;
        if (found)
            return false;
        found = true;
        third = ThirdCorner(faces[g], v, w);
    }
    return true;
}

// Moves the records i < count with keep(i) down to the front, in order: into an exact-size
// array when one can be had, else in place (records only move down, so nothing is overwritten
// before it is read). The number kept.
template <typename Record, typename Keep>
int CompactArray(std::unique_ptr<Record[]>& records, int count, const Keep& keep)
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
        kept += keep(i) ? 1 : 0;
    std::unique_ptr<Record[]> exact(new (std::nothrow) Record[static_cast<size_t>(kept)]);
    Record* target = exact ? exact.get() : records.get();
    int written = 0;
    for (int i = 0; i < count; ++i) {
        if (keep(i))
            target[written++] = records[i];
    }
    if (exact)
        records = std::move(exact);
    return kept;
}

} // namespace

void GeometryObject::RecomputeFaceNormal(Face& face) const
{
    const Math::Point& p0 = m_Vertices[face.corners[0]].position;
    const Math::Point& p1 = m_Vertices[face.corners[1]].position;
    const Math::Point& p2 = m_Vertices[face.corners[2]].position;
    Math::Vector normal = (p2 - p1).Cross(p0 - p1);
    normal.Normalize();
    face.normal = normal;
}

bool GeometryObject::CanCollapseEdge(int a, int b, const std::vector<VertexConnections>& lists,
                                     const std::vector<uint32_t>& alive, const Math::Point& target) const
{
    // A vertex merged into itself would empty its own face list (faces with a repeated corner).
    if (a == b)
        return false;
    const Face* faces = m_Faces.get();
    const VertexConnections& listA = lists[static_cast<size_t>(a)];
    const VertexConnections& listB = lists[static_cast<size_t>(b)];

    int edgeFaces[2] = {0, 0};
    int opposite[2] = {0, 0};
    int found = 0;
    for (int i = 0; i < listA.GetCount(); ++i) {
        const int g = listA[i];
        if (!TestBit(alive, g) || !HasEdge(faces[g], a, b))
            continue;
        if (found == 2)
            return false;
        edgeFaces[found] = g;
        opposite[found] = ThirdCorner(faces[g], a, b);
        ++found;
    }

    // a and b may share no neighbour but the corners opposite their edge: the collapse would
    // make a's edge and b's edge to it one edge of four faces.
    const auto usesCorner = [&](const VertexConnections& list, int corner) {
        for (int i = 0; i < list.GetCount(); ++i) {
            const int g = list[i];
            const int32_t* corners = faces[g].corners;
            if (TestBit(alive, g) && (corners[0] == corner || corners[1] == corner || corners[2] == corner))
                return true;
        }
        return false;
    };
    for (int i = 0; i < listA.GetCount(); ++i) {
        const int g = listA[i];
        if (!TestBit(alive, g))
            continue;
        for (int c : faces[g].corners) {
            if (c == a || c == b || std::find(opposite, opposite + found, c) != opposite + found)
                continue;
            if (usesCorner(listB, c))
                return false;
        }
    }

    // The faces beyond the edges to each opposite corner must differ around a and b, or the
    // collapse would fold two faces onto each other.
    for (int side = 0; side < 2; ++side) {
        int x = 0;
        int y = 0;
        if (!UniqueEdgeFace(faces, listA, alive, edgeFaces[side], a, opposite[side], x) ||
            !UniqueEdgeFace(faces, listB, alive, edgeFaces[side], b, opposite[side], y) || x == y)
            return false;
    }

    // The target must stay on the inner side of every remaining face's far edge, by the margin.
    const auto keepsFacesUnfolded = [&](const VertexConnections& list, int v) {
        for (int i = 0; i < list.GetCount(); ++i) {
            const int g = list[i];
            if (!TestBit(alive, g) || g == edgeFaces[0] || g == edgeFaces[1])
                continue;
            const Face& face = faces[g];
            const int k = CornerOf(face, v);
            const Math::Point& p1 = m_Vertices[face.corners[(k + 1) % 3]].position;
            const Math::Point& p2 = m_Vertices[face.corners[(k + 2) % 3]].position;
            Math::Plane plane;
            plane.SetFromPoints(p1, p2, p2 + Math::Vector(face.normal));
            if (!plane.IsInFront(target, DBL_EPSILON) || plane.Distance(target) < m_CollapseMargin)
                return false;
            // Nor may the face turn steeply about its far edge: a face standing up on a thin
            // part can pass through the faces across it although it did not flip.
            Math::Vector turned = (p2 - p1).Cross(target - p1);
            turned.Normalize();
            if (turned.Dot(Math::Vector(face.normal)) < MinTurnCosine)
                return false;
        }
        return true;
    };
    return keepsFacesUnfolded(listA, a) && keepsFacesUnfolded(listB, b);
}

bool GeometryObject::CollapseEdge(int a, int b, const Math::Point& target, std::vector<VertexConnections>& lists,
                                  std::vector<uint32_t>& alive, std::vector<uint32_t>& touched)
{
    VertexConnections& listA = lists[static_cast<size_t>(a)];
    VertexConnections& listB = lists[static_cast<size_t>(b)];
    m_Vertices[a].position = target;
    for (int i = 0; i < listA.GetCount(); ++i) {
        const int g = listA[i];
        if (!TestBit(alive, g))
            continue;
        if (HasEdge(m_Faces[g], a, b))
            ClearBit(alive, g);
        else
            SetBit(touched, g);
    }
    for (int i = 0; i < listB.GetCount(); ++i) {
        const int g = listB[i];
        if (!TestBit(alive, g))
            continue;
        m_Faces[g].corners[CornerOf(m_Faces[g], b)] = a;
        SetBit(touched, g);
    }
    // AddConnections selects by position in the list; here the alive set is indexed by face.
    for (int i = 0; i < listB.GetCount(); ++i) {
        if (TestBit(alive, listB[i]) && !listA.AddConnection(listB[i]))
            return false;
    }
    listB.Clear();
    for (int i = 0; i < listA.GetCount(); ++i)
        RecomputeFaceNormal(m_Faces[listA[i]]);
    return true;
}

bool GeometryObject::OptimizeTriangles(float lengthThreshold, float angleThreshold, Utils::Progress* progress)
{
    const int faceCount = m_FaceCount;
    const int vertexCount = m_VertexCount;
    const size_t words = (static_cast<size_t>(faceCount) + 31) / 32;

    // Everything that can fail to allocate is taken before the mesh changes; the backups let a
    // face list that cannot grow during the passes put the mesh back as it was.
    Utils::MemoryPool pool(PoolBlockSize);
    std::vector<VertexConnections> lists;
    std::vector<uint32_t> alive;
    std::vector<uint32_t> touched;
    std::vector<int> newIndex;
    std::unique_ptr<Face[]> faceBackup(new (std::nothrow) Face[static_cast<size_t>(faceCount)]);
    std::unique_ptr<Vertex[]> vertexBackup(new (std::nothrow) Vertex[static_cast<size_t>(vertexCount)]);
    bool allocated = faceBackup && vertexBackup;
    try {
        lists.resize(static_cast<size_t>(vertexCount));
        alive.assign(words, ~0u);
        touched.assign(words, 0u);
        newIndex.assign(static_cast<size_t>(vertexCount), -1);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (allocated) {
        for (VertexConnections& list : lists)
            list.SetPool(&pool);
        allocated = BuildVertexFaces(lists);
    }
    if (!allocated) {
        Utils::WriteLog("GeometryObject::OptimizeTriangles Memory error");
        return false;
    }
    std::copy(m_Faces.get(), m_Faces.get() + faceCount, faceBackup.get());
    std::copy(m_Vertices.get(), m_Vertices.get() + vertexCount, vertexBackup.get());
    const auto restore = [&]() {
        std::copy(faceBackup.get(), faceBackup.get() + faceCount, m_Faces.get());
        std::copy(vertexBackup.get(), vertexBackup.get() + vertexCount, m_Vertices.get());
        Utils::WriteLog("GeometryObject::OptimizeTriangles Memory error");
        return false;
    };

    m_CollapseMargin = lengthThreshold * 0.1f;
    const float minCosine = static_cast<float>(std::cos(angleThreshold * 3.1415 / 180.0));
    for (int f = 0; f < faceCount; ++f)
        RecomputeFaceNormal(m_Faces[f]);

    const auto runPhase = [&](const auto& pass) {
        int passes = 0;
        int count = 0;
        do {
            std::fill(touched.begin(), touched.end(), 0u);
            count = 0;
            if (!pass(count))
                return false;
            ++passes;
            if (progress)
                progress->Step();
        } while (count >= CollapseFloor && passes < PassLimit);
        return true;
    };

    const auto edgePass = [&](int& count) {
        for (int f = 0; f < faceCount; ++f) {
            if (!TestBit(alive, f) || TestBit(touched, f))
                continue;
            const Face& face = m_Faces[f];
            int shortest = 0;
            float length = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const float edgeLength = m_Vertices[face.corners[k]].position.Distance(
                    m_Vertices[face.corners[(k + 1) % 3]].position);
                if (k == 0 || edgeLength < length) {
                    shortest = k;
                    length = edgeLength;
                }
            }
            if (!(length < lengthThreshold))
                continue;
            const int a = face.corners[shortest];
            const int b = face.corners[(shortest + 1) % 3];
            const Math::Point& pa = m_Vertices[a].position;
            const Math::Point& pb = m_Vertices[b].position;
            const Math::Point target((pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f, (pa.z + pb.z) * 0.5f);
            if (!CanCollapseEdge(a, b, lists, alive, target))
                continue;
            count += 2;
            if (!CollapseEdge(a, b, target, lists, alive, touched))
                return false;
        }
        return true;
    };

    const auto flatVertexPass = [&](int& count) {
        for (int v = 0; v < vertexCount; ++v) {
            const VertexConnections& list = lists[static_cast<size_t>(v)];
            bool open = false;
            for (int i = 0; i < list.GetCount() && !open; ++i)
                open = TestBit(alive, list[i]) && !TestBit(touched, list[i]);
            if (!open)
                continue;
            Math::Vector normal;
            for (int i = 0; i < list.GetCount(); ++i) {
                if (TestBit(alive, list[i]))
                    normal = normal + Math::Vector(m_Faces[list[i]].normal);
            }
            normal.Normalize();
            m_Vertices[v].normal = normal;
            bool flat = true;
            for (int i = 0; i < list.GetCount() && flat; ++i) {
                if (TestBit(alive, list[i]) && normal.Dot(Math::Vector(m_Faces[list[i]].normal)) < minCosine)
                    flat = false;
            }
            if (!flat)
                continue;
            float best = 99999.0f;
            int nearest = -1;
            for (int i = 0; i < list.GetCount(); ++i) {
                if (!TestBit(alive, list[i]))
                    continue;
                const Face& face = m_Faces[list[i]];
                const int k = CornerOf(face, v);
                for (int step = 1; step <= 2; ++step) {
                    const int w = face.corners[(k + step) % 3];
                    const float distance = m_Vertices[v].position.Distance(m_Vertices[w].position);
                    if (distance < best) {
                        best = distance;
                        nearest = w;
                    }
                }
            }
            if (nearest < 0)
                continue;
            const Math::Point target = m_Vertices[nearest].position;
            if (!CanCollapseEdge(nearest, v, lists, alive, target))
                continue;
            count += 2;
            if (!CollapseEdge(nearest, v, target, lists, alive, touched))
                return false;
        }
        return true;
    };

    if (!runPhase(edgePass) || !runPhase(flatVertexPass))
        return restore();

    // Compaction. The per-face texture coordinates and the per-vertex colours follow their faces
    // and vertices, so that they keep describing the same corners.
    const auto faceAlive = [&](int f) { return TestBit(alive, f); };
    const int newFaceCount = CompactArray(m_Faces, faceCount, faceAlive);
    if (m_TextureCoordinates)
        m_TextureCoordinateCount =
            CompactArray(m_TextureCoordinates, std::min(m_TextureCoordinateCount, faceCount), faceAlive);
    Utils::WriteLog("Faces before %d and after %d", faceCount, newFaceCount);
    lists.clear();
    pool.Reset();
    faceBackup.reset();
    if (progress)
        progress->Step();
    m_FaceCount = newFaceCount;

    for (int f = 0; f < m_FaceCount; ++f) {
        for (int corner : m_Faces[f].corners)
            newIndex[static_cast<size_t>(corner)] = 0;
    }
    int newVertexCount = 0;
    for (int& index : newIndex) {
        if (index == 0)
            index = newVertexCount++;
    }
    Utils::WriteLog("Vertices before %d and after %d", vertexCount, newVertexCount);
    vertexBackup.reset();
    const auto vertexUsed = [&](int v) { return newIndex[static_cast<size_t>(v)] >= 0; };
    CompactArray(m_Vertices, vertexCount, vertexUsed);
    if (m_PrimaryColors)
        m_PrimaryColorCount = CompactArray(m_PrimaryColors, std::min(m_PrimaryColorCount, vertexCount), vertexUsed);
    if (m_SecondaryColors)
        m_SecondaryColorCount =
            CompactArray(m_SecondaryColors, std::min(m_SecondaryColorCount, vertexCount), vertexUsed);
    for (int f = 0; f < m_FaceCount; ++f) {
        for (int& corner : m_Faces[f].corners)
            corner = newIndex[static_cast<size_t>(corner)];
    }
    m_VertexCount = newVertexCount;
    MeshEdited();

    CalculateNormals();
    CheckEdges(false);
    if (progress)
        progress->Step();
    return true;
}

} // namespace Tovo::Geometry
