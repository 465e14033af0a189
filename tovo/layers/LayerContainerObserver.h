#pragma once
// What the volume tells the document that holds it.

namespace Tovo::Layers {

/// Observer of a volume container; the study implements it and forwards to the main window.
class LayerContainerObserver {
public:
    virtual ~LayerContainerObserver() = default;
    /// The controls showing volume values must refresh.
    virtual void NotifyControls() = 0;
    /// Every view must rebuild its volume images.
    virtual void NotifyVolumeImages() = 0;
    /// The slice images must be rebuilt.
    virtual void NotifySliceImages() = 0;
    /// The 3D view must repaint.
    virtual void Notify3DView() = 0;
    /// The volume was modified (the study marks itself changed).
    virtual void NotifyModified() = 0;
    /// Geometry built from the volume changed.
    virtual void NotifyGeometry() = 0;
    /// The view layout hook must run.
    virtual void NotifyViewHook() = 0;
    /// The view layout hook must run with a value.
    virtual void NotifyViewHookValue(int value) = 0;
};

} // namespace Tovo::Layers
