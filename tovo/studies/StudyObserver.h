#pragma once
// The main window's view of the study's change notifications.

#include "tovo/math/Point.h"

#include <QString>

namespace Tovo::History {
class HistorySet;
}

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
    /// The view layout hook must run with a value.
    virtual void ViewHookValue(int /*value*/) {}
    /// The pictures changed.
    virtual void PicturesChanged() {}
    /// Sets the active 3D view's centre, rotation (about x, y, z) and zoom; zoom <= 0 fits the scene.
    virtual void SetViewCameraFit(Math::Point /*centre*/, Math::Point /*rotation*/, float /*zoom*/, History::HistorySet* /*set*/) {}
    /// Sets the active 3D view's centre, rotation (about z, y, x) and zoom, recording a view command.
    virtual void SetViewCamera(Math::Point /*centre*/, Math::Point /*rotation*/, float /*zoom*/, History::HistorySet* /*set*/) {}
    /// As SetViewCameraFit for the view with this index of a multi-view layout.
    virtual void SetViewCameraOfView(Math::Point /*centre*/, Math::Point /*rotation*/, float /*zoom*/, int /*viewIndex*/,
                                     History::HistorySet* /*set*/) {}
    /// Shows or hides the maxilla and the mandible in the view with this index.
    virtual void SetViewJawsOfView(bool /*maxilla*/, bool /*mandible*/, int /*viewIndex*/, History::HistorySet* /*set*/) {}
    /// Shows or hides the maxilla and the mandible in the main 3D view.
    virtual void SetViewJaws(bool /*maxilla*/, bool /*mandible*/, History::HistorySet* /*set*/) {}
    /// Writes the active 3D view's centre, rotation angles and zoom.
    virtual void GetViewCamera(Math::Point* /*centre*/, Math::Point* /*rotation*/, float* zoom) {}
    /// Draws a text at a view position in -1..1 coordinates, colour packed 0x00BBGGRR.
    virtual void DrawTextNormalized(float /*x*/, float /*y*/, const QString& /*text*/, int /*color*/) {}
    /// Draws a text at a pixel position (y counted from the bottom), colour packed 0x00BBGGRR.
    virtual void DrawText(int /*x*/, int /*y*/, const QString& /*text*/, int /*color*/) {}
    /// Pixel width of a text in the label font.
    virtual int GetTextWidth(const QString& /*text*/) { return 0; }
    /// Every tab widget refreshes.
    virtual void TabsChanged() {}
    /// Shows the help picture of a cephalometry point.
    virtual void ShowCephalometryHelp(int /*pointIndex*/) {}
    /// The current implant changed.
    virtual void UpdateCurrentImplant(int /*index*/) {}
    /// An information for the user, to be shown in a box with one OK button.
    virtual void ShowInformation(const QString& /*title*/, const QString& /*text*/) {}
};

} // namespace Tovo::Studies
