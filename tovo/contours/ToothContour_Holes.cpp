// Closing the holes the clipped teeth leave in the jaw: border loops of the working mesh filled by
// rings of vertices that move toward the loop's centre, then a fan.
#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshConnections.h"
#include "tovo/utils/MemoryPool.h"

#include <algorithm>
#include <cmath>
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
// A fill that folds is split into loops this many times deep at most; loops of more edges than
// MaxSplitLoop keep their rings (the search for the chord grows with the square of the edges).
constexpr int MaxSplitDepth = 4;
constexpr size_t MaxSplitLoop = 1000;
// Edges of the row of new vertices along a splitting chord at most.
constexpr int MaxChordSteps = 64;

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

// Four rings of vertices moving toward the centre, then a fan (see FillLoopByRings).
void FillByRings(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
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
            ToothContour::AddWorkFace(faces, vertices, a, b, innerA, false);
            ToothContour::AddWorkFace(faces, vertices, b, innerC, innerA, false);
            ToothContour::AddWorkFace(faces, vertices, b, c, innerC, false);
            next.emplace_back(innerA, innerC);
        }
        if (e < edges.size()) {
            const int a = edges[e].firstVertex;
            const int b = edges[e].secondVertex;
            const int innerA = inner(a, planar, height);
            const int innerB = inner(b, planar, height);
            ToothContour::AddWorkFace(faces, vertices, a, b, innerB, false);
            ToothContour::AddWorkFace(faces, vertices, innerB, innerA, a, false);
            next.emplace_back(innerA, innerB);
        }
        edges.swap(next);
    }
    // Two edges back and forth close each other; a fan over them would be flat on both sides.
    if (edges.size() >= 3) {
        for (const Math::MeshEdge& edge : edges)
            ToothContour::AddWorkFace(faces, vertices, edge.firstVertex, edge.secondVertex, middle, false);
    }
    for (size_t f = firstNewFace; f < faces.size(); ++f)
        ToothContour::ComputeWorkFaceNormal(faces, vertices, static_cast<int>(f));
}

// Twice the area the closed loop of vertices encloses seen from +z: positive when it turns
// counter-clockwise, so that its inside lies left of its edges.
double LoopTurn(const std::vector<Geometry::WorkVertex>& vertices, const std::vector<int>& loop)
{
    double turn = 0.0;
    for (size_t k = 0; k < loop.size(); ++k) {
        const Math::VectorD& p = vertices[static_cast<size_t>(loop[k])].position;
        const Math::VectorD& q = vertices[static_cast<size_t>(loop[(k + 1) % loop.size()])].position;
        turn += p.x * q.y - q.x * p.y;
    }
    return turn;
}

// How far q lies on the inside of the loop from its edge (a, b) seen from +z (twice the area of
// the triangle); positive inside.
double InsideOf(const Math::VectorD& a, const Math::VectorD& b, const Math::VectorD& q, double turn)
{
    const double side = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    return turn < 0.0 ? -side : side;
}

// The loop's vertices in order when the edges form one closed chain.
bool ClosedLoopVertices(const std::vector<Math::MeshEdge>& edges, std::vector<int>& loop)
{
    loop.clear();
    for (size_t e = 0; e < edges.size(); ++e) {
        if (edges[e].secondVertex != edges[(e + 1) % edges.size()].firstVertex)
            return false;
        loop.push_back(edges[e].firstVertex);
    }
    return loop.size() >= 4;
}

// Whether every face from first on turns as the loop does seen from +z: a fill that does covers
// the loop's inside once, folding nowhere over the jaw around it.
bool KeepsItsSide(const std::vector<Geometry::WorkFace>& faces, const std::vector<Geometry::WorkVertex>& vertices,
                  size_t first, double turn)
{
    for (size_t f = first; f < faces.size(); ++f) {
        const int32_t* c = faces[f].corners;
        if (!(InsideOf(vertices[static_cast<size_t>(c[0])].position, vertices[static_cast<size_t>(c[1])].position,
                       vertices[static_cast<size_t>(c[2])].position, turn) > 0.0))
            return false;
    }
    return true;
}

// Whether q seen from loop vertex k lies inside the loop's corner there.
bool IsInCorner(const std::vector<Geometry::WorkVertex>& vertices, const std::vector<int>& loop, size_t k,
                const Math::VectorD& q, double turn)
{
    const size_t n = loop.size();
    const Math::VectorD& before = vertices[static_cast<size_t>(loop[(k + n - 1) % n])].position;
    const Math::VectorD& at = vertices[static_cast<size_t>(loop[k])].position;
    const Math::VectorD& after = vertices[static_cast<size_t>(loop[(k + 1) % n])].position;
    const bool intoFirst = InsideOf(before, at, q, turn) > 0.0;
    const bool intoSecond = InsideOf(at, after, q, turn) > 0.0;
    return InsideOf(before, at, after, turn) >= 0.0 ? intoFirst && intoSecond : intoFirst || intoSecond;
}

// Whether the straight chord between loop vertices i and j runs inside the loop seen from +z:
// into the corners at both ends, meeting no other edge of the loop.
bool IsInnerChord(const std::vector<Geometry::WorkVertex>& vertices, const std::vector<int>& loop, size_t i,
                  size_t j, double turn)
{
    const Math::VectorD& a = vertices[static_cast<size_t>(loop[i])].position;
    const Math::VectorD& b = vertices[static_cast<size_t>(loop[j])].position;
    if (!IsInCorner(vertices, loop, i, b, turn) || !IsInCorner(vertices, loop, j, a, turn))
        return false;
    const size_t n = loop.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t l = (k + 1) % n;
        if (k == i || k == j || l == i || l == j)
            continue;
        const Math::VectorD& c = vertices[static_cast<size_t>(loop[k])].position;
        const Math::VectorD& d = vertices[static_cast<size_t>(loop[l])].position;
        const double sideC = InsideOf(a, b, c, 1.0);
        const double sideD = InsideOf(a, b, d, 1.0);
        const double sideA = InsideOf(c, d, a, 1.0);
        const double sideB = InsideOf(c, d, b, 1.0);
        // Touching counts as meeting.
        if (sideC * sideD <= 0.0 && sideA * sideB <= 0.0)
            return false;
    }
    return true;
}

