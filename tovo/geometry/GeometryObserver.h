#pragma once
// What a scene tells the study (and through it the main window).

#include "tovo/math/Point.h"

#include <QString>

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Geometry {

/// Receives the change notifications and view requests of a scene; the study implements it.
class GeometryObserver {
public:
    virtual ~GeometryObserver() = default;

    /// Repaint the 3D views.
    virtual void UpdateDrawing() = 0;
    /// Mesh shapes changed: 3D views and slice outlines refresh.
    virtual void UpdateGeometry() = 0;
    /// Scene state changed: menus, tool bars and tab widgets refresh.
    virtual void UpdateState() = 0;
    /// The slice and volume views must refresh.
    virtual void UpdateViews() = 0;
    /// The pictures changed (picture list and views).
    virtual void UpdatePictures() = 0;
    /// Sets the active 3D view's centre, rotation (about x, y, z) and zoom; zoom <= 0 fits the scene.
    virtual void SetViewCameraFit(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set) = 0;
    /// Sets the active 3D view's centre, rotation (about z, y, x) and zoom, recording a view command.
    virtual void SetViewCamera(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set) = 0;
    /// As SetViewCameraFit for the view with this index of a multi-view layout.
    virtual void SetViewCameraOfView(Math::Point centre, Math::Point rotation, float zoom, int viewIndex,
                                     History::HistorySet* set) = 0;
    /// Shows or hides the maxilla and the mandible in the view with this index.
    virtual void SetViewJawsOfView(bool maxilla, bool mandible, int viewIndex, History::HistorySet* set) = 0;
    /// Shows or hides the maxilla and the mandible in the main 3D view.
    virtual void SetViewJaws(bool maxilla, bool mandible, History::HistorySet* set) = 0;
    /// Writes the active 3D view's centre, rotation angles and zoom.
    virtual void GetViewCamera(Math::Point* centre, Math::Point* rotation, float* zoom) = 0;
    /// Draws a text at a view position in -1..1 coordinates, colour packed 0x00BBGGRR.
    virtual void DrawTextNormalized(float x, float y, const QString& text, int color) = 0;
    /// Draws a text at a pixel position (y counted from the bottom), colour packed 0x00BBGGRR.
    virtual void DrawText(int x, int y, const QString& text, int color) = 0;
    /// Pixel width of a text in the label font.
    virtual int GetTextWidth(const QString& text) = 0;
    /// The scene changed; the study becomes modified.
    virtual void StateModified() = 0;
    /// Every tab widget refreshes from the scene.
    virtual void NotifyTabWidgets() = 0;
    /// Shows the help picture of a cephalometry point.
    virtual void ShowCephalometryHelp(int pointIndex) = 0;
    /// The current implant changed.
    virtual void UpdateCurrentImplant(int index) = 0;
    /// Tells the user something in an information box with one OK button.
    virtual void ShowInformation(const QString& /*title*/, const QString& /*text*/) {}
};

} // namespace Tovo::Geometry
