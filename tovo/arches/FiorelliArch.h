#pragma once
// The Fiorelli arch form of a scene.

#include "tovo/arches/ArchToothSpacing.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <vector>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Arches {

/// The Fiorelli arch of a scene, held by value: one curve per jaw (a polyline in the jaw's
/// space) and the tooth-point lists of both jaws (0 and 1 the upper quadrants, 2 and 3 the lower
/// ones, two points per tooth). Empty until a model or study file or the user fills it.
class FiorelliArch {
public:
    /// What PickPoint answers for the curve line itself rather than one of its points.
    static constexpr int WholeCurve = 99999;

    /// An empty arch of the owning scene (may be null).
    explicit FiorelliArch(Geometry::Geometry* scene) : m_Scene(scene) {}

    FiorelliArch(const FiorelliArch&) = delete;
    FiorelliArch& operator=(const FiorelliArch&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetScene() const { return m_Scene; }
    /// The curve of the upper (else the lower) jaw.
    std::vector<Math::Point>& GetCurve(bool upper) { return upper ? m_UpperCurve : m_LowerCurve; }
    const std::vector<Math::Point>& GetCurve(bool upper) const { return upper ? m_UpperCurve : m_LowerCurve; }
    /// Tooth-point list 0-3 (any other index gives list 3).
    std::vector<Math::Point>& GetToothPoints(int list) { return m_ToothPoints[list >= 0 && list < 3 ? list : 3]; }
    const std::vector<Math::Point>& GetToothPoints(int list) const { return m_ToothPoints[list >= 0 && list < 3 ? list : 3]; }
    /// The spacing of the teeth of block 0-3: upper set A (21-28), upper set B (11-18), lower
    /// set A (31-38), lower set B (41-48); any other index gives block 3.
    ToothSpacingSet& GetToothSpacing(int block) { return m_ToothSpacing[block >= 0 && block < 3 ? block : 3]; }
    const ToothSpacingSet& GetToothSpacing(int block) const { return m_ToothSpacing[block >= 0 && block < 3 ? block : 3]; }
    /// Whether all four tooth-point lists hold points.
    bool IsComplete() const;

    /// The point of the jaw's curve under (x, y) through view (within 0.01 of the projected
    /// point, depth dropped): its index, the first one first; else WholeCurve when the cursor
    /// lies within 0.01 of a segment of the projected curve, between its ends; else -1.
    int PickPoint(bool upper, float x, float y, const Math::Matrix& view) const;
    /// Moves point index of the jaw's curve by delta (in the curve's space), or the whole curve
    /// for WholeCurve; other indices change nothing. record first adds the curves as they were
    /// as one undo step. The scene is told that its geometry changed.
    void MovePoint(bool upper, int index, const Math::Vector& delta, bool record);

private:
    Geometry::Geometry* m_Scene;
    std::vector<Math::Point> m_UpperCurve;
    std::vector<Math::Point> m_LowerCurve;
    std::vector<Math::Point> m_ToothPoints[4];
    ToothSpacingSet m_ToothSpacing[4];
};

} // namespace Tovo::Arches
