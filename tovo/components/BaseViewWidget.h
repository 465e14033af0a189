#pragma once
// Base of the view layouts the main window stacks (one layout shown at a time). A layout holds
// 3D views and slice views, tracks which of them has the focus, keeps the display switches its
// 3D views consult, answers their questions and carries the main window's view commands to the
// focused view. The main window drives a layout only through these operations.
#include "tovo/components/SpaceMouse.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Vector.h"
#include "tovo/math/VolumePoint.h"

#include <QWidget>

class QImage;

namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Math {
struct Matrix;
struct Point;
struct Vector;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class GLWidget;
class ImageWidget;

/// The focus and the display switches of a layout: what one undo step of the layout exchanges.
struct BaseViewWidgetState {
    GLWidget* focusedGLWidget = nullptr;
    ImageWidget* focusedImageWidget = nullptr;
    bool showVolume = true;
    bool showPlanes = true;
    bool show3DObjects = true;
    bool showOutline = false;
    bool sceneShown = true;
    bool perspective = true;
    bool stereo = false;
};

class BaseViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BaseViewWidget(QWidget* parent = nullptr);

    /// Asks the shell to refresh its actions (emits UpdateComponentsSignal).
    void UpdateComponents();

    // ---- Focus and state ----

    GLWidget* GetFocusedGLWidget() const { return state.focusedGLWidget; }
    ImageWidget* GetFocusedImageWidget() const { return state.focusedImageWidget; }
    /// The focus and the seven switches.
    const BaseViewWidgetState& GetViewState() const { return state; }
    /// Replaces the focus and the switches whole (the layout's undo step), without refreshing.
    void SetViewState(const BaseViewWidgetState& newState) { state = newState; }
    /// Records the state (kind 0) into set, or without one as an undo step of its own followed by
    /// UpdateComponentsSignal.
    void RecordViewState(Tovo::History::HistorySet* set);
    /// Gives a child 3D view (or a slice view) the focus, without undo and without the signal.
    void SetFocusedGLWidget(GLWidget* view);
    void SetFocusedImageWidget(ImageWidget* view);
    /// The same, recorded into set (or as a step of its own), then UpdateComponentsSignal; nothing
    /// when the view already has the focus.
    void SetFocusedGLWidgetRecorded(GLWidget* view, Tovo::History::HistorySet* set);
    void SetFocusedImageWidgetRecorded(ImageWidget* view, Tovo::History::HistorySet* set);
    /// The main window made this layout the shown one: the first time the views are reset
    /// (not undoable), later the outline is refreshed.
    void OnShown();

    // ---- The main window's view commands, carried to the focused view ----

    void ToggleFocusedViewMode(int mode);
    /// The focused 3D view's mode toggle without recording.
    void ToggleFocusedViewModeQuietly(int mode);
    void ToggleFocusedObjectMode(int mode);
    void SetFocusedFixedView(int view, bool record);
    void SetFocusedFixedViewNoFit(int view, bool record);
    /// Keyboard nudges 0-15 of the selected object or implant, for the focused slice view.
    void ForwardNudgeCommand(int command);
    /// One 3D-mouse motion for the focused 3D view; false when no 3D view has the focus.
    virtual bool Apply3DMouseMotion(const SpaceMouse::ViewMotion& motion);

    // ---- What the main window asks to enable and check its actions ----

    virtual bool CanRotateView() const;
    virtual bool CanTranslateView() const;
    virtual bool CanScaleView() const;
    virtual bool CanRotateObject() const;
    virtual bool CanTranslateObject() const;
    virtual bool CanTranslatePivot() const;
    /// Whether the 3D views test the mouse against the object (implant) manipulator handles.
    virtual bool CanManipulateObjects() const;
    virtual bool CanManipulateImplants() const;
    /// Whether a 3D view's press in an object mode tests the cephalometry landmarks.
    virtual bool CanDragCephalometryPoints() const;
    /// The focused view's view mode (object mode), 0 without focus.
    virtual int GetFocusedOperationMode() const;
    virtual int GetFocusedOperationSubMode() const;
    /// Whether the pick-point view mode may be chosen.
    virtual bool CanPickPoint() const = 0;
    /// The slice views' operation mode (6 pick point while a nerve canal is drawn, else 0).
    virtual void SetSliceViewMode(int mode) = 0;

    // ---- Questions and notifications of the layout's views ----

    /// A 3D view zoomed by delta (wheel, drag); a layout may mirror it onto its other views.
    virtual void OnGLZoomed(const float* delta, GLWidget* source);
    virtual void OnSliceZoomed(const float* delta, ImageWidget* source);
    /// A 3D view panned by delta.
    virtual void OnGLPanned(const Tovo::Math::Point* delta, GLWidget* source);
    virtual void OnSlicePanned(const Tovo::Math::Point* delta, ImageWidget* source);
    /// A 3D view recorded its camera into set.
    virtual void OnGLViewRecorded(Tovo::History::HistorySet* set, GLWidget* source);
    virtual void OnSliceViewRecorded(Tovo::History::HistorySet* set, ImageWidget* source);
    /// A 3D view rotated by the step.
    virtual void OnGLRotated(const Tovo::Math::Matrix* rotationStep, GLWidget* source);
    /// A 3D view moved to a fixed view.
    virtual void OnGLViewSet(int fixedView, GLWidget* source);
    /// Whether the view's last recorded camera command still counts as the top undo step.
    virtual bool IsGLViewUndoCurrent(GLWidget* source) const;
    /// A 3D view recorded its camera into a step of its own.
    virtual void OnGLViewRecordedWithId(Tovo::History::HistorySet* set, GLWidget* source);
    /// A slice view is about to move the volume sections / has moved them.
    virtual void StoreSliceCentres();
    virtual void RestoreSliceCentres(bool record, Tovo::History::HistorySet* set);
    /// Whether the view ignores fixed-view and mouse commands.
    virtual bool IsGLWidgetLocked(GLWidget* source) const;

    // ---- Study, activity and refreshing ----

    /// The study shown (null when it closes); every layout keeps its own pointer as well.
    virtual void SetStudy(Tovo::Studies::Study* study);
    /// Tells the layout whether it is the shown one; it passes the flag on to its views.
    virtual void SetActive(bool active) = 0;
    virtual void RepaintGLViews() = 0;
    virtual void UpdateViews() = 0;
    virtual void UpdateSlices() = 0;
    virtual void UpdateSlicesIfStudy() = 0;
    virtual void UpdateOutline() = 0;
    /// Sets every visible text of the layout again after a language change.
    virtual void Retranslate() = 0;

    // ---- Display switches (each records the state first unless said otherwise) ----

    /// Into set (a step of its own without one); views updated only without a set.
    virtual void ApplyShowVolume(bool show, Tovo::History::HistorySet* set);
    virtual void SetShowVolume(bool show);
    virtual void SetShowPlanes(bool show);
    virtual void SetShow3DObjects(bool show);
    /// Without recording; the focused 3D view shows both jaws again.
    virtual void ApplyShow3DObjects(bool show);
    /// Without recording (false while the cephalometry tab hides the scene).
    virtual void SetSceneShown(bool shown);
    virtual void ApplyShowOutline(bool show, Tovo::History::HistorySet* set);
    virtual void SetShowOutline(bool show);
    /// Recorded only into a given set; no repaint (the caller resets the views next).
    virtual void SetPerspective(bool perspective, Tovo::History::HistorySet* set);
    /// Recorded (kind 1, with the study as observer) only into a given set; no repaint.
    virtual void SetStereo(Tovo::Studies::Study* study, bool stereo, Tovo::History::HistorySet* set);
    bool IsPerspective() const { return state.perspective; }
    bool IsStereo() const { return state.stereo; }
    bool IsSceneShown() const { return state.sceneShown; }

    /// Whether the volume is drawn (asking may be null): show volume and scene shown.
    virtual bool IsVolumeShown(GLWidget* asking) const;
    virtual bool ArePlanesShown(GLWidget* asking) const;
    /// Whether meshes and the other scene items are drawn: show 3D objects and scene shown.
    virtual bool Are3DObjectsShown(GLWidget* asking) const;
    virtual bool IsOutlineShown(GLWidget* asking) const;
    /// The inclusive range of scene object ids a 3D view draws and picks.
    virtual unsigned GetLowestObjectId(GLWidget* asking) const;
    virtual unsigned GetHighestObjectId(GLWidget* asking) const;
    virtual bool CanShowVolume() const;
    virtual bool CanShowPlanes() const;
    virtual bool CanShow3DObjects() const;
    virtual bool IsVolumeShownAndAllowed() const;
    virtual bool CanShowOutline() const;
    virtual bool CanShowJaws() const;

    // ---- Screenshots ----

    /// Writes ScreenShot(width, height) to path (format from the suffix); false when there is
    /// no picture or the file could not be written.
    virtual bool SaveScreenShot(int width, int height, int quality, const QString& path);
    /// The layout's picture of width x height at most (aspect kept); the caller owns it; null
    /// when it could not be made.
    virtual QImage* ScreenShot(int width, int height) = 0;
    virtual int GetScreenShotWidth() const = 0;
    virtual int GetScreenShotHeight() const = 0;

    // ---- View commands of the main window and of study notifications ----

    // The operations on "the focused view" act on the focused 3D view and do nothing (or
    // answer true) when none has the focus.

    /// Study notifications without effect in the layouts.
    virtual void ViewHook();
    virtual void ViewHookValue(int value);
    /// The focused 3D view's pan, rotation angles and zoom; outputs untouched without one.
    virtual void GetFocusedViewState(Tovo::Math::Point& pan, Tovo::Math::Vector& angles, float& zoom) const;
    /// GLWidget::SetViewState / GLWidget::SetView of the focused 3D view.
    virtual void SetFocusedViewState(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                                     Tovo::History::HistorySet* set);
    virtual void SetFocusedView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                                Tovo::History::HistorySet* set);
    virtual void SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                         Tovo::History::HistorySet* set) = 0;
    virtual void ResetView(Tovo::History::HistorySet* set) = 0;
    /// Without effect in the layouts.
    virtual void PrepareViews();
    virtual void SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) = 0;
    /// GLWidget::SetJawsVisible / GLWidget::SetGridShown of the focused 3D view.
    virtual void SetFocusedJawsVisible(bool maxilla, bool mandible, Tovo::History::HistorySet* set);
    virtual bool IsFocusedMaxillaVisible() const;
    virtual bool IsFocusedMandibleVisible() const;
    virtual void SetFocusedGridShown(bool shown, Tovo::History::HistorySet* set);
    virtual bool IsFocusedGridShown() const;
    /// Whether this view may add view points to the active scene.
    virtual bool IsViewPointPickingView(GLWidget* asking) const = 0;
    virtual void CenterOnImplant(int index);
    virtual void StartPanoramicCurve(int jaw);
    virtual void StopPanoramicCurve();
    virtual bool IsPanoramicCurveEdited() const;

