#pragma once
// What a mesh object tells the scene that holds it.

namespace Tovo::Geometry {

/// Receives the change notifications of a GeometryObject; the scene implements it and passes
/// them on, filtered, to its own observers.
class GeometryObjectObserver {
public:
    virtual ~GeometryObjectObserver() = default;

    /// The object needs repainting.
    virtual void UpdateDrawing() = 0;
    /// The object's state changed (menus, tool bars and tabs refresh).
    virtual void UpdateState() = 0;
    /// The object's shape or placement changed.
    virtual void UpdateGeometry() = 0;
    /// The slice and volume views must refresh.
    virtual void UpdateViews() = 0;
    /// The object changed; the study becomes modified.
    virtual void StateModified() = 0;
};

} // namespace Tovo::Geometry
