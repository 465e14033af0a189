#pragma once
// The angle at a vertex between two arms, from three points picked on the meshes of a scene.

#include "tovo/measurements/MeasurementOf.h"
#include "tovo/measurements/PointMeasurementState.h"

namespace Tovo::Measurements {

/// Angle in degrees at point 1 between the arms to points 0 and 2, measured between their feet
/// on the scene's measurements projection plane when there is one (whatever the selector).
class AngleMeasurement : public MeasurementOf<AngleMeasurement, ThreePointMeasurementState> {
public:
    static constexpr bool RedrawsGeometry = true;
    static constexpr bool TestsObjectVisibility = true;

    /// An empty measurement.
    explicit AngleMeasurement(Geometry::Geometry* owner);
    /// A named measurement without points.
    AngleMeasurement(Geometry::Geometry* owner, const std::wstring& name);
    /// A named measurement with its first point set.
    AngleMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first);

    std::wstring GetDisplayText() const override { return GetText(); }
    std::wstring GetText() const override { return FormatText(L"deg"); }
    std::wstring GetUnit() const override { return L"deg"; }
    /// The main angle in degrees; 0 until all three points are set.
    float GetValue() const override;
    /// All three points set and both arms of non-zero length.
    bool HasValue() const override;
    void Draw(bool current) const override;
    /// The third point, the second, or a new start at point 0 (one undo step).
    bool AppendPoint(const Math::GeometryObjectPoint& point) override;

    /// The main angle (returned) and the angles of the projections onto the shown grid planes
    /// (XY flag: the grid's x-z plane, YZ: y-z, ZX: x-y); outputs of hidden planes, and all three
    /// while the scene hides its grid, are 0.
    float GetProjectedAngles(float& first, float& second, float& third) const;
    /// As AppendPoint without recording and without moving the label (temporary angles).
    void AppendPointWithoutHistory(const Math::GeometryObjectPoint& point);
    /// All three points set.
    bool HasAllPoints() const { return m_State.set[0] && m_State.set[1] && m_State.set[2]; }

private:
    // World points, on the measurements projection plane when there is one; false unless all set.
    bool MeasuredPoints(std::vector<Math::Point>& points) const;
    // Stores the point in the next slot; true when it completed the angle.
    bool Store(const Math::GeometryObjectPoint& point);
};

} // namespace Tovo::Measurements
