// Smaller mesh operations of GeometryObject: measures, merged meshes, smoothing, duplicate
// vertices, face reversal as an undo step, the largest border loop and adjacency lists.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/FaceChunks.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/geometry/VertexWeld.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/LargeArray.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/MemoryPool.h"
#include "tovo/utils/ParallelPasses.h"
#include "tovo/utils/ParallelSlabs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

namespace {

// Block size of the adjacency arena of the border-loop search.
constexpr int AdjacencyBlockSize = 10000000;

// Root of a vertex in a union-find forest (with path halving).
int FindRoot(std::vector<int>& parent, int v)
{
    while (parent[static_cast<size_t>(v)] != v) {
        parent[static_cast<size_t>(v)] = parent[static_cast<size_t>(parent[static_cast<size_t>(v)])];
        v = parent[static_cast<size_t>(v)];
    }
    return v;
}

// Sizes every vertex's list for perCorner entries per face corner it has, then empties them;
// false when a list cannot be had.
bool ReserveConnections(std::vector<VertexConnections>& lists, const Face* faces, int faceCount, int perCorner)
{
    for (VertexConnections& list : lists)
        list.SetCount(0);
    for (int f = 0; f < faceCount; ++f) {
        for (int corner : faces[f].corners)
            lists[static_cast<size_t>(corner)].SetCount(lists[static_cast<size_t>(corner)].GetCount() + perCorner);
    }
    bool allocated = true;
    for (VertexConnections& list : lists) {
        allocated = list.MemoryAlloc() && allocated;
        list.SetCount(0);
    }
    return allocated;
}

} // namespace

float GeometryObject::GetFaceArea(int face) const
{
    if (face < 0 || face >= m_FaceCount)
        return 0.0f;
    const Face& f = m_Faces[face];
    const Math::Point& p0 = m_Vertices[f.corners[0]].position;
    const Math::Point& p1 = m_Vertices[f.corners[1]].position;
    const Math::Point& p2 = m_Vertices[f.corners[2]].position;
    return (p1 - p0).Cross(p2 - p0).Length() * 0.5f;
}

float GeometryObject::GetSurfaceArea() const
{
    double area = 0.0;
    for (int f = 0; f < m_FaceCount; ++f)
        area += GetFaceArea(f);
    return static_cast<float>(area);
}

float GeometryObject::GetVolume() const
{
    if (m_FaceCount == 0)
        return 0.0f;
    float sum = 0.0f;
    for (int f = 0; f < m_FaceCount; ++f) {
        const Face& face = m_Faces[f];
        const Math::Point& p0 = m_Vertices[face.corners[0]].position;
        const Math::Point& p1 = m_Vertices[face.corners[1]].position;
        const Math::Point& p2 = m_Vertices[face.corners[2]].position;
        sum += (p2.y * p1.x * p0.z - p1.y * p2.x * p0.z + p0.y * p2.x * p1.z - p0.x * p2.y * p1.z -
                p0.y * p1.x * p2.z + p0.x * p1.y * p2.z) *
               0.16666667f;
    }
    return std::fabs(sum);
}

double GeometryObject::GetSignedVolume() const
{
    return SignedVolume(m_Vertices.get(), m_Faces.get(), m_FaceCount);
}

bool GeometryObject::MergeMeshes(const std::vector<GeometryObject*>& objects)
{
    std::vector<std::pair<const GeometryObject*, Math::Matrix>> placed;
    for (const GeometryObject* object : objects) {
        if (object)
            placed.emplace_back(object, object->GetMatrix());
    }
    return MergePlacedMeshes(placed);
}

bool GeometryObject::MergeVisibleMeshes(const std::vector<GeometryObject*>& objects,
                                        const ArticulatorTransform& articulator, const Math::Matrix& extra)
{
    std::vector<std::pair<const GeometryObject*, Math::Matrix>> placed;
    for (GeometryObject* object : objects) {
        if (!object || !object->IsVisible())
            continue;
        Math::Matrix matrix = articulator.GetObjectMatrix(object);
        matrix.Multiply(extra);
        matrix.Multiply(object->GetMatrix());
        placed.emplace_back(object, matrix);
    }
    return MergePlacedMeshes(placed);
}

