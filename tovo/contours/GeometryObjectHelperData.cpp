/*
 * Prepares per-vertex data of one mesh for a path search: neighbour lists, one face per vertex,
 * and a record saying whether the search may enter the vertex. The constructor builds the first
 * two, which then stay fixed. For each search ClearShortestPathVertexDat must come first, as it
 * makes the records and allows a region. The two Exclude methods then narrow that region; they
 * clear allowed flags and never set one, so their order does not matter.
 */
#include "tovo/contours/GeometryObjectHelperData.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Plane.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tovo::Contours {

namespace {

constexpr int NeighbourPoolBlockSize = 10000000;
// How far behind the plane through a path's ends and the axis the path may still run.
constexpr float BehindPlaneMargin = 1.5f;

} // namespace

GeometryObjectHelperData::GeometryObjectHelperData(Geometry::GeometryObject* object)
    : m_Object(object)
    , m_Pool(NeighbourPoolBlockSize)
{
    BuildConnections();
}

GeometryObjectHelperData::~GeometryObjectHelperData()
{
    // The lists' arrays belong to the pool, which frees them all at once.
    m_Neighbours.clear();
    // Runs after the lists are gone, so that no list is left pointing into freed memory.
    m_Pool.FreeAll();
}

void GeometryObjectHelperData::BuildConnections()
{
    if (!m_Object)
        return;
    const int vertexCount = m_Object->GetVertexCount();
    try {
        m_Neighbours.resize(static_cast<size_t>(vertexCount));
        m_VertexFaces.assign(static_cast<size_t>(vertexCount), -1);
    } catch (const std::bad_alloc&) {
        // Both tables are emptied together, so a failure never leaves one at full length beside an
        // empty one.
        m_Neighbours.clear();
        m_VertexFaces.clear();
        Utils::WriteLog("GeometryObjectHelperData::BuildConnections memory error");
        return;
    }
    // Each list gets its pool before the neighbours are collected, since its array is to come from
    // there.
    for (Geometry::VertexConnections& list : m_Neighbours)
        list.SetPool(&m_Pool);
    if (!m_Object->BuildVertexNeighbours(m_Neighbours))
        Utils::WriteLog("GeometryObjectHelperData::BuildConnections memory error");
    const Geometry::Face* faces = m_Object->GetFaces();
    // Walks downwards so that the lowest face index wins: a vertex shared by faces 7 and 3 is
    // given 7 first and then 3.
    for (int f = m_Object->GetFaceCount() - 1; f >= 0; --f) {
        for (int corner : faces[f].corners)
            m_VertexFaces[static_cast<size_t>(corner)] = f;
    }
}

bool GeometryObjectHelperData::ClearShortestPathVertexDat(const std::vector<int>& faces)
{
    if (!m_Object)
        return false;
    const int vertexCount = m_Object->GetVertexCount();
    // The old records are freed before the new ones are requested, so the two arrays never exist
    // together. If the request fails the pointer stays null, and the Exclude methods then do
    // nothing.
    m_PathRecords.reset();
    m_PathRecords.reset(new (std::nothrow) PathRecord[static_cast<size_t>(vertexCount > 0 ? vertexCount : 0)]);
    if (!m_PathRecords) {
        Utils::WriteLog("GeometryObjectHelperData::ClearShortestPathVertexDat memory error");
        return false;
    }
    const Geometry::Face* meshFaces = m_Object->GetFaces();
    const int faceCount = m_Object->GetFaceCount();
    for (int f : faces) {
        if (f < 0 || f >= faceCount)
            continue;
        for (int corner : meshFaces[f].corners)
            m_PathRecords[static_cast<size_t>(corner)].allowed = 1;
    }
    return true;
}

void GeometryObjectHelperData::ExcludeToothCore(const Math::Point& axisTop, const Math::Point& axisBottom,
                                                const Math::Point& m0, const Math::Point& m1, const Math::Point& m2,
                                                const Math::Point& m3)
{
    if (!m_Object || !m_PathRecords)
        return;
    // The base plane holds m2, m3 and the axis bottom; the side plane holds the middle of m0 and
    // m1, the base normal and the axis direction. Distances to them serve as the two coordinates
    // of an ellipse across the tooth. Position along the axis is not limited.
    const Math::Vector axis = axisTop - axisBottom;
    Math::Plane base;
    base.SetFromPoints(m2, axisBottom, m3);
    const Math::Point mid((m0.x + m1.x) * 0.5f, (m0.y + m1.y) * 0.5f, (m0.z + m1.z) * 0.5f);
    Math::Plane side;
    side.SetFromPoints(mid, mid + Math::Vector(base.normal), mid + axis);
    const double across = std::min(side.Distance(m2), side.Distance(m3)) - 1.0;
    const double along = Math::Vector((m0 - m1) * 0.5f).Length() - 1.0;
    // Also protects the divisions below from a zero half-axis. With m0 and m1 2 apart, along is 1
    // - 1 = 0 and the region stays whole. The negated form catches NaN too.
    if (!(across > 0.0) || !(along > 0.0))
        return;
    const double a2 = across * across;
    const double g2 = along * along;
    const Geometry::Vertex* vertices = m_Object->GetVertices();
    for (int v = 0; v < m_Object->GetVertexCount(); ++v) {
        PathRecord& record = m_PathRecords[static_cast<size_t>(v)];
        if (!record.allowed)
            continue;
        const double t = side.Distance(vertices[v].position);
        const double l = base.Distance(vertices[v].position);
        // Both parts are t²/a2 + l²/g2 < 1, solved once for t and once for l. With half-axes
        // across 3 and along 4, a vertex at t = 1, l = 2 gives 6.75 > 1 and 4 < 14.2 and is taken
        // out; one at t = 3, l = 0 lies on the rim and stays.
        if (a2 - l * l * a2 / g2 > t * t && l * l < g2 - t * t * g2 / a2)
            record.allowed = 0;
    }
}

void GeometryObjectHelperData::ExcludeBehindPlane(const Math::Point& axisBottom, const Math::Point& a,
                                                  const Math::Point& b)
{
    if (!m_Object || !m_PathRecords)
        return;
    Math::Plane through;
    through.SetFromPoints(a, b, axisBottom);
    const Math::Vector normal(through.normal);
    Math::Plane behind;
    // The margin keeps vertices slightly behind the plane usable: one 1 behind it stays, one 2
    // behind it goes. Which side counts as behind follows from the order of a and b.
    behind.SetFromPointAndNormal(a - normal * BehindPlaneMargin, normal);
    const Geometry::Vertex* vertices = m_Object->GetVertices();
    for (int v = 0; v < m_Object->GetVertexCount(); ++v) {
        PathRecord& record = m_PathRecords[static_cast<size_t>(v)];
        if (record.allowed && !behind.IsInFront(vertices[v].position, 0.0))
            record.allowed = 0;
    }
}

} // namespace Tovo::Contours
