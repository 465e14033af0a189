#pragma once
// What a picture kept outside a scene tells its observers.

namespace Tovo::Images {

/// Receives the change notifications of an external picture.
class ExternalImageObserver {
public:
    virtual ~ExternalImageObserver() = default;

    /// The picture's state changed.
    virtual void UpdateState() = 0;
    /// The picture list or a picture's content changed.
    virtual void UpdatePictures() = 0;
};

} // namespace Tovo::Images