bool GeometryObject::MergePlacedMeshes(const std::vector<std::pair<const GeometryObject*, Math::Matrix>>& placed)
{
    unsigned faceCount = 0;
    unsigned vertexCount = 0;
    for (const auto& entry : placed) {
        faceCount += static_cast<unsigned>(entry.first->m_FaceCount);
        vertexCount += static_cast<unsigned>(entry.first->m_VertexCount);
    }
    // Built aside and swapped in, so that a failed allocation leaves this mesh as it was.
    GeometryObject merged(nullptr, false);
    if (!merged.CreateFaces(faceCount) || !merged.CreateVertices(vertexCount))
        return false;
    int vertexBase = 0;
    int faceBase = 0;
    for (const auto& [object, matrix] : placed) {
        for (int v = 0; v < object->m_VertexCount; ++v)
            merged.m_Vertices[vertexBase + v].position = object->m_Vertices[v].position.Transform(matrix);
        for (int f = 0; f < object->m_FaceCount; ++f) {
            Face& face = merged.m_Faces[faceBase + f];
            face = object->m_Faces[f];
            for (int& corner : face.corners)
                corner += vertexBase;
        }
        vertexBase += object->m_VertexCount;
        faceBase += object->m_FaceCount;
    }
    std::swap(m_Vertices, merged.m_Vertices);
    std::swap(m_VertexCount, merged.m_VertexCount);
    std::swap(m_Faces, merged.m_Faces);
    std::swap(m_FaceCount, merged.m_FaceCount);
    CalculateNormals();
    UpdateBoundingBox();
    UpdateManipulatorAxes();
    MeshEdited();
    return true;
}

void GeometryObject::Smooth(int iterations)
{
    // Each pass adds, per vertex, the corner sums of its faces in face order: the same additions
    // in the same order as one walk over the faces adding to every corner, so the result is the
    // same to the bit whichever way the work is split. The vertices are split into slabs on
    // parallel threads; each slab walks, in face order, the chunks of faces that use one of its
    // vertices (each chunk notes the lowest and highest vertex it uses, and keeps the corners
    // packed) and adds each face's sum to the corners that are its own, so no two slabs write
    // the same vertex. A pass's sums go into one of two arrays of points side by side, each
    // point in the first three lanes of a vector, so that adding two points is one vector
    // addition, lane by lane the same additions as of their coordinates; the fourth lane holds
    // the vertex's weight (one third of the inverse of its corner count, zero for a vertex no
    // face uses), counted in it by the first pass. Once a slab's walk is done it scales its own
    // sums by their weights, which puts there where each vertex has moved, and writes the
    // weights back into the fourth lanes; the next pass reads them from that array and adds into
    // the other. The first pass reads the positions. A slab goes on to its next pass as soon as
    // the slabs whose vertices its chunks use, and those that use its own, are done with the
    // pass before, so that its chunks and sums are taken up again while they are still in the
    // caches. A vertex no face uses is never read nor added to and keeps its place. No table of
    // the faces around each vertex is made, only their weights. The normals are then made
    // through the same chunks, as one more pass, from where the last pass has put the vertices;
    // in it each slab also moves its vertices there, as it writes their normals into the same
    // records, and finds the box of its vertices, for the mesh's bounding box.
    using Lanes = PointLanes;
    constexpr size_t slabVertices = 50000;
    const size_t n = static_cast<size_t>(m_VertexCount);
    const size_t faceCount = static_cast<size_t>(m_FaceCount);
    const std::unique_ptr<Lanes[]> arrays[2] = {Utils::NewLargeArray<Lanes>(n), Utils::NewLargeArray<Lanes>(n)};
    const FaceChunks chunks(m_Faces.get(), faceCount, n, FaceChunks::Corners::Packed);
    if (!arrays[0] || !arrays[1] || !chunks.IsValid()) {
        Utils::WriteLog("GeometryObject::Smooth memory error (%d)", m_VertexCount);
        return;
    }
    Vertex* vertices = m_Vertices.get();
    const size_t slabs = (n + slabVertices - 1) / slabVertices;
    const auto slabOf = [n](size_t vertex) { return std::min(vertex, n - 1) / slabVertices; };
    // The smoothing passes, then the one that makes the normals, from the last smoothing pass's
    // sums (or, with none, from the positions).
    const int smoothing = std::max(iterations, 0);
    const int normals = smoothing;
    const Lanes* last = smoothing > 0 ? arrays[(smoothing - 1) % 2].get() : nullptr;
    std::vector<Math::BoundingBox> boxes(slabs);
    Utils::ParallelPasses(
        slabs, normals + 1,
        [&](size_t slab) {
            const auto [lowest, highest] = chunks.Reach(slab * slabVertices, std::min(n, (slab + 1) * slabVertices));
            return lowest > highest ? std::make_pair(slab, slab) : std::make_pair(slabOf(lowest), slabOf(highest));
        },
        [&](size_t slab, int pass) {
            const size_t from = slab * slabVertices;
            const size_t to = std::min(n, from + slabVertices);
            if (pass == normals) {
                CalculateNormals(chunks, from, to, last);
                // The box of the slab's vertices where they have come to rest.
                boxes[slab].Reset(vertices[from].position);
                for (size_t v = from + 1; v < to; ++v)
                    boxes[slab].IncludePoint(vertices[v].position);
                return;
            }
            Lanes* sums = arrays[pass % 2].get();
            for (size_t v = from; v < to; ++v)
                sums[v] = Lanes{};
            const Lanes* read = pass == 0 ? nullptr : arrays[(pass - 1) % 2].get();
            // Adds a face's sum to the sums of those of its corners that are in which.
            const auto addToCorners = [sums](const Lanes& sum, const std::int32_t* corners, unsigned which) {
                for (int j = 0; j < 3; ++j)
                    if ((which >> j) & 1u)
                        sums[corners[j]] += sum;
            };
            if (pass == 0) {
                // The first walk reads the positions and counts the corners of each vertex in
                // the fourth lane, whose counts are complete at the end of the slab's walk.
                const auto position = [vertices](int v) {
                    const Math::Point& p = vertices[v].position;
                    return Lanes{p.x, p.y, p.z, 0.0f};
                };
                chunks.ForEachFace(from, to, [&](size_t, const std::int32_t* corners, unsigned which) {
                    Lanes sum = position(corners[0]) + position(corners[1]) + position(corners[2]);
                    sum[3] = 1.0f;
                    addToCorners(sum, corners, which);
                });
                for (size_t v = from; v < to; ++v) {
                    const float count = sums[v][3];
                    sums[v][3] = count != 0.0f ? static_cast<float>(1.0 / (3.0 * count)) : 0.0f;
                }
            } else {
                // The fourth lanes add up to nothing that is used.
                chunks.ForEachFace(from, to, [&](size_t, const std::int32_t* corners, unsigned which) {
                    addToCorners(read[corners[0]] + read[corners[1]] + read[corners[2]], corners, which);
                });
            }
            // Scales the slab's sums by their weights and keeps the weights.
            for (size_t v = from; v < to; ++v) {
                const float factor = pass == 0 ? sums[v][3] : read[v][3];
                if (factor != 0.0f)
                    sums[v] *= factor;
                sums[v][3] = factor;
            }
        });
    if (n > 0) {
        m_BoundingBox.Reset(vertices[0].position);
        for (const Math::BoundingBox& box : boxes)
            m_BoundingBox.IncludeBox(box);
    }
    MeshEdited();
}

