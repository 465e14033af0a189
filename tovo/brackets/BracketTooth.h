#pragma once
// A tooth with its bracket on the arch wire.

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Brackets {

/// A bracket tooth of a scene, kept under its tooth index; the scene owns it.
class BracketTooth {
public:
    /// An empty bracket tooth of the owning scene (may be null).
    explicit BracketTooth(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~BracketTooth() = default;

    BracketTooth(const BracketTooth&) = delete;
    BracketTooth& operator=(const BracketTooth&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

private:
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Brackets
