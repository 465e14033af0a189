// Bringing a contour's raw point list back to an even line on the tooth's region: re-spacing
// along its length, and placing each point on the region's faces.
#include "tovo/contours/ToothContour.h"

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"

#include <cfloat>
#include <cmath>
#include <ctime>
#include <random>

namespace Tovo::Contours {

namespace {

using Math::GeometryObjectPoint;
using Math::VectorD;

// Re-spacing: the targets lie this far apart at most; the second point needs more than the first
// gap beyond the first, every later one at least the second gap beyond the one before.
constexpr double ResampleStep = 0.2;
constexpr double FirstGap = 0.8;
constexpr double LaterGap = 0.5;
// A list needs more points than this to be re-spaced.
constexpr size_t ResampleMinimum = 4;

// Placing: faces whose first corner lies farther than this from the point take no part; a hit on
// the line along the direction counts when nearer than the hit limit; otherwise the point falls
// into the face of the nearest corner within the fallback limit.
constexpr double NearFaceLimit = 2.0;
constexpr double HitStart = 100.0;
constexpr double HitLimit = 0.6;
constexpr double FallbackLimit = 1.0;

// The object of the list's first point, when it has faces and vertices.
const Geometry::GeometryObject* ListObject(const Geometry::Geometry* owner,
                                           const std::vector<GeometryObjectPoint>& points)
{
    if (!owner || points.empty())
        return nullptr;
    const Geometry::GeometryObject* object = owner->GetGeometryObject(points.front().objectId);
    if (!object || object->GetFaceCount() <= 0 || object->GetVertexCount() <= 0)
        return nullptr;
    return object;
}

VectorD Corner(const Geometry::GeometryObject& object, const Geometry::Face& face, int slot)
{
    return VectorD(object.GetVertices()[face.corners[slot % 3]].position);
}

Math::Point ToPoint(const VectorD& v)
{
    return Math::Point(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

} // namespace

void ToothContour::AverageFaceNormal(const std::vector<int>& region, const std::vector<GeometryObjectPoint>& points,
                                     VectorD& normal) const
{
    const Geometry::GeometryObject* object = ListObject(m_Owner, points);
    if (!object || region.empty())
        return;
    for (int f : region) {
        if (f >= 0 && f < object->GetFaceCount())
            normal += VectorD(object->GetFaces()[f].normal);
    }
    normal *= 1.0 / static_cast<double>(region.size());
    normal.Normalize();
}

void ToothContour::ResamplePoints(std::vector<GeometryObjectPoint>& points)
{
    std::vector<VectorD> p;
    p.reserve(points.size());
    for (const GeometryObjectPoint& point : points)
        p.emplace_back(point.point);
    const int objectId = points.empty() ? 0 : points.front().objectId;
    points.clear();
    if (p.size() <= ResampleMinimum)
        return;

    double length = 0.0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        length += (p[i + 1] - p[i]).Length();
    const int count = static_cast<int>(length / ResampleStep);
    if (count <= 0)
        return;
    const double step = length / count;

    size_t segment = 0;
    double segmentStart = 0.0;
    double lastKept = 0.0;
    for (int j = 0; j < count; ++j) {
        const double target = j * step;
        // Walk on to the segment holding the target; the one after the last point closes the loop.
        while (segment < p.size()) {
            const double segmentLength = (p[(segment + 1) % p.size()] - p[segment]).Length();
            if (target < segmentStart + segmentLength)
                break;
            segmentStart += segmentLength;
            ++segment;
        }
        if (segment >= p.size())
            break;
        const bool keep = points.empty() || (points.size() == 1 && target - lastKept > FirstGap) ||
                          (points.size() > 1 && target - lastKept >= LaterGap);
        if (!keep)
            continue;
        VectorD direction = p[(segment + 1) % p.size()] - p[segment];
        direction.Normalize();
        points.emplace_back(ToPoint(p[segment] + direction.Scale(target - segmentStart)), objectId, -1);
        lastKept = target;
    }
}

void ToothContour::ProjectPointsOntoRegion(const std::vector<int>& region,
                                           std::vector<GeometryObjectPoint>& points) const
{
    if (points.size() < 2) {
        points.clear();
        return;
    }
    VectorD direction;
    AverageFaceNormal(region, points, direction);
    std::vector<GeometryObjectPoint> placed;
    placed.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        GeometryObjectPoint point = PlacePointOnRegion(region, points, static_cast<int>(i), direction);
        if (point.index != -1)
            placed.push_back(point);
    }
    points.swap(placed);
}

GeometryObjectPoint ToothContour::PlacePointOnRegion(const std::vector<int>& region,
                                                     const std::vector<GeometryObjectPoint>& points, int index,
                                                     const VectorD& direction) const
{
    const GeometryObjectPoint& original = points[static_cast<size_t>(index)];
    const Geometry::GeometryObject* object = ListObject(m_Owner, points);
    if (!object)
        return original;
    const int objectId = points.front().objectId;
    const VectorD p(original.point);
    GeometryObjectPoint result(original.point, objectId, -1);

    double nearest = HitStart;
    for (int f : region) {
        if (f < 0 || f >= object->GetFaceCount())
            continue;
        const Geometry::Face& face = object->GetFaces()[f];
        const VectorD v0 = Corner(*object, face, 0), v1 = Corner(*object, face, 1), v2 = Corner(*object, face, 2);
        if ((v0 - p).Length() > NearFaceLimit)
            continue;
        const VectorD n(face.normal);
        Math::PlaneD sides[3];
        sides[0].SetFromPoints(v0, v1, v1 + n);
        sides[1].SetFromPoints(v1, v2, v2 + n);
        sides[2].SetFromPoints(v2, v0, v0 + n);
        Math::PlaneD plane;
        plane.SetFromPoints(v0, v1, v2);
        // A line along the face (or no direction at all, as the mean normal of a closed region
        // can be) does not meet it.
        if (std::fabs(plane.normal.Dot(direction)) <= DBL_EPSILON)
            continue;
        const VectorD hit = plane.IntersectLine(p, p + direction);
        bool inside = true;
        for (const Math::PlaneD& side : sides)
            inside = inside && side.IsInFront(hit, DBL_EPSILON);
        if (!inside)
            continue;
        const double distance = (hit - p).Length();
        if (distance < nearest) {
            nearest = distance;
            if (distance < HitLimit)
                result = GeometryObjectPoint(ToPoint(hit), objectId, f);
        }
    }
    if (result.index != -1)
        return result;

    // No face along the direction: a spot inside the face of the nearest corner. The draws
    // repeat within one second and leave the process's random sequence alone.
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    auto fraction = [&random]() { return static_cast<double>(random() % 6 + 2) * 0.1; };
    double best = FallbackLimit;
    for (int f : region) {
        if (f < 0 || f >= object->GetFaceCount())
            continue;
        const Geometry::Face& face = object->GetFaces()[f];
        if ((Corner(*object, face, 0) - p).Length() > NearFaceLimit)
            continue;
        for (int k = 0; k < 3; ++k) {
            const VectorD corner = Corner(*object, face, k);
            const double distance = (corner - p).Length();
            if (distance >= best)
                continue;
            best = distance;
            const double f1 = fraction();
            const double f2 = fraction();
            VectorD m = corner + (Corner(*object, face, k + 1) - corner).Scale(f1);
            m = m + (Corner(*object, face, k + 2) - m).Scale(f2);
            result = GeometryObjectPoint(ToPoint(m), objectId, f);
        }
    }
    return result;
}

} // namespace Tovo::Contours