bool GeometryObject::MergeDuplicateVertices()
{
    // The new index is written for the survivors only, the map for every vertex.
    std::unique_ptr<int32_t[]> target;
    const size_t n = m_VertexCount > 0 ? static_cast<size_t>(m_VertexCount) : 0;
    const auto newIndex = Utils::NewLargeArray<int32_t>(n);
    if (!newIndex || !WeldVertices(m_Vertices.get(), m_VertexCount, target)) {
        Utils::WriteLog("GeometryObject::MergeDuplicateVertices memory error (%d)", m_VertexCount);
        return false;
    }
    // An indexed mesh without shared positions stays as it is.
    bool welded = false;
    for (size_t v = 0; v < n && !welded; ++v)
        welded = target[v] != static_cast<int32_t>(v);
    if (!welded)
        return true;
    // The survivors in index order go to fresh arrays, side by side: chunks of the vertices
    // count their survivors first, which places each chunk's survivors. Per-vertex colours follow
    // their vertices, so they stay aligned with the array.
    constexpr size_t chunkSize = size_t(1) << 16;
    const size_t chunks = (n + chunkSize - 1) / chunkSize;
    std::vector<int> chunkStart;
    try {
        chunkStart.assign(chunks + 1, 0);
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("GeometryObject::MergeDuplicateVertices memory error (%d)", m_VertexCount);
        return false;
    }
    Utils::ParallelSlabs(chunks, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            int survivors = 0;
            for (size_t v = k * chunkSize; v < std::min(n, (k + 1) * chunkSize); ++v)
                survivors += target[v] == static_cast<int32_t>(v) ? 1 : 0;
            chunkStart[k + 1] = survivors;
        }
    });
    std::partial_sum(chunkStart.begin(), chunkStart.end(), chunkStart.begin());
    const int kept = chunkStart[chunks];
    const bool primary = m_PrimaryColorCount == m_VertexCount;
    const bool secondary = m_SecondaryColorCount == m_VertexCount;
    auto vertices = Utils::NewLargeArray<Vertex>(static_cast<size_t>(kept));
    auto primaryColors = primary ? Utils::NewLargeArray<Math::Color>(static_cast<size_t>(kept)) : nullptr;
    auto secondaryColors = secondary ? Utils::NewLargeArray<Math::Color>(static_cast<size_t>(kept)) : nullptr;
    if (!vertices || (primary && !primaryColors) || (secondary && !secondaryColors)) {
        Utils::WriteLog("GeometryObject::MergeDuplicateVertices memory error (%d)", kept);
        return false;
    }
    Utils::ParallelSlabs(chunks, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            int next = chunkStart[k];
            for (size_t v = k * chunkSize; v < std::min(n, (k + 1) * chunkSize); ++v) {
                if (target[v] != static_cast<int32_t>(v))
                    continue;
                newIndex[v] = next;
                vertices[static_cast<size_t>(next)] = m_Vertices[v];
                if (primary)
                    primaryColors[static_cast<size_t>(next)] = m_PrimaryColors[v];
                if (secondary)
                    secondaryColors[static_cast<size_t>(next)] = m_SecondaryColors[v];
                ++next;
            }
        }
    });
    m_Vertices = std::move(vertices);
    if (primary)
        m_PrimaryColors = std::move(primaryColors);
    if (secondary)
        m_SecondaryColors = std::move(secondaryColors);
    Face* faces = m_Faces.get();
    Utils::ParallelSlabs(static_cast<size_t>(m_FaceCount), 50000, [&](size_t from, size_t to) {
        for (size_t f = from; f < to; ++f)
            for (int& corner : faces[f].corners)
                corner = newIndex[static_cast<size_t>(target[static_cast<size_t>(corner)])];
    });
    if (primary)
        m_PrimaryColorCount = kept;
    if (secondary)
        m_SecondaryColorCount = kept;
    m_VertexCount = kept;
    MeshEdited();
    return true;
}

