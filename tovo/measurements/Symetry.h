#pragma once
// The symmetry analysis of a scene.

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Measurements {

/// The symmetry analysis; the scene creates and deletes it.
class Symetry {
public:
    /// An empty symmetry analysis of the owning scene (may be null).
    explicit Symetry(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~Symetry() = default;

    Symetry(const Symetry&) = delete;
    Symetry& operator=(const Symetry&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

private:
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Measurements
