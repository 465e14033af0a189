// Per-vertex concavity: signed dihedral angles of the edges, averaged at the vertices, smoothed
// over the neighbours and normalised so that folds toward the normals lie above 0.5.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/math/Plane.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/MemoryPool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

namespace Tovo::Geometry {

namespace {

constexpr int ConcavityPoolBlockSize = 10000000;
// Faces of this area or less carry no reliable normal and add nothing to the vertex means.
constexpr float MinimumFaceArea = 0.01f;

// The edge id of (v, w) in the smaller vertex's triples (larger vertex, face, edge id); 0 when absent.
int FindEdgeId(const std::vector<VertexConnections>& connections, int v, int w)
{
    // Ids start at 0, so the result is only meaningful for an edge that BuildEdgeIds has
    // registered: 0 is also the id of the first edge.
    const VertexConnections& list = connections[static_cast<size_t>(std::min(v, w))];
    const int larger = std::max(v, w);
    for (int i = 0; i + 2 < list.GetCount(); i += 3) {
        if (list[i] == larger)
            return list[i + 2];
    }
    return 0;
}

} // namespace

// Needs one empty list per vertex, with its pool already set. Returns the number of distinct
// edges, whose ids run from 0 without gaps and can therefore index an array, or -1 when a list
// fails to allocate or to take a triple.
int GeometryObject::BuildEdgeIds(std::vector<VertexConnections>& connections) const
{
    // Sizing pass: a corner touches two edges of its face, so six ints per face is the upper
    // bound. Face (5, 2, 9) files edges 5-2 and 2-9 under vertex 2 and 9-5 under vertex 5, leaving
    // the list of 9 empty.
    for (int f = 0; f < m_FaceCount; ++f) {
        for (int corner : m_Faces[f].corners) {
            VertexConnections& list = connections[static_cast<size_t>(corner)];
            list.SetCount(list.GetCount() + 6);
        }
    }
    for (VertexConnections& list : connections) {
        if (!list.MemoryAlloc())
            return -1;
        // The count served as the size request; the fill pass below has to start from an empty
        // list.
        list.SetCount(0);
    }
    int nextId = 0;
    for (int f = 0; f < m_FaceCount; ++f) {
        const int32_t* c = m_Faces[f].corners;
        for (int k = 0; k < 3; ++k) {
            const int smaller = std::min(c[k], c[(k + 1) % 3]);
            const int larger = std::max(c[k], c[(k + 1) % 3]);
            VertexConnections& list = connections[static_cast<size_t>(smaller)];
            int id = -1;
            for (int i = 0; i + 2 < list.GetCount() && id < 0; i += 3) {
                if (list[i] == larger)
                    id = list[i + 2];
            }
            // Faces sharing an edge file it under the same smaller vertex whatever their winding,
            // so the second face finds the first one's id here.
            if (id < 0)
                id = nextId++;
            if (!list.AddConnection(larger, f, id))
                return -1;
        }
    }
    return nextId;
}

void GeometryObject::GetFaceEdgeIds(const std::vector<VertexConnections>& connections, int face, int ids[3]) const
{
    for (int k = 0; k < 3; ++k)
        ids[k] = 0;
    // An out-of-range face leaves all three ids at 0.
    if (face < 0 || face >= m_FaceCount)
        return;
    const int32_t* c = m_Faces[face].corners;
    for (int k = 0; k < 3; ++k)
        ids[k] = FindEdgeId(connections, c[k], c[(k + 1) % 3]);
}

bool GeometryObject::ShowConcavity()
{
    // The result is computed once; m_Concavity is set only at the very end, so a failed call
    // leaves it empty and the next call starts over.
    if (m_Concavity)
        return true;
    const size_t vertexCount = static_cast<size_t>(m_VertexCount);
    // Declared before the lists that point to it, so it is destroyed after them.
    Utils::MemoryPool pool(ConcavityPoolBlockSize);
    std::vector<VertexConnections> connections;
    int edgeCount = -1;
    try {
        connections.resize(vertexCount);
        for (VertexConnections& list : connections)
            list.SetPool(&pool);
        edgeCount = BuildEdgeIds(connections);
    } catch (const std::bad_alloc&) {
        edgeCount = -1;
    }
    // The arrays must start zeroed: sums accumulate in them, and an edge without a computed angle
    // counts as flat.
    std::unique_ptr<double[]> angles;
    std::unique_ptr<double[]> values(new (std::nothrow) double[vertexCount]());
    std::unique_ptr<double[]> neighbourSums(new (std::nothrow) double[vertexCount]());
    std::unique_ptr<uint16_t[]> counters(new (std::nothrow) uint16_t[vertexCount]());
    // Allocated only for a valid count, since -1 cast to size_t would be a huge size.
    if (edgeCount >= 0)
        angles.reset(new (std::nothrow) double[static_cast<size_t>(edgeCount)]());
    if (edgeCount < 0 || !angles || !values || !neighbourSums || !counters) {
        Utils::WriteLog("GeometryObject::ShowConcavity memory error");
        return false;
    }

    // Signed dihedral angle (degrees) of every edge shared by a pair of triples.
    for (size_t i = 0; i < vertexCount; ++i) {
        const VertexConnections& list = connections[i];
        for (int t = 0; t + 2 < list.GetCount(); t += 3) {
            int later = -1;
            int matches = 0;
            for (int u = t + 3; u + 2 < list.GetCount(); u += 3) {
                if (list[u + 2] == list[t + 2]) {
                    ++matches;
                    later = u;
                }
            }
            // With two triples the first finds one match and the second none, so the angle is
            // computed once. A border edge has no match and keeps 0. With three triples the second
            // one finds a single match, so the last two set the angle.
            if (matches != 1)
                continue;
            const Face& first = m_Faces[list[t + 1]];
            const Face& second = m_Faces[list[later + 1]];
            Math::Plane plane;
            plane.SetFromPointAndNormal(m_Vertices[i].position, Math::Vector(first.normal));
            // The corner of the second face off the shared edge tells which way the fold goes; in
            // front of the first face's plane makes the angle negative.
            int far = second.corners[0];
            for (int corner : second.corners) {
                if (corner != static_cast<int>(i) && corner != list[t]) {
                    far = corner;
                    break;
                }
            }
            const bool inFront = plane.IsInFront(m_Vertices[far].position, DBL_EPSILON);
            const double x = Math::Vector(first.normal).Dot(Math::Vector(second.normal));
            // Rounding can push the dot product of near-parallel normals just past 1, where acos
            // would give NaN.
            const double angle = x > 1.0 ? 0.0 : (x < -1.0 ? M_PI : std::acos(x));
            angles[static_cast<size_t>(list[t + 2])] = (inFront ? -angle : angle) * 180.0 / 3.1415;
        }
    }

    // Mean angle of the edges around each vertex, over faces large enough to trust.
    int ids[3];
    for (int f = 0; f < m_FaceCount; ++f) {
        const int32_t* c = m_Faces[f].corners;
        const Math::Point& a = m_Vertices[c[0]].position;
        const Math::Point& b = m_Vertices[c[1]].position;
        const Math::Point& d = m_Vertices[c[2]].position;
        // Written as a negated comparison so that a NaN area is skipped too.
        if (!((a - b).Cross(d - b).Length() * 0.5f > MinimumFaceArea))
            continue;
        GetFaceEdgeIds(connections, f, ids);
        for (int k = 0; k < 3; ++k) {
            const double angle = angles[static_cast<size_t>(ids[k])];
            values[static_cast<size_t>(c[k])] += angle;
            values[static_cast<size_t>(c[(k + 1) % 3])] += angle;
            // Counts both edges that meet at this corner: edge k, and the previous one, added as
            // the far end of its own step. An edge shared by two faces is thus weighted twice, a
            // border edge once.
            counters[static_cast<size_t>(c[k])] += 2;
        }
    }
    for (size_t v = 0; v < vertexCount; ++v) {
        if (counters[v] != 0)
            values[v] /= counters[v];
        // Cleared for reuse by the neighbour pass.
        counters[v] = 0;
    }

    // Each vertex adds the mean of its neighbours (counted once per face).
    for (int f = 0; f < m_FaceCount; ++f) {
        const int32_t* c = m_Faces[f].corners;
        for (int k = 0; k < 3; ++k) {
            const size_t v = static_cast<size_t>(c[k]);
            // Sums go to a separate array so that every face reads unsmoothed means, whatever the
            // face order. Small faces take part here, so a vertex with no mean of its own still
            // picks up its neighbours'.
            neighbourSums[v] += values[static_cast<size_t>(c[(k + 1) % 3])] + values[static_cast<size_t>(c[(k + 2) % 3])];
            counters[v] += 2;
        }
    }
    double largest = 0.0;
    for (size_t v = 0; v < vertexCount; ++v) {
        if (counters[v] != 0)
            values[v] += neighbourSums[v] / counters[v];
        largest = std::max(largest, std::fabs(values[v]));
    }

    // A mesh without any fold (largest 0, e.g. a flat plate) is neutral everywhere: 0.5.
    const bool withColors = CreateVertexSecondaryColors(static_cast<unsigned>(vertexCount));
    for (size_t v = 0; v < vertexCount; ++v) {
        // Dividing by the largest magnitude cancels the unit and scale of the angles; the minus
        // sign lifts negative angles above 0.5.
        double value = largest > 0.0 ? 0.5 - values[v] / largest : 0.5;
        value = std::clamp(value, 0.0, 1.0);
        // Stretches the upper half without a jump at 0.5: 0.6 becomes 0.1 * 10 * 0.6 + 0.6 = 1.2
        // and 1.0 becomes 6.0, so stored values can exceed 1. Those at or below 0.5 stay as they
        // are.
        if (value > 0.5)
            value = (value - 0.5) * 10.0 * value + value;
        values[v] = value;
        // Alpha is centred on 0 for a neutral vertex and runs from -0.5 to 5.5. Without the
        // colours the concavity is still stored and the call succeeds.
        if (withColors)
            m_SecondaryColors[v].a = static_cast<float>(value - 0.5);
    }
    m_Concavity = std::move(values);
    return true;
}

} // namespace Tovo::Geometry
