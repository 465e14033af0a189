// Closing the holes the clipped teeth leave in the jaw: border loops of the working mesh filled by
// rings of vertices that move toward the loop's centre, then a fan.
#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshConnections.h"
#include "tovo/utils/MemoryPool.h"

#include <map>
#include <new>
#include <vector>

namespace Tovo::Contours {

namespace {

constexpr int FillRings = 4;
// Share of the way to the centre each ring moves, across and in height.
constexpr float PlanarFactors[FillRings] = {0.1f, 0.3f, 0.3f, 0.2f};
constexpr float HeightFactors[FillRings] = {0.0f, 0.6f, 0.25f, 0.1f};
// New vertices of the straight bridge across a contact gap.
constexpr int BridgeVertices = 4;

// The border edges of the faces with label 0, each against its face's direction, in the order of
// their smaller vertex (the other faces are marked split); false when the edge table cannot be had.
bool CollectBorderEdges(std::vector<Geometry::WorkFace>& faces, size_t vertexCount, std::vector<Math::MeshEdge>& edges)
{
    edges.clear();
    Utils::MemoryPool pool(WorkMeshConnections::PoolBlockSize);
    std::vector<Geometry::VertexConnections> lists;
    try {
        lists.resize(vertexCount);
        for (Geometry::VertexConnections& list : lists)
            list.SetPool(&pool);
        if (!WorkMeshConnections::BuildVertexEdges(faces, lists, false))
            return false;
        for (size_t j = 0; j < vertexCount; ++j) {
            const Geometry::VertexConnections& list = lists[j];
            for (int i = 0; i + 1 < list.GetCount(); i += 2) {
                const int v = list[i];
                int uses = 0;
                for (int k = 0; k + 1 < list.GetCount(); k += 2)
                    uses += list[k] == v;
                if (uses != 1)
                    continue;
                const int32_t* c = faces[static_cast<size_t>(list[i + 1])].corners;
                const int vertex = static_cast<int>(j);
                bool forward = false;
                for (int k = 0; k < 3; ++k)
                    forward = forward || (c[k] == vertex && c[(k + 1) % 3] == v);
                edges.push_back(forward ? Math::MeshEdge(v, vertex) : Math::MeshEdge(vertex, v));
            }
        }
    } catch (const std::bad_alloc&) {
        edges.clear();
        return false;
    }
    return true;
}

// Chains edges from the first unused one (data 0): each next edge, the first unused in order that
// starts where the chain ends. Used edges get data 1.
std::vector<Math::MeshEdge> ChainFrom(std::vector<Math::MeshEdge>& edges, size_t first)
{
    std::multimap<int, size_t> byStart;
    for (size_t e = 0; e < edges.size(); ++e) {
        if (edges[e].data == 0)
            byStart.emplace(edges[e].firstVertex, e);
    }
    std::vector<Math::MeshEdge> chain;
    size_t current = first;
    for (;;) {
        edges[current].data = 1;
        chain.push_back(edges[current]);
        bool found = false;
        const auto range = byStart.equal_range(edges[current].secondVertex);
        for (auto it = range.first; it != range.second && !found; ++it) {
            if (edges[it->second].data == 0) {
                current = it->second;
                found = true;
            }
        }
        if (!found)
            return chain;
    }
}

} // namespace

bool ToothContour::FindBorderLoopThrough(std::vector<Geometry::WorkFace>& faces,
                                         std::vector<Geometry::WorkVertex>& vertices,
                                         std::vector<Math::MeshEdge>& edges, int key, bool keepPoints)
{
    if (!CollectBorderEdges(faces, vertices.size(), edges) || edges.empty())
        return false;
    int label = 1;
    for (Math::MeshEdge& edge : edges) {
        if (edge.data != 0)
            continue;
        const int start = edge.firstVertex;
        const int end = edge.secondVertex;
        edge.data = label;
        LabelEdgeComponent(edges, start, label);
        LabelEdgeComponent(edges, end, label);
        ++label;
    }
    int keyLabel = 0;
    for (const Math::MeshEdge& edge : edges) {
        if (edge.firstVertex == key || edge.secondVertex == key) {
            keyLabel = edge.data;
            break;
        }
    }
    if (keyLabel == 0) {
        edges.clear();
        return false;
    }
    std::vector<Math::MeshEdge> loop;
    for (const Math::MeshEdge& edge : edges) {
        if (edge.data == keyLabel)
            loop.emplace_back(edge.firstVertex, edge.secondVertex);
    }
    edges = ChainFrom(loop, 0);
    for (Math::MeshEdge& edge : edges)
        edge.data = 0;
    if (keepPoints) {
        for (const Math::MeshEdge& edge : edges) {
            m_PlanePoints.push_back(vertices[static_cast<size_t>(edge.firstVertex)].position);
            m_PlanePoints.push_back(vertices[static_cast<size_t>(edge.secondVertex)].position);
        }
    }
    return true;
}

void ToothContour::CloseContactHole(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices)
{
    if (!m_ContactEdge)
        return;
    std::vector<Math::MeshEdge> loop;
    if (FindBorderLoopThrough(faces, vertices, loop, m_ContactEdge->firstVertex, false))
        CloseHoleBetween(faces, vertices, loop, m_ContactEdge->firstVertex, m_ContactEdge->secondVertex);
}

bool ToothContour::CloseAllHoles(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices)
{
    std::vector<Math::MeshEdge> edges;
    if (!CollectBorderEdges(faces, vertices.size(), edges))
        return false;
    for (size_t e = 0; e < edges.size(); ++e) {
        if (edges[e].data != 0)
            continue;
        std::vector<Math::MeshEdge> chain = ChainFrom(edges, e);
        CloseHoleBetween(faces, vertices, chain, chain.front().firstVertex, chain.front().firstVertex);
    }
    return true;
}

bool ToothContour::CloseHoleBetween(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                    std::vector<Math::MeshEdge>& edges, int a, int b)
{
    if (edges.empty())
        return false;
    if (a != b) {
        size_t first = edges.size();
        for (size_t e = 0; e < edges.size() && first == edges.size(); ++e) {
            if (edges[e].firstVertex == a)
                first = e;
        }
        if (first == edges.size())
            return false;
        std::vector<Math::MeshEdge> arcToB;
        std::vector<Math::MeshEdge> arcToA;
        double lengthToB = 0.0;
        double lengthToA = 0.0;
        bool pastB = false;
        for (size_t k = 0; k < edges.size(); ++k) {
            const Math::MeshEdge& edge = edges[(first + k) % edges.size()];
            pastB = pastB || edge.firstVertex == b;
            const double length = (vertices[static_cast<size_t>(edge.secondVertex)].position -
                                   vertices[static_cast<size_t>(edge.firstVertex)].position)
                                      .Length();
            (pastB ? arcToA : arcToB).push_back(edge);
            (pastB ? lengthToA : lengthToB) += length;
        }
        const bool keepToB = lengthToB <= lengthToA;
        edges = keepToB ? arcToB : arcToA;
        if (edges.empty())
            return false;
        // A straight row of vertices from the end of the kept arc back to its start.
        const int from = keepToB ? b : a;
        const int to = keepToB ? a : b;
        const Math::VectorD origin = vertices[static_cast<size_t>(from)].position;
        const Math::VectorD step = (vertices[static_cast<size_t>(to)].position - origin).Scale(0.2);
        int previous = from;
        for (int k = 1; k <= BridgeVertices; ++k) {
            vertices.emplace_back(origin + step.Scale(k), Math::VectorD());
            const int added = static_cast<int>(vertices.size()) - 1;
            edges.emplace_back(previous, added);
            previous = added;
        }
        edges.emplace_back(previous, to);
    }
    Math::VectorD centre;
    for (const Math::MeshEdge& edge : edges)
        centre += vertices[static_cast<size_t>(edge.firstVertex)].position;
    centre *= 1.0 / static_cast<double>(edges.size());
    return FillLoopByRings(faces, vertices, edges, centre);
}

bool ToothContour::FillLoopByRings(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                   std::vector<Math::MeshEdge> edges, const Math::VectorD& centre)
{
    const size_t firstNewFace = faces.size();
    vertices.emplace_back(centre, Math::VectorD());
    const int middle = static_cast<int>(vertices.size()) - 1;
    // Both ends: a chain with a gap has a last vertex that starts no edge.
    for (const Math::MeshEdge& edge : edges) {
        for (int p : {edge.firstVertex, edge.secondVertex}) {
            Geometry::WorkVertex& vertex = vertices[static_cast<size_t>(p)];
            vertex.link = -1;
            vertex.normal = centre - vertex.position;
        }
    }
    auto inner = [&vertices](int p, float planar, float height) {
        if (vertices[static_cast<size_t>(p)].link == -1) {
            const Geometry::WorkVertex& source = vertices[static_cast<size_t>(p)];
            const Math::VectorD position(source.position.x + planar * source.normal.x,
                                         source.position.y + planar * source.normal.y,
                                         source.position.z + height * source.normal.z);
            Geometry::WorkVertex added(position, source.normal);
            added.link = -1;
            vertices.push_back(added);
            vertices[static_cast<size_t>(p)].link = static_cast<int>(vertices.size()) - 1;
        }
        return vertices[static_cast<size_t>(p)].link;
    };
    // A loop of three edges is closed by the fan; ringing it further would fold faces onto each other.
    for (int ring = 0; ring < FillRings && edges.size() > 3; ++ring) {
        const float planar = PlanarFactors[ring];
        const float height = HeightFactors[ring];
        std::vector<Math::MeshEdge> next;
        size_t e = 0;
        for (; e + 1 < edges.size(); e += 2) {
            const int a = edges[e].firstVertex;
            const int b = edges[e].secondVertex;
            const int c = edges[e + 1].secondVertex;
            const int innerA = inner(a, planar, height);
            const int innerC = inner(c, planar, height);
            AddWorkFace(faces, vertices, a, b, innerA, false);
            AddWorkFace(faces, vertices, b, innerC, innerA, false);
            AddWorkFace(faces, vertices, b, c, innerC, false);
            next.emplace_back(innerA, innerC);
        }
        if (e < edges.size()) {
            const int a = edges[e].firstVertex;
            const int b = edges[e].secondVertex;
            const int innerA = inner(a, planar, height);
            const int innerB = inner(b, planar, height);
            AddWorkFace(faces, vertices, a, b, innerB, false);
            AddWorkFace(faces, vertices, innerB, innerA, a, false);
            next.emplace_back(innerA, innerB);
        }
        edges.swap(next);
    }
    // Two edges back and forth close each other; a fan over them would be flat on both sides.
    if (edges.size() >= 3) {
        for (const Math::MeshEdge& edge : edges)
            AddWorkFace(faces, vertices, edge.firstVertex, edge.secondVertex, middle, false);
    }
    for (size_t f = firstNewFace; f < faces.size(); ++f)
        ComputeWorkFaceNormal(faces, vertices, static_cast<int>(f));
    return true;
}

} // namespace Tovo::Contours
