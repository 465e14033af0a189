/*
 * Gives the view layouts their common behaviour: it passes picked points to the study's active
 * scene, tracks the focused 3D or slice view and holds the display switches. Commands for "the
 * focused view" go through the pointers in state, and do nothing or return a default when no
 * suitable view has the focus. Changes that can be undone follow one order: compare with the
 * current value, hand the old state to a history command, then change the state and refresh the
 * views. Recording after the change would make undo return to the new state.
 */
#include "tovo/components/BaseViewWidget.h"

#include "tovo/components/GLWidget.h"
#include "tovo/components/ImageWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandBaseViewWidget.h"
#include "tovo/math/Vector.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <memory>

namespace Tovo::Components {

namespace {

// The view whose picks started the active scene's cutting polyline; one for all layouts, only
// compared, never used.
const GLWidget* viewPointView = nullptr;

} // namespace

using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::History::Components::HistoryCommandBaseViewWidget;

BaseViewWidget::BaseViewWidget(QWidget* parent) : QWidget(parent) {}

// Ends a drag in the view by sending it a made-up release with no button and no modifiers.
// sendEvent delivers it before returning and does not take ownership, so the event can live on the
// stack.
void BaseViewWidget::EndMouseInteraction(GLWidget* view)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
}

// Call this once for a view: the connections are not checked for duplicates, so a second call
// would add each pick twice.
void BaseViewWidget::ConnectPickSignals(GLWidget* view)
{
    connect(view, &GLWidget::GeometryObjectPointPicked, this, &BaseViewWidget::GeometryObjectPointPickedSlot);
    connect(view, &GLWidget::VolumePointPicked, this, &BaseViewWidget::VolumePointPickedSlot);
    connect(view, &GLWidget::ViewPointPicked, this, &BaseViewWidget::ViewPointPickedSlot);
    connect(view, &GLWidget::AdditionalPointPicked, this, &BaseViewWidget::AdditionalPointPickedSlot);
    connect(view, &GLWidget::Point2DPicked, this, &BaseViewWidget::Point2DPickedSlot);
}

void BaseViewWidget::GeometryObjectPointPickedSlot(GLWidget* view, Tovo::Math::GeometryObjectPoint point)
{
    // The picking view's camera turns the 3D text to face whoever clicked.
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->AddGeometryObjectPoint(point, view ? view->GetCameraState().rotation : Tovo::Math::Matrix());
}

void BaseViewWidget::VolumePointPickedSlot(GLWidget*, Tovo::Math::VolumePoint point)
{
    // A pick without a study or an active scene is dropped; the other pick slots do the same.
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->AddVolumePoint(point);
}

void BaseViewWidget::ViewPointPickedSlot(GLWidget* view, Tovo::Math::Point origin, Tovo::Math::Vector direction)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    // The view that picks the first point owns the polyline, and picks from other views are
    // dropped until the scene's point list is empty again. The points are picked along a view's
    // direction, so they belong to one camera.
    if (scene->GetParameters().cutPolylinePoints.empty())
        viewPointView = view;
    else if (view != viewPointView)
        return;
    scene->AddViewPoint(origin, direction);
}

// Follows the rule of ViewPointPickedSlot: with no points yet every view may start, afterwards
// just the one that did. Without a scene the answer is false.
bool BaseViewWidget::IsViewPointOwner(GLWidget* asking) const
{
    const Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    return scene && (scene->GetParameters().cutPolylinePoints.empty() || asking == viewPointView);
}

void BaseViewWidget::AdditionalPointPickedSlot(GLWidget*, Tovo::Math::Point point)
{
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->AddAdditionalPoint(point);
}

void BaseViewWidget::Point2DPickedSlot(GLWidget*, Tovo::Math::Point point)
{
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->AddGuideLine2D(point);
}

void BaseViewWidget::UpdateComponents()
{
    emit UpdateComponentsSignal();
}

// ---- Focus and state ----

