#pragma once
// The angle between two reference planes of the scene.

#include "tovo/math/Plane.h"
#include "tovo/measurements/MeasurementOf.h"
#include "tovo/measurements/PointMeasurementState.h"

namespace Tovo::Measurements {

/// The plane-to-plane measurement's record: name, flags and colour, no points.
using PlaneToPlaneMeasurementState = PointMeasurementState<0>;

/// Angle between two reference planes, folded into 0..90 degrees. Keeps a copy of each plane,
/// refreshed while the scene holds it, and draws the quad of a plane that was deleted itself.
/// Has no points: always complete, never picked.
class PlaneToPlaneMeasurement : public MeasurementOf<PlaneToPlaneMeasurement, PlaneToPlaneMeasurementState> {
public:
    static constexpr bool RedrawsGeometry = false;
    static constexpr bool TestsObjectVisibility = true;

    /// An empty measurement without planes (the study reader).
    explicit PlaneToPlaneMeasurement(Geometry::Geometry* owner);
    /// The angle between two planes (not owned), copied as they are now.
    PlaneToPlaneMeasurement(Geometry::Geometry* owner, const std::wstring& name, CustomPlane* planeA,
                            CustomPlane* planeB);

    std::wstring GetText() const override { return FormatText(L"deg"); }
    std::wstring GetUnit() const override { return L"deg"; }
    /// The angle between the planes' normals in degrees, folded into 0..90.
    float GetValue() const override;
    /// Both planes defined.
    bool HasValue() const override;
    void Draw(bool current) const override;
    bool IsComplete() const override { return true; }
    /// Sets the cleared flag only, without recording; UpdateDrawing.
    void Clear() override;
    int GetPointCount() const override { return 1; }
    bool AppendPoint(const Math::GeometryObjectPoint& /*point*/) override { return false; }
    void ClearPoints() override {}
    void ReplaceObject(int /*newMandibleId*/, int /*newMaxillaId*/, History::HistorySet* /*set*/) override {}

    /// Plane A or B (null when none).
    CustomPlane* GetPlaneA() const { return m_PlaneA; }
    CustomPlane* GetPlaneB() const { return m_PlaneB; }
    /// The planes as last seen.
    Math::Plane GetPlaneACopy() const;
    Math::Plane GetPlaneBCopy() const;
    /// Sets a plane reference and its copy (the study reader).
    void SetPlaneA(CustomPlane* plane, const Math::Plane& copy);
    void SetPlaneB(CustomPlane* plane, const Math::Plane& copy);

private:
    // Refreshes the copies of the planes the scene still holds; which ones it holds.
    void RefreshCopies(bool& heldA, bool& heldB) const;

    CustomPlane* m_PlaneA = nullptr;
    CustomPlane* m_PlaneB = nullptr;
    mutable Math::Plane m_PlaneACopy;
    mutable Math::Plane m_PlaneBCopy;
};

} // namespace Tovo::Measurements
