#pragma once
// What a group tells the scene that holds it.

namespace Tovo::Geometry {

/// Receives the change notifications of a GeometryGroup; the scene implements it.
class GeometryGroupObserver {
public:
    virtual ~GeometryGroupObserver() = default;

    /// The group needs repainting.
    virtual void UpdateDrawing() = 0;
    /// The group's state changed.
    virtual void UpdateState() = 0;
    /// The group's members moved or changed shape.
    virtual void UpdateGeometry() = 0;
    /// The group changed; the study becomes modified.
    virtual void StateModified() = 0;
};

} // namespace Tovo::Geometry
