#pragma once
// The main window's view of the study's change notifications.

namespace Tovo::Studies {

/// Receives the study's change notifications; the main window implements it.
/// The first seven operations are the ones the history's change notifier calls, in this order.
class StudyObserver {
public:
    virtual ~StudyObserver() = default;

    /// The study's controls and state changed.
    virtual void StudyChanged() = 0;
    /// The volume's images changed.
    virtual void VolumeImagesChanged() = 0;
    /// The slice images changed.
    virtual void SliceImagesChanged() = 0;
    /// The 3D view must be redrawn.
    virtual void View3DChanged() = 0;
    /// The scene changed.
    virtual void SceneChanged() = 0;
    /// Every view must be refreshed.
    virtual void ViewsChanged() = 0;
    /// The view layout hook must run.
    virtual void ViewHook() = 0;
};

} // namespace Tovo::Studies
