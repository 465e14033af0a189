#pragma once
// Base of the arches of a scene.

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Arches {

/// Base of the maxilla and mandible arches; the scene's parameter block names the current one.
class Arch {
public:
    /// An empty arch of the owning scene (may be null).
    explicit Arch(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~Arch() = default;

    Arch(const Arch&) = delete;
    Arch& operator=(const Arch&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

private:
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Arches
