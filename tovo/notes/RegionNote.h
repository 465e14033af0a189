#pragma once
// A note attached to a painted region of the models.

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Notes {

/// A region note of a scene, kept under its 8-bit key; the scene owns it.
class RegionNote {
public:
    /// An empty region note of the owning scene (may be null).
    explicit RegionNote(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~RegionNote() = default;

    RegionNote(const RegionNote&) = delete;
    RegionNote& operator=(const RegionNote&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

private:
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Notes
