#pragma once
// The vertical overlap of the incisors.

#include "tovo/measurements/IncisorOverlapMeasurement.h"

namespace Tovo::Measurements {

/// The overbite: the vertical overlap of the incisors, the height of point 2 over or under point 1.
class OverbiteMeasurement : public IncisorOverlapMeasurement<OverbiteMeasurement> {
public:
    /// An empty measurement.
    explicit OverbiteMeasurement(Geometry::Geometry* owner) : IncisorOverlapMeasurement(owner, std::wstring(), 0) {}
    /// A named measurement without points.
    OverbiteMeasurement(Geometry::Geometry* owner, const std::wstring& name) : IncisorOverlapMeasurement(owner, name, 0) {}
    /// A named measurement with its first point set.
    OverbiteMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first)
        : IncisorOverlapMeasurement(owner, name, 0)
    {
        m_State.points[0] = first;
        m_State.set[0] = true;
    }

    /// The normal of the reference plane through point 1.
    static Math::Point Normal() { return Math::Point(0, 0, 1); }
};

} // namespace Tovo::Measurements
