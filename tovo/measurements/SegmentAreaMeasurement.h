#pragma once
// The surface area of the current mesh inside a polygon of points picked on it.

#include "tovo/measurements/PolylineMeasurement.h"

namespace Tovo::Measurements {

/// Area of the faces of the scene's current mesh that lie inside the closed polyline of the
/// picked points: behind none of the planes through every three cyclically consecutive points
/// (object coordinates). Which side is inside follows from the picking order.
class SegmentAreaMeasurement : public PolylineMeasurement<SegmentAreaMeasurement> {
public:
    static constexpr bool ClosesOutline = true;

    /// A polygon starting with its first point.
    SegmentAreaMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first,
                           int selector);

    std::wstring GetUnit() const override { return L"mm^2"; }
    /// The area inside; 0 with fewer than three entries, without owner or current mesh, and when
    /// every point lies on one line (no plane bounds anything).
    float GetValue() const override;
    /// Three entries or more, all picked, a current mesh and not all points on one line.
    bool HasValue() const override;

private:
    // The bounding planes; false when there are fewer than three points or all are degenerate.
    bool BoundingPlanes(std::vector<Math::Plane>& planes) const;
};

} // namespace Tovo::Measurements
