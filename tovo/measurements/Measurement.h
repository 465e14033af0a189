#pragma once
// A measurement placed in a scene.

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Measurements {

/// Base of the measurements of a scene; the scene deletes them through this base.
class Measurement {
public:
    /// An empty measurement of the owning scene (may be null).
    explicit Measurement(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~Measurement() = default;

    Measurement(const Measurement&) = delete;
    Measurement& operator=(const Measurement&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

private:
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Measurements
