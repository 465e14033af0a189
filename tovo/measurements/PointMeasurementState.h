#pragma once
// The state record of the measurements with a fixed number of points.

#include "tovo/math/Color.h"
#include "tovo/math/GeometryObjectPoint.h"

#include <array>
#include <string>

namespace Tovo::Measurements {

/// Name, N points in the coordinates of their meshes with one set flag each, the visible and
/// cleared flags and the stored colour. Undo copies and exchanges the record whole.
template <int N>
struct PointMeasurementState {
    std::wstring name;
    std::array<Math::GeometryObjectPoint, N> points{};
    std::array<bool, N> set{};
    bool visible = true;
    bool cleared = false;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    /// The number of point slots.
    int Count() const { return N; }
    /// Point slot i.
    Math::GeometryObjectPoint& At(int i) { return points[static_cast<std::size_t>(i)]; }
    const Math::GeometryObjectPoint& At(int i) const { return points[static_cast<std::size_t>(i)]; }
    /// Whether slot i is set.
    bool IsSet(int i) const { return set[static_cast<std::size_t>(i)]; }
    /// Marks slot i set or not.
    void MarkSet(int i, bool value) { set[static_cast<std::size_t>(i)] = value; }
};

/// The reference point's and the point-to-PTP measurement's record.
using OnePointMeasurementState = PointMeasurementState<1>;
/// The point-to-point measurement's record.
using TwoPointMeasurementState = PointMeasurementState<2>;
/// The angle, overbite and overjet measurements' record.
using ThreePointMeasurementState = PointMeasurementState<3>;

} // namespace Tovo::Measurements