void BaseViewWidget::RecordViewState(HistorySet* set)
{
    // Must run before state is changed, as the command is built from the values to go back to.
    // With a set, the command becomes part of that larger undo step and no signal is sent; without
    // one, it goes to the history manager as a step of its own.
    auto* command = new HistoryCommandBaseViewWidget(set, 0, this, state);
    if (set) {
        set->AddCommand(command);
        return;
    }
    HistoryManager::GetInstance()->AddCommand(command);
    emit UpdateComponentsSignal();
}

// Moves the focus without an undo record. Together with SetFocusedImageWidget it keeps at most one
// of the two focus pointers set, because focusing one kind of view clears the other. Passing null
// while no 3D view has the focus returns at once and leaves a focused slice view as it is.
void BaseViewWidget::SetFocusedGLWidget(GLWidget* view)
{
    if (view == state.focusedGLWidget)
        return;
    // Kept so that the view losing the focus can be repainted after the pointer has moved on.
    GLWidget* previous = state.focusedGLWidget;
    state.focusedGLWidget = view;
    if (previous)
        previous->update();
    if (view) {
        view->update();
        view->ApplySceneViewFlags();
    }
    if (ImageWidget* slice = state.focusedImageWidget) {
        state.focusedImageWidget = nullptr;
        slice->update();
    }
}

void BaseViewWidget::SetFocusedImageWidget(ImageWidget* view)
{
    if (view == state.focusedImageWidget)
        return;
    if (GLWidget* gl = state.focusedGLWidget) {
        state.focusedGLWidget = nullptr;
        gl->update();
    }
    ImageWidget* previous = state.focusedImageWidget;
    state.focusedImageWidget = view;
    if (previous)
        previous->update();
    if (view)
        view->update();
}

// Tests for a change itself, although SetFocusedGLWidget does so too, because otherwise focusing
// the same view again would leave an empty undo step.
void BaseViewWidget::SetFocusedGLWidgetRecorded(GLWidget* view, HistorySet* set)
{
    if (view == state.focusedGLWidget)
        return;
    RecordViewState(set);
    SetFocusedGLWidget(view);
    emit UpdateComponentsSignal();
}

void BaseViewWidget::SetFocusedImageWidgetRecorded(ImageWidget* view, HistorySet* set)
{
    if (view == state.focusedImageWidget)
        return;
    RecordViewState(set);
    SetFocusedImageWidget(view);
    // Sent after the change so that listeners read the new focus; the signal from RecordViewState
    // goes out while the old one is still in place.
    emit UpdateComponentsSignal();
}

void BaseViewWidget::FocusInGLWidgetSlot(GLWidget* view)
{
    if (view != state.focusedGLWidget) {
        RecordViewState(nullptr);
        SetFocusedGLWidget(view);
        emit UpdateComponentsSignal();
    }
    // Outside the test on purpose: the view gets its release even when it already had the focus.
    if (view)
        EndMouseInteraction(view);
}

void BaseViewWidget::FocusInImageWidgetSlot(ImageWidget* view)
{
    if (view == state.focusedImageWidget)
        return;
    RecordViewState(nullptr);
    SetFocusedImageWidget(view);
    emit UpdateComponentsSignal();
}

// The first showing prepares and resets the views, in that order; later ones just update the
// outline, so the user's view settings survive switching between layouts.
void BaseViewWidget::OnShown()
{
    if (firstShowPending) {
        // The first reset of a layout cannot be undone: its set is dropped.
        const auto set = std::make_unique<HistorySet>();
        PrepareViews();
        ResetView(set.get());
        firstShowPending = false;
    } else {
        UpdateOutline();
    }
    // Done on both paths, since the reset may have left a 3D view focused and a layout shown again
    // may already have one.
    if (state.focusedGLWidget)
        state.focusedGLWidget->ApplySceneViewFlags();
}

// ---- View commands ----

void BaseViewWidget::ToggleFocusedViewMode(int mode)
{
    // The 3D view is asked first; a slice view gets the mode only when no 3D view has the focus.
    if (state.focusedGLWidget)
        state.focusedGLWidget->ToggleViewMode(mode, true);
    else if (state.focusedImageWidget)
        state.focusedImageWidget->SetOperationMode(mode, false);
}

bool BaseViewWidget::FocusedGLWidgetCanPickPoint() const
{
    return state.focusedGLWidget && state.focusedGLWidget->CanPickPoint();
}

