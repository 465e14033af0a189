#pragma once
// One point picked on a mesh, reported by its coordinates in the scene's own axes.

#include "tovo/measurements/MeasurementOf.h"
#include "tovo/measurements/PointMeasurementState.h"

namespace Tovo::Measurements {

/// A reference point: its text gives the point's coordinates in the scene's displayed axes and
/// how far its mesh's transform has moved it; its value is always 0.
class ReferencePointMeasurement : public MeasurementOf<ReferencePointMeasurement, OnePointMeasurementState> {
public:
    static constexpr bool RedrawsGeometry = true;
    static constexpr bool TestsObjectVisibility = true;

    /// A reference point with its point set.
    ReferencePointMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                              const Math::GeometryObjectPoint& point, int selector);
    /// An unnamed reference point without its point.
    ReferencePointMeasurement(Geometry::Geometry* owner, int selector);

    /// The name, then "X:", "Y:" and "Z:" lines with the offsets, two decimals.
    std::wstring GetText() const override;
    std::wstring GetUnit() const override { return L"mm"; }
    float GetValue() const override { return 0.0f; }
    /// The point is set.
    bool HasValue() const override { return m_State.set[0]; }
    void Draw(bool current) const override;
    bool AppendPoint(const Math::GeometryObjectPoint& point) override { return AppendPointWithHistorySet(point, nullptr); }

    /// The point in displayed axes (x, y, z) and its move by its mesh's transform (offsets);
    /// all 0 while the point is not set.
    void GetCoordinates(float& x, float& y, float& z, float& offsetX, float& offsetY, float& offsetZ) const;
    /// Replaces the point; recorded into set, else one undo step.
    bool AppendPointWithHistorySet(const Math::GeometryObjectPoint& point, History::HistorySet* set);
    /// SetName with record; without, renames with no undo step (StateModified, UpdateState).
    void Rename(const std::wstring& name, bool record);
};

} // namespace Tovo::Measurements
