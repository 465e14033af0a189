#pragma once
// Base of the orthodontic model analyses.

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Measurements {

/// Base of the orthodontic analyses of a scene; the scene deletes them through this base.
class Analyse {
public:
    /// An empty analysis of the owning scene (may be null).
    explicit Analyse(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~Analyse() = default;

    Analyse(const Analyse&) = delete;
    Analyse& operator=(const Analyse&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

private:
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Measurements
