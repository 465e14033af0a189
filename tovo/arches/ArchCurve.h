#pragma once
// The editable arch curve of one jaw.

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

private:
    Geometry::Geometry* m_Owner;
    int m_StartTeeth[2];
};

} // namespace Tovo::Arches