// The inner chord (i < j) that is shortest against the shorter arc it cuts off; false for none.
bool FindNarrowestChord(const std::vector<Geometry::WorkVertex>& vertices, const std::vector<int>& loop, double turn,
                        size_t& i, size_t& j)
{
    const size_t n = loop.size();
    std::vector<double> along(n + 1, 0.0);
    for (size_t k = 0; k < n; ++k)
        along[k + 1] = along[k] + (vertices[static_cast<size_t>(loop[(k + 1) % n])].position -
                                   vertices[static_cast<size_t>(loop[k])].position)
                                      .Length();
    std::vector<std::pair<double, std::pair<size_t, size_t>>> chords;
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = a + 2; b < n && b + 2 <= n + a; ++b) {
            const double arc = std::min(along[b] - along[a], along[n] - along[b] + along[a]);
            const double chord =
                (vertices[static_cast<size_t>(loop[b])].position - vertices[static_cast<size_t>(loop[a])].position)
                    .Length();
            if (arc > 0.0 && chord > 0.0)
                chords.push_back({chord / arc, {a, b}});
        }
    }
    std::sort(chords.begin(), chords.end());
    for (const auto& chord : chords) {
        if (IsInnerChord(vertices, loop, chord.second.first, chord.second.second, turn)) {
            i = chord.second.first;
            j = chord.second.second;
            return true;
        }
    }
    return false;
}

// The mean of the edges' first vertices.
Math::VectorD LoopCentre(const std::vector<Geometry::WorkVertex>& vertices, const std::vector<Math::MeshEdge>& edges)
{
    Math::VectorD centre;
    for (const Math::MeshEdge& edge : edges)
        centre += vertices[static_cast<size_t>(edge.firstVertex)].position;
    return centre.Scale(1.0 / static_cast<double>(edges.size()));
}

// Fills the loop by rings. Where the rings fold over the loop's border seen from +z (a loop that
// narrows or has notches), the fill is taken back, the loop split along its narrowest inner chord
// into two loops that share a straight row of new vertices, and each filled the same way, depth
// splits deep at most; a loop that cannot be split keeps its rings.
void FillBySplits(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                  const std::vector<Math::MeshEdge>& edges, const Math::VectorD& centre, int depth)
{
    const size_t faceCount = faces.size();
    const size_t vertexCount = vertices.size();
    FillByRings(faces, vertices, edges, centre);
    std::vector<int> loop;
    if (depth == 0 || edges.size() > MaxSplitLoop || !ClosedLoopVertices(edges, loop))
        return;
    const double turn = LoopTurn(vertices, loop);
    size_t i = 0;
    size_t j = 0;
    if (turn == 0.0 || KeepsItsSide(faces, vertices, faceCount, turn) ||
        !FindNarrowestChord(vertices, loop, turn, i, j))
        return;
    faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(faceCount), faces.end());
    vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(vertexCount), vertices.end());
    const Math::VectorD from = vertices[static_cast<size_t>(loop[i])].position;
    const Math::VectorD across = vertices[static_cast<size_t>(loop[j])].position - from;
    const double meanEdge = [&] {
        double length = 0.0;
        for (const Math::MeshEdge& edge : edges)
            length += (vertices[static_cast<size_t>(edge.secondVertex)].position -
                       vertices[static_cast<size_t>(edge.firstVertex)].position)
                          .Length();
        return length / static_cast<double>(edges.size());
    }();
    const int steps = std::clamp(static_cast<int>(std::lround(across.Length() / meanEdge)), 1, MaxChordSteps);
    // The row from loop[i] to loop[j].
    std::vector<int> row{loop[i]};
    for (int k = 1; k < steps; ++k) {
        vertices.emplace_back(from + across.Scale(static_cast<double>(k) / steps), Math::VectorD());
        row.push_back(static_cast<int>(vertices.size()) - 1);
    }
    row.push_back(loop[j]);
    std::vector<Math::MeshEdge> first(edges.begin() + static_cast<std::ptrdiff_t>(i),
                                      edges.begin() + static_cast<std::ptrdiff_t>(j));
    for (size_t k = row.size() - 1; k > 0; --k)
        first.emplace_back(row[k], row[k - 1]);
    std::vector<Math::MeshEdge> second(edges.begin() + static_cast<std::ptrdiff_t>(j), edges.end());
    second.insert(second.end(), edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t k = 0; k + 1 < row.size(); ++k)
        second.emplace_back(row[k], row[k + 1]);
    for (const std::vector<Math::MeshEdge>* part : {&first, &second})
        FillBySplits(faces, vertices, *part, LoopCentre(vertices, *part), depth - 1);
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
    return FillLoopByRings(faces, vertices, edges, LoopCentre(vertices, edges));
}

bool ToothContour::FillLoopByRings(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                   std::vector<Math::MeshEdge> edges, const Math::VectorD& centre)
{
    FillBySplits(faces, vertices, edges, centre, MaxSplitDepth);
    return true;
}

} // namespace Tovo::Contours
