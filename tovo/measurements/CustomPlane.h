#pragma once
// A reference plane placed in a scene.

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Measurements {

/// A reference plane of a scene; the scene owns it.
class CustomPlane {
public:
    /// An empty reference plane of the owning scene (may be null).
    explicit CustomPlane(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~CustomPlane() = default;

    CustomPlane(const CustomPlane&) = delete;
    CustomPlane& operator=(const CustomPlane&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// Kinds of measurement the project-on-plane dialog can project onto the plane.
    enum ProjectionKind { FreeMeasurements = 0, MaxillaTeethMeasurements = 1, MandibleTeethMeasurements = 2 };
    /// Whether measurements of that kind are projected onto the plane.
    bool IsProjectionPlane(ProjectionKind kind) const { return m_Projection[kind]; }
    /// Sets whether measurements of that kind are projected onto the plane (no history).
    void SetProjectionPlane(ProjectionKind kind, bool on) { m_Projection[kind] = on; }

private:
    Geometry::Geometry* m_Owner;
    bool m_Projection[3] = {false, false, false};
};

} // namespace Tovo::Measurements
