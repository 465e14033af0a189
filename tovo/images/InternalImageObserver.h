#pragma once
// What a picture of a scene tells its observers.

namespace Tovo::Images {

/// Receives the change notifications of an InternalImage; the scene that holds it implements it.
class InternalImageObserver {
public:
    virtual ~InternalImageObserver() = default;

    /// The picture needs repainting.
    virtual void UpdateDrawing() = 0;
    /// The picture's state changed.
    virtual void UpdateState() = 0;
    /// The picture's placement changed.
    virtual void UpdateGeometry() = 0;
    /// The picture list or a picture's content changed.
    virtual void UpdatePictures() = 0;
    /// The picture changed; the study becomes modified.
    virtual void StateModified() = 0;
};

} // namespace Tovo::Images