void BaseViewWidget::ToggleFocusedViewModeQuietly(int mode)
{
    // Passes false where ToggleFocusedViewMode passes true, and leaves a focused slice view alone.
    if (state.focusedGLWidget)
        state.focusedGLWidget->ToggleViewMode(mode, false);
}

void BaseViewWidget::ToggleFocusedObjectMode(int mode)
{
    if (state.focusedGLWidget)
        state.focusedGLWidget->ToggleObjectMode(mode, true);
    else if (state.focusedImageWidget)
        state.focusedImageWidget->SetOperationSubMode(mode);
}

void BaseViewWidget::SetFocusedFixedView(int view, bool record)
{
    if (state.focusedGLWidget)
        state.focusedGLWidget->SetFixedView(view, record);
}

void BaseViewWidget::SetFocusedFixedViewNoFit(int view, bool record)
{
    if (state.focusedGLWidget)
        state.focusedGLWidget->SetFixedViewNoFit(view, record);
}

void BaseViewWidget::ForwardNudgeCommand(int command)
{
    if (state.focusedImageWidget)
        state.focusedImageWidget->MovementCommand(command);
}

// Returns false when no 3D view has the focus, so the caller can tell that the motion was not
// used.
bool BaseViewWidget::Apply3DMouseMotion(const SpaceMouse::ViewMotion& motion)
{
    if (!state.focusedGLWidget)
        return false;
    state.focusedGLWidget->Apply3DMouseMotion({motion});
    return true;
}

// ---- Questions of the main window ----

bool BaseViewWidget::CanRotateView() const
{
    // A focused slice view does not count: this question and the similar ones below are about 3D
    // views.
    return state.focusedGLWidget != nullptr;
}

bool BaseViewWidget::CanTranslateView() const
{
    return state.focusedGLWidget != nullptr;
}

bool BaseViewWidget::CanScaleView() const
{
    return state.focusedGLWidget != nullptr;
}

bool BaseViewWidget::CanRotateObject() const
{
    return state.focusedGLWidget != nullptr;
}

bool BaseViewWidget::CanTranslateObject() const
{
    return state.focusedGLWidget != nullptr;
}

bool BaseViewWidget::CanTranslatePivot() const
{
    return state.focusedGLWidget != nullptr;
}

bool BaseViewWidget::CanManipulateObjects() const
{
    return true;
}

bool BaseViewWidget::CanManipulateImplants() const
{
    return true;
}

bool BaseViewWidget::CanDragCephalometryPoints() const
{
    return false;
}

// The mode of a 3D view is kept in its camera state, that of a slice view in the widget itself.
// Without a focused view the result is 0.
int BaseViewWidget::GetFocusedOperationMode() const
{
    if (state.focusedGLWidget)
        return state.focusedGLWidget->GetCameraState().viewMode;
    if (state.focusedImageWidget)
        return state.focusedImageWidget->GetOperationMode();
    return 0;
}

int BaseViewWidget::GetFocusedOperationSubMode() const
{
    if (state.focusedGLWidget)
        return state.focusedGLWidget->GetCameraState().objectMode;
    if (state.focusedImageWidget)
        return state.focusedImageWidget->GetOperationSubMode();
    return 0;
}

// ---- Hooks of the views ----

void BaseViewWidget::OnGLZoomed(const float*, GLWidget*) {}

// The hooks in this section do nothing here or return a fixed answer, so a layout that needs no
// reaction to its views can leave them as they are.
void BaseViewWidget::OnSliceZoomed(const float*, ImageWidget*) {}

void BaseViewWidget::OnGLPanned(const Tovo::Math::Point*, GLWidget*) {}

void BaseViewWidget::OnSlicePanned(const Tovo::Math::Point*, ImageWidget*) {}

void BaseViewWidget::OnGLViewRecorded(HistorySet*, GLWidget*) {}

void BaseViewWidget::OnSliceViewRecorded(HistorySet*, ImageWidget*) {}

void BaseViewWidget::OnGLRotated(const Tovo::Math::Matrix*, GLWidget*) {}

