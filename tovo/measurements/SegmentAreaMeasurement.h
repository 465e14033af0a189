#pragma once
// The surface area of the current mesh inside a polygon of points picked on it.

#include "tovo/measurements/PolylineMeasurement.h"

namespace Tovo::Measurements {

/// Surface area of the scene's current mesh inside the closed polyline of the picked points
/// (SurfaceAreaInOutline), whichever way round the outline was drawn.
class SegmentAreaMeasurement : public PolylineMeasurement<SegmentAreaMeasurement> {
public:
    static constexpr bool ClosesOutline = true;

    /// A polygon starting with its first point.
    SegmentAreaMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first,
                           int selector);

    std::wstring GetUnit() const override { return L"mm^2"; }
    /// The area inside; 0 with fewer than three entries, without owner or current mesh, and when
    /// every point lies on one line (the outline encloses nothing).
    float GetValue() const override;
    /// Three entries or more, all picked, a current mesh and not all points on one line.
    bool HasValue() const override;

private:
    // The scene's current mesh and the outline in its coordinates; null without one.
    const Geometry::GeometryObject* OutlineOnMesh(std::vector<Math::Point>& outline) const;
};

} // namespace Tovo::Measurements
