// The faces near a tooth: those whose three corners lie inside a sphere around the tooth's
// measurement points or around its contour.
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include <algorithm>
#include <vector>

namespace Tovo::Contours {

namespace {

// Radius factors over the spread of the points around their centre.
constexpr double MeasurementPointsFactor = 2.0;
// SelectFacesAroundTooth takes this factor when it falls back on the contour, while the selection
// on an object scales contour points by the factor above: a spread of 4 gives a radius of 12 here
// and 8 there.
constexpr double ContourFactor = 3.0;

// The mean of the points and the largest distance of a point from it.
void PointSpread(const std::vector<Math::VectorD>& points, Math::VectorD& centre, double& spread)
{
    centre = Math::VectorD();
    for (const Math::VectorD& p : points)
        centre += p;
    // No points leave the centre as constructed and the spread at 0; the callers' radius is then 0
    // and their strict distance tests pick no vertex.
    if (!points.empty())
        centre *= 1.0 / static_cast<double>(points.size());
    // Points at x = 0, 0 and 6 have the mean 2 and the spread 4, set by the farthest point.
    spread = 0.0;
    for (const Math::VectorD& p : points)
        spread = std::max(spread, (p - centre).Length());
}

std::vector<Math::VectorD> PointPositions(const std::vector<Math::GeometryObjectPoint>& points)
{
    std::vector<Math::VectorD> positions;
    for (const Math::GeometryObjectPoint& point : points)
        positions.emplace_back(point.point);
    return positions;
}

} // namespace

// Marks the vertices inside the sphere in one pass and gathers the faces with three marked corners
// in a second. Without an owner it returns before clearing, so selected keeps its earlier content;
// a null tooth is accepted and leads to the contour's points.
void ToothContour::SelectFacesAroundTooth(std::vector<Geometry::WorkFace>& faces,
                                          std::vector<Geometry::WorkVertex>& vertices, std::vector<int>& selected,
                                          const Brackets::BracketTooth* tooth, bool keepPoints)
{
    if (!m_Owner)
        return;
    selected.clear();
    Math::VectorD centre;
    double spread = 0.0;
    double radius = 0.0;
    if (tooth && tooth->HasMeasurementPoints()) {
        std::vector<Math::VectorD> points;
        for (int i = 0; i < 4; ++i)
            points.emplace_back(tooth->GetMeasurementPoint(i).point);
        PointSpread(points, centre, spread);
        radius = MeasurementPointsFactor * spread;
    } else {
        PointSpread(PointPositions(m_Points), centre, spread);
        radius = ContourFactor * spread;
    }
    // The loop below sets marks but never takes one away, so a mark left from earlier use would
    // widen the selection.
    for (Geometry::WorkVertex& vertex : vertices)
        vertex.flag = 0;
    for (const Geometry::WorkFace& face : faces) {
        if (face.split)
            continue;
        for (int corner : face.corners) {
            Geometry::WorkVertex& vertex = vertices[static_cast<size_t>(corner)];
            // Faces share corners, so the flag test spares a marked vertex a second distance. A
            // vertex exactly at the radius stays outside.
            if (!vertex.flag && (vertex.position - centre).Length() < radius)
                vertex.flag = 1;
        }
    }
    for (size_t f = 0; f < faces.size(); ++f) {
        const int32_t* c = faces[f].corners;
        if (vertices[static_cast<size_t>(c[0])].flag && vertices[static_cast<size_t>(c[1])].flag &&
            vertices[static_cast<size_t>(c[2])].flag) {
            selected.push_back(static_cast<int>(f));
            // The corners are appended, three per face, so a corner shared by two selected faces
            // is kept twice.
            if (keepPoints) {
                for (int k = 0; k < 3; ++k)
                    m_PlanePoints.push_back(vertices[static_cast<size_t>(c[k])].position);
            }
        }
    }
}

// The first point's object supplies the mesh for all the points; the other object ids are not
// read. Empty points leave selected as it was, while an object that is not found leaves it empty.
void ToothContour::SelectObjectFacesAroundPoints(std::vector<int>& selected,
                                                 const std::vector<Math::GeometryObjectPoint>& points, bool keepPoints)
{
    if (points.empty() || !m_Owner)
        return;
    selected.clear();
    const Geometry::GeometryObject* object = m_Owner->GetGeometryObject(points.front().objectId);
    if (!object)
        return;
    Math::VectorD centre;
    double spread = 0.0;
    PointSpread(PointPositions(points), centre, spread);
    const double radius = MeasurementPointsFactor * spread;
    // The object is reached through a const pointer, so the marks live in an array indexed by
    // vertex and not in the mesh.
    std::vector<char> inside(static_cast<size_t>(object->GetVertexCount()), 0);
    for (int v = 0; v < object->GetVertexCount(); ++v)
        inside[static_cast<size_t>(v)] = (Math::VectorD(object->GetVertices()[v].position) - centre).Length() < radius;
    for (int f = 0; f < object->GetFaceCount(); ++f) {
        const int32_t* c = object->GetFaces()[f].corners;
        if (inside[static_cast<size_t>(c[0])] && inside[static_cast<size_t>(c[1])] && inside[static_cast<size_t>(c[2])]) {
            selected.push_back(f);
            if (keepPoints) {
                for (int k = 0; k < 3; ++k)
                    m_PlanePoints.emplace_back(object->GetVertices()[c[k]].position);
            }
        }
    }
}

void ToothContour::SelectObjectFacesAroundContour(std::vector<int>& selected, bool keepPoints)
{
    const std::vector<Math::GeometryObjectPoint> points = m_Points;
    SelectObjectFacesAroundPoints(selected, points, keepPoints);
}

} // namespace Tovo::Contours