void BaseViewWidget::OnGLViewSet(int, GLWidget*) {}

bool BaseViewWidget::IsGLViewUndoCurrent(GLWidget*) const
{
    return true;
}

bool BaseViewWidget::IsGLWidgetLocked(GLWidget*) const
{
    return false;
}

void BaseViewWidget::OnGLViewRecordedWithId(HistorySet*, GLWidget*) {}

void BaseViewWidget::StoreSliceCentres() {}

void BaseViewWidget::RestoreSliceCentres(bool, HistorySet*) {}

// Replaces just the pointer, without a refresh. The pick slots read it on each call, so the next
// pick already goes to the new study's scene.
void BaseViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    study = shown;
}

// ---- Display switches ----

bool BaseViewWidget::RecordIfChanged(bool current, bool wanted)
{
    // Returns true when the caller should go on and change the switch; the old state is recorded
    // by then. An unchanged value makes no undo step.
    if (current == wanted)
        return false;
    RecordViewState(nullptr);
    return true;
}

void BaseViewWidget::ApplyShowVolume(bool show, HistorySet* set)
{
    if (show == state.showVolume)
        return;
    RecordViewState(set);
    state.showVolume = show;
    // When the change is part of a set, refreshing is left to whoever runs the set, which avoids a
    // redraw for each of its changes.
    if (!set)
        UpdateViews();
}

void BaseViewWidget::SetShowVolume(bool show)
{
    if (!RecordIfChanged(state.showVolume, show))
        return;
    state.showVolume = show;
    UpdateViews();
}

void BaseViewWidget::SetShowPlanes(bool show)
{
    if (!RecordIfChanged(state.showPlanes, show))
        return;
    state.showPlanes = show;
    UpdateViews();
    RepaintGLViews();
}

void BaseViewWidget::SetShow3DObjects(bool show)
{
    if (!RecordIfChanged(state.show3DObjects, show))
        return;
    state.show3DObjects = show;
    UpdateOutline();
}

// Unlike SetShow3DObjects it records nothing for undo and updates the focused 3D view, not the
// outline.
void BaseViewWidget::ApplyShow3DObjects(bool show)
{
    if (show == state.show3DObjects)
        return;
    state.show3DObjects = show;
    if (state.focusedGLWidget)
        state.focusedGLWidget->SetJawFlags(true, true);
}

// Overrides the volume and 3D object switches without changing them: with showVolume true and
// sceneShown false, IsVolumeShown gives false, and setting sceneShown again brings the volume
// back. Planes and outline do not depend on it.
void BaseViewWidget::SetSceneShown(bool shown)
{
    state.sceneShown = shown;
}

void BaseViewWidget::ApplyShowOutline(bool show, HistorySet* set)
{
    if (show == state.showOutline)
        return;
    RecordViewState(set);
    state.showOutline = show;
    if (!set) {
        UpdateOutline();
        emit UpdateComponentsSignal();
    }
}

void BaseViewWidget::SetShowOutline(bool show)
{
    if (!RecordIfChanged(state.showOutline, show))
        return;
    state.showOutline = show;
    UpdateOutline();
    emit UpdateComponentsSignal();
}

void BaseViewWidget::SetPerspective(bool perspective, HistorySet* set)
{
    if (perspective == state.perspective)
        return;
    // A null set means no undo record here, whereas RecordViewState would send the command to the
    // history manager.
    if (set)
        set->AddCommand(new HistoryCommandBaseViewWidget(set, 0, this, state));
    state.perspective = perspective;
}

void BaseViewWidget::SetStereo(Tovo::Studies::Study* shownStudy, bool stereo, HistorySet* set)
{
    if (stereo == state.stereo)
        return;
    // As in SetPerspective, nothing is recorded without a set. This command also carries the study
    // and is made with 1 in place of 0.
    if (set)
        set->AddCommand(new HistoryCommandBaseViewWidget(set, shownStudy, 1, this, state));
    state.stereo = stereo;
}

bool BaseViewWidget::IsVolumeShown(GLWidget*) const
{
    return state.showVolume && state.sceneShown;
}

