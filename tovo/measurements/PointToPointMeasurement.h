#pragma once
// The distance between two points picked on the meshes of a scene.

#include "tovo/measurements/MeasurementOf.h"
#include "tovo/measurements/PointMeasurementState.h"

namespace Tovo::Measurements {

/// Distance between two picked points, optionally between their feet on the projection plane of
/// its selector. Serves free measurements, most tooth measurements (tooth widths) and program
/// items.
class PointToPointMeasurement : public MeasurementOf<PointToPointMeasurement, TwoPointMeasurementState> {
public:
    static constexpr bool RedrawsGeometry = true;
    static constexpr bool TestsObjectVisibility = true;

    /// A measurement with its first point set.
    PointToPointMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first,
                            int selector);
    /// A named measurement without points.
    PointToPointMeasurement(Geometry::Geometry* owner, const std::wstring& name, int selector);
    /// An unnamed measurement without points (tooth measurements, program items).
    PointToPointMeasurement(Geometry::Geometry* owner, int selector);

    std::wstring GetText() const override { return FormatText(L"mm"); }
    std::wstring GetUnit() const override { return L"mm"; }
    /// |W1 - W0| of the (projected) world points; 0 until both points are set.
    float GetValue() const override;
    bool HasValue() const override;
    void Draw(bool current) const override;
    /// The stored point 0 or 1; false when unset or without owner.
    bool GetPoint(int index, Math::Point& point) const override;
    bool AppendPoint(const Math::GeometryObjectPoint& point) override { return AppendPointWithHistorySet(point, nullptr); }

    /// Takes the second point, or starts over with point 0; recorded into set, else one undo step.
    bool AppendPointWithHistorySet(const Math::GeometryObjectPoint& point, History::HistorySet* set);
    /// Binds the points to two meshes (recorded into set when given); face indices 0; no notification.
    void SetObjectIds(int id0, int id1, History::HistorySet* set);
    /// Both points set.
    bool HasBothPoints() const { return m_State.set[0] && m_State.set[1]; }
    /// Neither point set.
    bool HasNoPoints() const { return !m_State.set[0] && !m_State.set[1]; }

private:
    // The world points, replaced by their feet when the selector names a plane; false unless both set.
    bool MeasuredPoints(Math::Point& a, Math::Point& b) const;
};

} // namespace Tovo::Measurements
