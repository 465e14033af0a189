#pragma once
// The distance from a picked point to a reference plane of the scene.

#include "tovo/math/Plane.h"
#include "tovo/measurements/MeasurementOf.h"
#include "tovo/measurements/PointMeasurementState.h"

namespace Tovo::Measurements {

/// The point-to-plane measurement's record.
using PointToPlaneMeasurementState = OnePointMeasurementState;

/// Unsigned distance from one picked point to a reference plane. The measurement keeps a copy of
/// the plane, refreshed while the scene still holds the plane, so that it goes on measuring (and
/// draws an end square in place of the plane) after the plane was deleted.
class PointToPlaneMeasurement : public MeasurementOf<PointToPlaneMeasurement, PointToPlaneMeasurementState> {
public:
    static constexpr bool RedrawsGeometry = false;
    static constexpr bool TestsObjectVisibility = true;

    /// An empty measurement without plane (the readers).
    explicit PointToPlaneMeasurement(Geometry::Geometry* owner);
    /// A measurement of a plane (not owned, may be null) with its point set.
    PointToPlaneMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& point,
                            CustomPlane* plane);

    std::wstring GetText() const override { return FormatText(L"mm"); }
    std::wstring GetUnit() const override { return L"mm"; }
    /// Distance of the point (world point when set and owned, else the stored point) from the
    /// plane; computed whether or not the point is set.
    float GetValue() const override;
    /// The point set and the plane defined.
    bool HasValue() const override;
    void Draw(bool current) const override;
    /// Stores the point, marks it set and the measurement visible; UpdateGeometry.
    void SetPoint(int index, const Math::GeometryObjectPoint& point) override;
    /// Takes the point when none is set (one undo step); false otherwise.
    bool AppendPoint(const Math::GeometryObjectPoint& point) override;

    /// The reference plane (null when none was given or found).
    CustomPlane* GetCustomPlane() const { return m_Plane; }
    /// The plane as last seen (after a refresh from the scene's plane).
    Math::Plane GetPlaneCopy() const;
    /// Replaces the kept copy (the readers restore the stored coefficients).
    void SetPlaneCopy(const Math::Plane& plane) { m_PlaneCopy = plane; }

private:
    // Refreshes the copy from the plane while the scene holds it; whether it does.
    bool RefreshCopy() const;

    CustomPlane* m_Plane = nullptr;
    mutable Math::Plane m_PlaneCopy;
};

} // namespace Tovo::Measurements