bool BaseViewWidget::ArePlanesShown(GLWidget*) const
{
    return state.showPlanes;
}

bool BaseViewWidget::Are3DObjectsShown(GLWidget*) const
{
    return state.show3DObjects && state.sceneShown;
}

bool BaseViewWidget::IsOutlineShown(GLWidget*) const
{
    return state.showOutline;
}

unsigned BaseViewWidget::GetLowestObjectId(GLWidget*) const
{
    return 0;
}

unsigned BaseViewWidget::GetHighestObjectId(GLWidget*) const
{
    // Together with the lowest id 0 this admits every 32-bit id except 0xFFFFFFFF.
    return 0xFFFFFFFEu;
}

bool BaseViewWidget::CanShowVolume() const
{
    return true;
}

bool BaseViewWidget::CanShowPlanes() const
{
    return true;
}

bool BaseViewWidget::CanShow3DObjects() const
{
    return true;
}

// Looks at the switch and at what the layout permits, but not at sceneShown, so it can be true
// while IsVolumeShown is false.
bool BaseViewWidget::IsVolumeShownAndAllowed() const
{
    return state.showVolume && CanShowVolume();
}

bool BaseViewWidget::CanShowOutline() const
{
    return false;
}

bool BaseViewWidget::CanShowJaws() const
{
    return true;
}

// ---- Screenshots and the layout-specific commands ----

bool BaseViewWidget::SaveScreenShot(int width, int height, int quality, const QString& path)
{
    // The image returned by ScreenShot is owned here and deleted on leaving the method.
    const std::unique_ptr<QImage> image(ScreenShot(width, height));
    if (!image)
        return false;
    // With a null format Qt chooses the file type from the suffix of the path, such as ".png". A
    // failed write returns false, like a missing image.
    return image->save(path, nullptr, quality);
}

void BaseViewWidget::ViewHook() {}

void BaseViewWidget::ViewHookValue(int) {}

void BaseViewWidget::PrepareViews() {}

void BaseViewWidget::GetFocusedViewState(Tovo::Math::Point& pan, Tovo::Math::Vector& angles, float& zoom) const
{
    // Without a focused 3D view the three outputs are not written, so the caller should give them
    // values first.
    if (state.focusedGLWidget)
        state.focusedGLWidget->GetViewState(pan, angles, zoom);
}

void BaseViewWidget::SetFocusedViewState(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                                         HistorySet* set)
{
    if (state.focusedGLWidget)
        state.focusedGLWidget->SetViewState(pan, angles.x, angles.y, angles.z, zoom, set);
}

void BaseViewWidget::SetFocusedView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                                    HistorySet* set)
{
    if (state.focusedGLWidget)
        state.focusedGLWidget->SetView(pan, angles.x, angles.y, angles.z, zoom, set);
}

void BaseViewWidget::SetFocusedJawsVisible(bool maxilla, bool mandible, HistorySet* set)
{
    if (state.focusedGLWidget)
        state.focusedGLWidget->SetJawsVisible(maxilla, mandible, set);
}

bool BaseViewWidget::IsFocusedMaxillaVisible() const
{
    // With no focused 3D view the jaws count as visible, and IsFocusedGridShown answers the same
    // way for the grid.
    return !state.focusedGLWidget || state.focusedGLWidget->GetCameraState().showMaxilla;
}

bool BaseViewWidget::IsFocusedMandibleVisible() const
{
    return !state.focusedGLWidget || state.focusedGLWidget->GetCameraState().showMandible;
}

void BaseViewWidget::SetFocusedGridShown(bool shown, HistorySet* set)
{
    if (state.focusedGLWidget)
        state.focusedGLWidget->SetGridShown(shown, set);
}

bool BaseViewWidget::IsFocusedGridShown() const
{
    return !state.focusedGLWidget || state.focusedGLWidget->GetCameraState().showGrid;
}

void BaseViewWidget::CenterOnImplant(int) {}

void BaseViewWidget::StartPanoramicCurve(int) {}

void BaseViewWidget::StopPanoramicCurve() {}

bool BaseViewWidget::IsPanoramicCurveEdited() const
{
    return false;
}

} // namespace Tovo::Components
