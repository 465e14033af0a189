#pragma once
// The distance from a picked point to the line through two other picked points.

#include "tovo/measurements/MeasurementOf.h"
#include "tovo/measurements/PointMeasurementState.h"

namespace Tovo::Measurements {

/// Distance from point 2 to the line through points 0 and 1, in world space; the projection
/// selector is kept but not used by the value. Serves tooth measurements of that shape. Its
/// edits other than appending and clearing record no undo step of their own.
class PointToLineMeasurement : public MeasurementOf<PointToLineMeasurement, ThreePointMeasurementState> {
public:
    static constexpr bool RedrawsGeometry = true;
    static constexpr bool TestsObjectVisibility = true;

    /// A measurement with its first point set (the study reader).
    PointToLineMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first,
                           int selector);
    /// A measurement without points (tooth measurements).
    PointToLineMeasurement(Geometry::Geometry* owner, int selector);

    std::wstring GetText() const override { return FormatText(L"mm"); }
    std::wstring GetUnit() const override { return L"mm"; }
    /// |P2 - F| with F the foot of P2 on the line P0-P1; 0 until all three points are set or
    /// while points 0 and 1 coincide.
    float GetValue() const override;
    /// All three points set and the line defined (points 0 and 1 apart).
    bool HasValue() const override;
    void Draw(bool current) const override;
    /// Renames without recording; StateModified and UpdateState.
    void SetName(const std::wstring& name) override;
    /// Drops and zeroes the three points without recording.
    void Clear() override;
    /// As the base, but never records.
    int PickPoint(float x, float y, const Math::Matrix& view, bool record) override;
    /// SetPoint; never records.
    void SetPointWithHistory(int index, const Math::GeometryObjectPoint& point, bool record) override;
    /// Drops the three set flags without recording.
    void ClearPoints() override;
    /// Re-binds the points; records nothing.
    void ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* set) override;
    bool AppendPoint(const Math::GeometryObjectPoint& point) override { return AppendPointWithHistorySet(point, nullptr); }

    /// Takes the next point in the order 0, 1, 2 (a fourth starts over at 0); StateModified, and
    /// without a set also UpdateState and UpdateGeometry. Nothing is recorded.
    bool AppendPointWithHistorySet(const Math::GeometryObjectPoint& point, History::HistorySet* set);

private:
    // World points and the foot of P2 on the line; false unless all three set and P0 != P1.
    bool Feet(std::vector<Math::Point>& world, Math::Point& foot) const;
};

} // namespace Tovo::Measurements
