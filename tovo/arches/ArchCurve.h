#pragma once
// The editable arch curve of one jaw.

#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Arches {

/// The arch curve of one jaw, running from two start teeth; the scene owns one per jaw.
class ArchCurve {
public:
    /// A curve of the owning scene starting at the two tooth indices.
    ArchCurve(Geometry::Geometry* owner, int firstStartTooth, int secondStartTooth)
        : m_Owner(owner), m_StartTeeth{firstStartTooth, secondStartTooth} {}

    ArchCurve(const ArchCurve&) = delete;
    ArchCurve& operator=(const ArchCurve&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// Start tooth index 0 or 1.
    int GetStartTooth(int index) const { return m_StartTeeth[index == 1 ? 1 : 0]; }

    /// The curve's polyline points in the coordinates of its jaw.
    std::vector<Math::Point>& GetPoints() { return m_Points; }
    const std::vector<Math::Point>& GetPoints() const { return m_Points; }
    /// Draws the polyline unlit in the current GL frame (the scene multiplies the jaw matrix);
    /// nothing with fewer than two points. Restores the lighting and the line width.
    void Paint() const;

private:
    Geometry::Geometry* m_Owner;
    int m_StartTeeth[2];
    std::vector<Math::Point> m_Points;
};

} // namespace Tovo::Arches
