/*
 * Sums the lengths between consecutive picked points in world coordinates, or between their feet
 * when the selector has a projection plane.
 */
#include "tovo/measurements/SegmentMeasurement.h"

#include "tovo/math/VectorD.h"

namespace Tovo::Measurements {

namespace {

// Length of the polyline through the points.
double PolylineLength(const std::vector<Math::Point>& points)
{
    // The bound i + 1 < size() gives 0 for an empty list, where size() - 1 would wrap round.
    // Points (0,0,0), (3,4,0), (3,4,2) give 5 + 2 = 7.
    double length = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        length += (Math::VectorD(points[i + 1]) - Math::VectorD(points[i])).Length();
    return length;
}

} // namespace

SegmentMeasurement::SegmentMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                                       const Math::GeometryObjectPoint& first, int selector)
    : PolylineMeasurement(owner, name, first, selector)
{
}

float SegmentMeasurement::GetValue() const
{
    if (m_State.points.size() < 2)
        return 0.0f;
    std::vector<Math::Point> world;
    WorldPoints(world);
    // The feet replace the world points only when ProjectOnPlane reports success; otherwise the
    // length is taken in space.
    std::vector<Math::Point> feet;
    if (ProjectOnPlane(GetProjectionPlane(), world, feet))
        world = feet;
    return static_cast<float>(PolylineLength(world));
}

bool SegmentMeasurement::HasValue() const
{
    // A polyline of coincident points measures a genuine 0.
    return m_State.points.size() >= 2 && AllSet();
}

} // namespace Tovo::Measurements
