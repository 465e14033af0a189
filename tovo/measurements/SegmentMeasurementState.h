#pragma once
// The state record of the polyline measurements.

#include "tovo/math/Color.h"
#include "tovo/math/GeometryObjectPoint.h"

#include <string>
#include <vector>

namespace Tovo::Measurements {

/// One picked point of a polyline and whether it is set.
struct SegmentPoint {
    Math::GeometryObjectPoint point;
    bool picked = false;
};

/// The points of a polyline in picking order, name, flags and the stored colour. Undo copies and
/// exchanges the record whole, point list included.
struct SegmentMeasurementState {
    std::vector<SegmentPoint> points;
    std::wstring name;
    bool visible = true;
    /// Set when the measurement was declared not measurable (the study calls it "Unavailable").
    bool cleared = false;
    /// No further points are appended to this measurement.
    bool selectionFinished = false;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    int Count() const { return static_cast<int>(points.size()); }
    Math::GeometryObjectPoint& At(int i) { return points[static_cast<std::size_t>(i)].point; }
    const Math::GeometryObjectPoint& At(int i) const { return points[static_cast<std::size_t>(i)].point; }
    bool IsSet(int i) const { return points[static_cast<std::size_t>(i)].picked; }
    void MarkSet(int i, bool value) { points[static_cast<std::size_t>(i)].picked = value; }
};

} // namespace Tovo::Measurements
