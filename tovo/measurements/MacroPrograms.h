#pragma once
// The measurement programs of a scene.

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Measurements {

/// The measurement programs with the current program and item indices; the scene owns them.
class MacroPrograms {
public:
    /// An empty program list of the owning scene (may be null).
    explicit MacroPrograms(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~MacroPrograms() = default;

    MacroPrograms(const MacroPrograms&) = delete;
    MacroPrograms& operator=(const MacroPrograms&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

private:
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Measurements
