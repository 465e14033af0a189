#pragma once
// The front-to-back overlap of the incisors.

#include "tovo/measurements/IncisorOverlapMeasurement.h"

namespace Tovo::Measurements {

/// The overjet: the front-to-back overlap of the incisors, the distance of point 2 before or behind point 1.
class OverjetMeasurement : public IncisorOverlapMeasurement<OverjetMeasurement> {
public:
    /// An empty measurement.
    explicit OverjetMeasurement(Geometry::Geometry* owner) : IncisorOverlapMeasurement(owner, std::wstring(), 0) {}
    /// A named measurement without points.
    OverjetMeasurement(Geometry::Geometry* owner, const std::wstring& name) : IncisorOverlapMeasurement(owner, name, 0) {}
    /// A named measurement with its first point set.
    OverjetMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first)
        : IncisorOverlapMeasurement(owner, name, 0)
    {
        m_State.points[0] = first;
        m_State.set[0] = true;
    }

    /// The normal of the reference plane through point 1.
    static Math::Point Normal() { return Math::Point(0, 1, 0); }
};

} // namespace Tovo::Measurements