void GeometryObject::FlipFaces()
{
    History::CommandsSet scope(true);
    RecordCommand(&scope, History::Geometry::HistoryCommandGeometryObject::FlippedFaces);
    ReverseFaces();
    scope.NotifyVolumeAndSceneChanged();
}

bool GeometryObject::BuildEdgeConnections(std::vector<VertexConnections>& lists, bool directed) const
{
    if (!ReserveConnections(lists, m_Faces.get(), m_FaceCount, 4))
        return false;
    for (int f = 0; f < m_FaceCount; ++f) {
        const int* c = m_Faces[f].corners;
        for (int e = 0; e < 3; ++e) {
            const int a = c[e];
            const int b = c[(e + 1) % 3];
            if (directed)
                lists[static_cast<size_t>(a)].AddConnection(b, f);
            else
                lists[static_cast<size_t>(std::min(a, b))].AddConnection(std::max(a, b), f);
        }
    }
    return true;
}

bool GeometryObject::BuildVertexNeighbours(std::vector<VertexConnections>& lists) const
{
    if (!ReserveConnections(lists, m_Faces.get(), m_FaceCount, 2))
        return false;
    auto addOnce = [&lists](int vertex, int neighbour) {
        VertexConnections& list = lists[static_cast<size_t>(vertex)];
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list[i] == neighbour)
                return;
        }
        list.AddConnection(neighbour);
    };
    for (int f = 0; f < m_FaceCount; ++f) {
        const int a = m_Faces[f].corners[0];
        const int b = m_Faces[f].corners[1];
        const int c = m_Faces[f].corners[2];
        addOnce(a, b);
        addOnce(a, c);
        addOnce(b, a);
        addOnce(b, c);
        addOnce(c, b);
        addOnce(c, a);
    }
    return true;
}

