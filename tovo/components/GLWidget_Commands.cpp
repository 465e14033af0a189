// The commands through which layouts and the shell change a 3D view: modes, fixed views, camera
// states, jaw, grid and clip-box flags and the study shown.
#include "tovo/components/GLWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <algorithm>

namespace Tovo::Components {

// Commands that can be undone keep one order: hand the old camera to the history, change the
// camera, then repaint. Recording after the change would store the new state and leave nothing to
// go back to. A history set passed in joins the step to the caller's own, and part of the refresh
// (repaint or owner update) is then left to that caller. Fixed views also tell the owner, so it
// can react to the change, and do nothing at all in a locked view.
void GLWidget::ToggleViewMode(int mode, bool record)
{
    if (record)
        RecordCameraState(nullptr);
    // Choosing the active mode again switches it off: with 3 active, 3 gives 0, while 2 gives 2.
    camera.viewMode = camera.viewMode == mode ? 0 : mode;
    // Without recording there is no repaint here either, so such a caller repaints itself;
    // ToggleObjectMode repaints in both cases.
    if (record)
        updateGL();
}

void GLWidget::ToggleObjectMode(int mode, bool record)
{
    if (record)
        RecordCameraState(nullptr);
    camera.objectMode = camera.objectMode == mode ? 0 : mode;
    updateGL();
}

void GLWidget::SetClipBoxEnabled()
{
    RecordCameraIntoOrAlone(nullptr);
    camera.clipBoxEnabled = !camera.clipBoxEnabled;
    updateGL();
    UpdateOwnerComponents();
}

void GLWidget::ResetClipBox()
{
    if (!study)
        return;
    // Camera and clip box go into one set, so a single undo brings both back together.
    auto* set = new Tovo::History::HistorySet();
    RecordCameraInto(set);
    study->GetLayerContainer().ResetClipBox(set);
    Tovo::History::HistoryManager::GetInstance()->PushSet(set);
    updateGL();
}

void GLWidget::SetZoom(float zoom)
{
    RecordCameraState(nullptr);
    camera.zoom = zoom;
    updateGL();
}

void GLWidget::SetGridShown(bool shown, Tovo::History::HistorySet* set)
{
    RecordCameraIntoOrAlone(set);
    camera.showGrid = shown;
    updateGL();
    if (!set)
        UpdateOwnerComponents();
}

// A null study only repaints and leaves the camera as it was; a negative view stands for
// defaultView. Nothing is recorded for undo here.
void GLWidget::SetStudy(Tovo::Studies::Study* shownStudy, int view)
{
    study = shownStudy;
    if (!study) {
        updateGL();
        return;
    }
    SetViewDirection(view < 0 ? defaultView : view, true);
    camera.viewMode = 1;
    camera.objectMode = 0;
}

void GLWidget::SetViewState(const Tovo::Math::Point& pan, float angle1, float angle2, float angle3, float zoom,
                            Tovo::History::HistorySet* set)
{
    RecordCameraIntoOrAlone(set);
    camera.pan = pan;
    // A zero (or negative) zoom would make the view matrix singular: kept within the 3D mouse's limits.
    camera.zoom = std::clamp(zoom, MinimumZoom, MaximumMouseZoom);
    // The turns are applied Z, Y, X, the reverse of SetView. Rotations do not commute, so angles
    // meant for one method give another view in the other once more than one of them is non-zero.
    camera.rotation.SetIdentity();
    camera.rotation.RotateZ(angle3);
    camera.rotation.RotateY(angle2);
    camera.rotation.RotateX(angle1);
    if (!set)
        updateGL();
}

void GLWidget::SetView(const Tovo::Math::Point& pan, float angle1, float angle2, float angle3, float zoom,
                       Tovo::History::HistorySet* set)
{
    RecordCameraIntoOrAlone(set);
    camera.pan = pan;
    camera.rotation.SetIdentity();
    camera.rotation.RotateX(angle1);
    camera.rotation.RotateY(angle2);
    camera.rotation.RotateZ(angle3);
    // Zero or a negative zoom asks for a fit, which runs with the new pan and rotation already in
    // place.
    if (zoom > 0.0f)
        camera.zoom = zoom;
    else
        FitView();
    if (!set)
        updateGL();
}

void GLWidget::SetJawsVisible(bool maxilla, bool mandible, Tovo::History::HistorySet* set)
{
    RecordCameraIntoOrAlone(set);
    SetJawFlags(maxilla, mandible);
    if (!set) {
        updateGL();
        UpdateOwnerComponents();
    }
}

// Neither records nor repaints: SetJawsVisible does both around it. The scene flags are applied
// last because they must follow the new camera values.
void GLWidget::SetJawFlags(bool maxilla, bool mandible)
{
    camera.showMaxilla = maxilla;
    camera.showMandible = mandible;
    ApplySceneViewFlags();
}

void GLWidget::SetFixedView(int view, bool record)
{
    if (IsLocked())
        return;
    if (record)
        RecordCameraState(nullptr);
    SetViewDirection(view, true);
    if (owner) {
        owner->OnGLViewSet(view, this);
        if (record)
            owner->UpdateComponents();
    }
}

void GLWidget::SetFixedViewNoFit(int view, bool record)
{
    if (IsLocked())
        return;
    if (record)
        RecordCameraState(nullptr);
    SetViewDirectionNoFit(view);
    if (owner) {
        owner->OnGLViewSet(view, this);
        if (record)
            owner->UpdateComponents();
    }
}

void GLWidget::SetFixedViewInSet(int view, Tovo::History::CommandsSet* set)
{
    if (IsLocked())
        return;
    RecordCameraState(set);
    // The flag is true only when the command stands alone, as in SetFixedView; inside a caller's
    // set it is false.
    SetViewDirection(view, !set);
    if (owner) {
        owner->OnGLViewSet(view, this);
        if (!set)
            owner->UpdateComponents();
    }
}

} // namespace Tovo::Components