signals:
    void UpdateComponentsSignal();

public slots:
    void FocusInGLWidgetSlot(Tovo::Components::GLWidget* view);
    void FocusInImageWidgetSlot(Tovo::Components::ImageWidget* view);
    /// Points picked in a 3D view of the layout, entered into the study's active scene.
    void GeometryObjectPointPickedSlot(Tovo::Components::GLWidget* view, Tovo::Math::GeometryObjectPoint point);
    void VolumePointPickedSlot(Tovo::Components::GLWidget* view, Tovo::Math::VolumePoint point);
    /// The cutting polyline takes its points from one view only: the first that picks one while
    /// the scene has none.
    void ViewPointPickedSlot(Tovo::Components::GLWidget* view, Tovo::Math::Point origin, Tovo::Math::Vector direction);
    /// A view point picked with the scene's point picking on (an outline point of the drill-guide
    /// region).
    void AdditionalPointPickedSlot(Tovo::Components::GLWidget* view, Tovo::Math::Point point);
    /// A point of the plane of the screen for the active scene's 2D guide line.
    void Point2DPickedSlot(Tovo::Components::GLWidget* view, Tovo::Math::Point point);

protected:
    /// Ends a drag in progress in the view as its own mouse release would.
    static void EndMouseInteraction(GLWidget* view);
    /// Connects the view's picked-point signals to this layout's slots.
    void ConnectPickSignals(GLWidget* view);
    /// The focused 3D view's CanPickPoint; false without a focused 3D view.
    bool FocusedGLWidgetCanPickPoint() const;
    /// Whether asking may add points to the active scene's cutting polyline: the polyline is
    /// empty, or asking is the view that picked its first point. False without a study or an
    /// active scene.
    bool IsViewPointOwner(GLWidget* asking) const;

    BaseViewWidgetState state;
    bool firstShowPending = true;
    Tovo::Studies::Study* study = nullptr;

private:
    /// Records the state as a step of its own unless the value is unchanged; false then.
    bool RecordIfChanged(bool current, bool wanted);
};

} // namespace Tovo::Components
