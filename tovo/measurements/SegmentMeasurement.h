#pragma once
// The length of a polyline of points picked on the meshes of a scene.

#include "tovo/measurements/PolylineMeasurement.h"

namespace Tovo::Measurements {

/// Length of the polyline through the picked points, between their feet on the projection plane
/// of its selector when there is one.
class SegmentMeasurement : public PolylineMeasurement<SegmentMeasurement> {
public:
    static constexpr bool ClosesOutline = false;

    /// A polyline starting with its first point.
    SegmentMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first,
                       int selector);

    std::wstring GetUnit() const override { return L"mm"; }
    /// The sum of the pieces' lengths; 0 with fewer than two entries.
    float GetValue() const override;
    /// At least two entries, all picked, and a length above zero.
    bool HasValue() const override;
};

} // namespace Tovo::Measurements
