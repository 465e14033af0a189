#pragma once
// A tooth measurement from one picked point to the line of another tooth measurement.

#include "tovo/measurements/MeasurementOf.h"
#include "tovo/measurements/PointMeasurementState.h"

namespace Tovo::Measurements {

/// The distance of one picked point from the line through the two points of the scene's
/// point-to-point tooth measurement of the reference kind (the anterior segment lengths: kind 52
/// to the line of kind 50, kind 53 to the line of kind 49). Never projected; it offers no world
/// point of its own.
class PointToPTPMeasurement : public MeasurementOf<PointToPTPMeasurement, OnePointMeasurementState> {
public:
    static constexpr bool RedrawsGeometry = false;
    static constexpr bool TestsObjectVisibility = true;

    /// An empty measurement to the line of the tooth measurement of referenceKind.
    PointToPTPMeasurement(Geometry::Geometry* owner, int referenceKind);

    std::wstring GetText() const override { return FormatText(L"mm"); }
    std::wstring GetUnit() const override { return L"mm"; }
    /// The distance of the point's world position from the reference line; 0 without the point,
    /// an owner or a complete reference.
    float GetValue() const override;
    /// The point set and a reference line of two distinct points.
    bool HasValue() const override;
    /// Always false: the point is only measured, never offered to other readers.
    bool GetWorldPoint(int /*index*/, Math::Point& /*point*/) const override { return false; }
    void Draw(bool current) const override;
    /// Replaces the one point as one undo step; true.
    bool AppendPoint(const Math::GeometryObjectPoint& point) override;

    /// The kind of the tooth measurement that gives the line (also the index stored with it).
    int GetReferenceKind() const { return m_ReferenceKind; }

private:
    // The world points of the reference measurement (created when the scene has none yet);
    // false when it is not a point-to-point measurement with both points.
    bool ReferenceLine(Math::Point& a, Math::Point& b) const;
    // The world position W of the point and its foot F on the reference line; false without the
    // point, an owner or a reference line of two distinct points.
    bool PointAndFoot(Math::Point& w, Math::Point& foot) const;

    int m_ReferenceKind;
};

} // namespace Tovo::Measurements