bool GeometryObject::GetLargestBorderLoop(std::vector<Math::MeshEdge>& edges) const
{
    edges.clear();
    Utils::MemoryPool pool(AdjacencyBlockSize);
    std::vector<VertexConnections> lists(static_cast<size_t>(m_VertexCount));
    for (VertexConnections& list : lists)
        list.SetPool(&pool);
    if (!BuildEdgeConnections(lists, false))
        return false;

    std::vector<Math::MeshEdge> border;
    for (int v = 0; v < m_VertexCount; ++v) {
        const VertexConnections& list = lists[static_cast<size_t>(v)];
        for (int i = 0; i < list.GetCount(); i += 2) {
            const int u = list[i];
            int uses = 0;
            for (int j = 0; j < list.GetCount(); j += 2)
                uses += list[j] == u ? 1 : 0;
            if (uses != 1) {
                if (uses != 2)
                    Utils::WriteLog("edge connected with %d triangles", uses);
                continue;
            }
            const int* c = m_Faces[list[i + 1]].corners;
            bool runsFromV = false;
            for (int e = 0; e < 3; ++e)
                runsFromV = runsFromV || (c[e] == v && c[(e + 1) % 3] == u);
            border.push_back(runsFromV ? Math::MeshEdge(u, v) : Math::MeshEdge(v, u));
        }
    }
    if (border.empty())
        return false;

    // Loops are the sets of border edges connected through shared vertices; labels follow the
    // order in which each loop's first edge appears.
    std::vector<int> parent(static_cast<size_t>(m_VertexCount));
    std::iota(parent.begin(), parent.end(), 0);
    for (const Math::MeshEdge& edge : border)
        parent[static_cast<size_t>(FindRoot(parent, edge.firstVertex))] = FindRoot(parent, edge.secondVertex);
    std::vector<int> labelOfRoot(static_cast<size_t>(m_VertexCount), 0);
    std::vector<int> labelSizes(1, 0);
    for (Math::MeshEdge& edge : border) {
        int& label = labelOfRoot[static_cast<size_t>(FindRoot(parent, edge.firstVertex))];
        if (label == 0) {
            label = static_cast<int>(labelSizes.size());
            labelSizes.push_back(0);
        }
        edge.data = label;
        ++labelSizes[static_cast<size_t>(label)];
    }
    const int largest =
        static_cast<int>(std::max_element(labelSizes.begin() + 1, labelSizes.end()) - labelSizes.begin());
    std::vector<Math::MeshEdge> kept;
    for (const Math::MeshEdge& edge : border) {
        if (edge.data == largest)
            kept.emplace_back(edge.firstVertex, edge.secondVertex);
    }

    // Chain: repeated passes over the kept edges append each unchained edge that starts where
    // the chain ends. The next edge is the first such edge after the scan position, else (next
    // pass) the first such edge at all; found through the edges grouped by first vertex.
    std::vector<std::pair<int, int>> byFirst;
    byFirst.reserve(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        byFirst.emplace_back(kept[i].firstVertex, static_cast<int>(i));
    std::sort(byFirst.begin(), byFirst.end());
    std::vector<bool> chained(kept.size(), false);
    chained[0] = true;
    edges.push_back(kept[0]);
    int position = 0;
    for (;;) {
        const int end = edges.back().secondVertex;
        auto it = std::lower_bound(byFirst.begin(), byFirst.end(), std::make_pair(end, -1));
        int after = -1;
        int first = -1;
        for (; it != byFirst.end() && it->first == end; ++it) {
            if (chained[static_cast<size_t>(it->second)])
                continue;
            if (first < 0)
                first = it->second;
            if (after < 0 && it->second > position)
                after = it->second;
        }
        const int next = after >= 0 ? after : first;
        if (next < 0)
            break;
        chained[static_cast<size_t>(next)] = true;
        edges.push_back(kept[static_cast<size_t>(next)]);
        position = next;
    }

    // A border that is not one closed loop (an edge of more than two faces breaks it) may run on
    // before the first edge: the chain grows at the front by the first unchained edge, in edge
    // order, that ends where the chain starts. Growing there never opens a way at the end.
    std::vector<std::pair<int, int>> bySecond;
    bySecond.reserve(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        bySecond.emplace_back(kept[i].secondVertex, static_cast<int>(i));
    std::sort(bySecond.begin(), bySecond.end());
    std::vector<Math::MeshEdge> front;
    int start = edges.front().firstVertex;
    for (;;) {
        auto it = std::lower_bound(bySecond.begin(), bySecond.end(), std::make_pair(start, -1));
        while (it != bySecond.end() && it->first == start && chained[static_cast<size_t>(it->second)])
            ++it;
        if (it == bySecond.end() || it->first != start)
            break;
        chained[static_cast<size_t>(it->second)] = true;
        front.push_back(kept[static_cast<size_t>(it->second)]);
        start = front.back().firstVertex;
    }
    edges.insert(edges.begin(), front.rbegin(), front.rend());
    pool.FreeAll();
    return true;
}

} // namespace Tovo::Geometry
