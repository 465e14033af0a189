#pragma once
// What a mask set tells the volume it belongs to.

namespace Tovo::Layers {

/// Observer of a mask set; the volume container implements it and forwards to its own observers.
class LayerMaskContainerObserver {
public:
    virtual ~LayerMaskContainerObserver() = default;
    /// The controls showing mask properties must refresh.
    virtual void NotifyControls() = 0;
    /// Every view must rebuild its images.
    virtual void NotifyVolumeImages() = 0;
    /// The 3D view must repaint.
    virtual void Notify3DView() = 0;
    /// The document was modified.
    virtual void NotifyModified() = 0;
};

} // namespace Tovo::Layers
