// View, camera, display and tool commands: each drives the current layout, the active scene or
// the volume through their own operations (which record the undo steps) and ends with the
// action states following the model.
#include "MainWindow.h"
#include "MainWindowTabs.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/DoubleViewWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/PlaneToPlaneMeasurementWidget.h"
#include "tovo/components/ProjectOnPlaneWidget.h"
#include "tovo/components/SuperimpositionViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandMainWindow.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QStackedLayout>

#include <memory>
#include <new>

using Tovo::Components::BaseViewWidget;
using Tovo::Geometry::Geometry;
using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;

namespace {

/// The checked state of the action; false for an action this edition lacks.
bool IsChecked(const QAction* action)
{
    return action && action->isChecked();
}

/// Pushes the set as one undo step unless it could not be made.
void Push(std::unique_ptr<HistorySet> set)
{
    // release() hands ownership to the history manager and leaves the caller without the set, so
    // whatever belongs to the step has to be in it before this call. A null set comes from a
    // failed nothrow allocation; the change it was meant for then simply has no undo step.
    if (set)
        HistoryManager::GetInstance()->PushSet(set.release());
}

} // namespace

// Null without a study, so the result is tested before a call is made on it.
Geometry* MainWindow::ActiveScene() const
{
    return currentStudy ? currentStudy->GetActiveGeometry() : nullptr;
}

// ---- Layout switching ----

void MainWindow::SwitchLayout(BaseViewWidget* target)
{
    // Choosing the layout already shown stops here, so it adds no undo step that would change
    // nothing.
    if (!target || target == currentView)
        return;
    // The command is given currentView while that still names the layout being left, so it has to
    // be made before SetCurrentView. Its first argument is null because it goes to the manager on
    // its own; the slots that bundle several changes pass their set instead.
    HistoryManager::GetInstance()->AddCommand(new (std::nothrow) Tovo::History::Components::HistoryCommandMainWindow(
        nullptr, 1, this, currentView));
    SetCurrentView(target);
    StudyChanged();
}

void MainWindow::DicomViewActionTriggered() { SwitchLayout(GetLayout<Tovo::Components::DICOMViewWidget>()); }
// The one-view layout is a member of the window, while the others are fetched by type through
// GetLayout.
void MainWindow::OneViewActionTriggered() { SwitchLayout(oneViewWidget); }
void MainWindow::FourViewActionTriggered() { SwitchLayout(GetLayout<Tovo::Components::FourViewWidget>()); }
void MainWindow::PanoramicViewActionTriggered() { SwitchLayout(GetLayout<Tovo::Components::PanoramicViewWidget>()); }

// Opens the panoramic layout on the axes of the given slice view. It does not go through
// SwitchLayout, which would record the switch as a step of its own, apart from the axes and the
// removed points.
void MainWindow::CreatePanoramicViewSlot(Tovo::Components::DICOMWidget* view)
{
    if (!view)
        return;
    auto* panoramic = GetLayout<Tovo::Components::PanoramicViewWidget>();
    if (!panoramic || panoramic == currentView)
        return;
    // The layout's axes, the new curve begun from no points and the switch are one undo step.
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    // Without a set nothing is changed at all, unlike the jaw and grid slots below, which carry on
    // without an undo step.
    if (!set)
        return;
    panoramic->SetSliceAxes(view->GetAxisU(), view->GetAxisV(), set.get());
    // Without a study there are no points to remove, and the layout still opens.
    if (currentStudy)
        currentStudy->GetLayerContainer().RemoveAllPanoramicPoints(set.get());
    // Made before SetCurrentView below, while currentView is still the layout to return to.
    set->AddCommand(new (std::nothrow) Tovo::History::Components::HistoryCommandMainWindow(set.get(), 1, this, currentView));
    Push(std::move(set));
    SetCurrentView(panoramic);
    StudyChanged();
}
void MainWindow::SuperimpositionViewActionTriggered()
{
    SwitchLayout(GetLayout<Tovo::Components::SuperimpositionViewWidget>());
}
void MainWindow::DoubleViewActionTriggered() { SwitchLayout(GetLayout<Tovo::Components::DoubleViewWidget>()); }
// Opens the occlusion layout and calculates the map with it. With no active scene the layout is
// still switched, and the undo step then holds the switch alone.
void MainWindow::OcclusionViewActionTriggered()
{
    auto* occlusion = GetLayout<Tovo::Components::OcclusionViewWidget>();
    if (!occlusion || occlusion == currentView)
        return;
    // The layout and the map it is for come and go as one undo step.
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    if (!set)
        return;
    set->AddCommand(new (std::nothrow) Tovo::History::Components::HistoryCommandMainWindow(set.get(), 1, this, currentView));
    if (Geometry* scene = ActiveScene())
        scene->CalculateOcclusionMap(true, set.get());
    // Both changes are in the set by now, so it can be pushed before the switch; the command
    // already holds the layout being left.
    Push(std::move(set));
    SetCurrentView(occlusion);
    StudyChanged();
    SceneChanged();
}

// Opens the one-view layout with the state of the double-clicked view. A double click while that
// layout is already shown does nothing.
void MainWindow::ViewDoubleClickSlot(Tovo::Components::GLWidget* view)
{
    if (!view || !oneViewWidget || currentView == oneViewWidget)
        return;
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    if (!set)
        return;
    set->AddCommand(new (std::nothrow) Tovo::History::Components::HistoryCommandMainWindow(set.get(), 1, this, currentView));
    SetCurrentView(oneViewWidget);
    // The copy writes into the set too, so the push has to wait until after it; pushed earlier,
    // the set would already have been given away.
    oneViewWidget->CopyViewFrom(view, set.get());
    Push(std::move(set));
    StudyChanged();
}

// ---- Fixed views and reset ----

void MainWindow::FrontViewActionTriggered() { if (currentView) currentView->SetFocusedFixedView(0, true); }
// The fixed views go by number: 0 front, 1 back, 2 left, 3 right, 4 top, 5 bottom. Left and right
// take the way through SetSideView, because only they are treated differently on the cephalometry
// tab.
void MainWindow::BackViewActionTriggered() { if (currentView) currentView->SetFocusedFixedView(1, true); }
void MainWindow::LeftViewActionTriggered() { SetSideView(2); }
void MainWindow::RightViewActionTriggered() { SetSideView(3); }
void MainWindow::TopViewActionTriggered() { if (currentView) currentView->SetFocusedFixedView(4, true); }
void MainWindow::BottomViewActionTriggered() { if (currentView) currentView->SetFocusedFixedView(5, true); }

void MainWindow::SetSideView(int view)
{
    if (!currentView)
        return;
    // The side views facing the cephalometry picture keep the picture's own size.
    if (IsCephalometryTabShown())
        currentView->SetFocusedFixedViewNoFit(view, true);
    else
        currentView->SetFocusedFixedView(view, true);
}

// Puts sectioned objects back whole and returns the camera to its start. On the cephalometry tab
// that start is fixed view 3, set without fitting; elsewhere the layout resets itself and records
// that in the same set as the restored objects.
void MainWindow::ResetViewActionTriggered()
{
    if (!currentView)
        return;
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    if (Geometry* scene = ActiveScene()) {
        scene->RestoreSectionedObjects(set.get(), true);
        // Mode 1 is the one the rotate command uses. On the cephalometry tab the branch below
        // follows it with mode 0, so the order of the two matters.
        oneViewWidget->ToggleFocusedViewMode(1);
    }
    if (IsCephalometryTabShown()) {
        // Back to the picture, with no view or object tool that would turn it away.
        currentView->SetFocusedFixedViewNoFit(3, true);
        oneViewWidget->ToggleFocusedViewMode(0);
        oneViewWidget->ToggleFocusedObjectMode(0);
    } else {
        currentView->ResetView(set.get());
    }
    Push(std::move(set));
}

// ---- View and object tools ----

void MainWindow::ToggleViewMode(int mode)
{
    if (currentView)
        currentView->ToggleFocusedViewMode(mode);
    // Runs even when there was no layout to switch, so that the buttons show the real mode and not
    // just the click.
    StudyChanged();
}

// An object tool has two halves: the mode of the focused view and the scene's flag that an object
// tool is active. Each is set only if its owner exists.
void MainWindow::ToggleObjectMode(int subMode)
{
    if (currentView)
        currentView->ToggleFocusedObjectMode(subMode);
    if (Tovo::Geometry::Geometry* scene = ActiveScene())
        scene->SetObjectToolActive(true);
    StudyChanged();
}

void MainWindow::RotateViewActionTriggered()
{
    // The cephalometry tab keeps its views facing the picture.
    if (IsCephalometryTabShown()) {
        // The click may already have changed the button's check mark, so the states are refreshed
        // although no mode was switched.
        StudyChanged();
        return;
    }
    ToggleViewMode(1);
}

// View modes: 1 rotate, 2 translate, 3 scale, 4 translate all views, 5 scale all views, 6 pick a
// point. The plain and the single-view commands share a number, 2 or 3.
void MainWindow::TranslateViewActionTriggered() { ToggleViewMode(2); }
void MainWindow::TranslateSingleViewActionTriggered() { ToggleViewMode(2); }
void MainWindow::TranslateAllViewsActionTriggered() { ToggleViewMode(4); }
void MainWindow::ScaleViewActionTriggered() { ToggleViewMode(3); }
void MainWindow::ScaleSingleViewActionTriggered() { ToggleViewMode(3); }
void MainWindow::ScaleAllViewsActionTriggered() { ToggleViewMode(5); }
void MainWindow::PickPointActionTriggered() { ToggleViewMode(6); }
// Object modes are numbered apart from the view modes: 1 rotate, 2 translate, 3 move the pivot, 4
// scale. The same number means another tool in ToggleViewMode.
void MainWindow::RotateObjectActionTriggered() { ToggleObjectMode(1); }
void MainWindow::TranslateObjectActionTriggered() { ToggleObjectMode(2); }
void MainWindow::TranslatePivotActionTriggered() { ToggleObjectMode(3); }
void MainWindow::ScaleObjectActionTriggered() { ToggleObjectMode(4); }

// ---- Display switches of the layout ----

void MainWindow::ShowVolumeActionTriggered()
{
    if (!currentView)
        return;
    // Comes before the switch, so that a choice made there is in place when the volume is shown.
    AskTextureQualityOnce();
    // Qt flips a checkable action before it emits triggered(), so the check mark read here is
    // already the wanted state and is not inverted.
    currentView->SetShowVolume(IsChecked(GetAction("Show volume")));
    StudyChanged();
}

void MainWindow::ShowOutlineActionTriggered()
{
    if (!currentView)
        return;
    currentView->SetShowOutline(IsChecked(GetAction("Show outline")));
    StudyChanged();
}

void MainWindow::ShowPlanesActionTriggered()
{
    if (!currentView)
        return;
    currentView->SetShowPlanes(IsChecked(GetAction("Show planes")));
    StudyChanged();
}

void MainWindow::Show3DObjectsActionTriggered()
{
    if (!currentView)
        return;
    currentView->SetShow3DObjects(IsChecked(GetAction("Show 3D objects")));
    StudyChanged();
}

// Flips one jaw and passes the other as it is, reading both from the focused view and not from the
// action. With the maxilla shown and the mandible hidden, the call gets false, false.
void MainWindow::UpperJawActionTriggered()
{
    if (!currentView)
        return;
    // If this allocation fails, the jaws still change, with a null set, and Push leaves the
    // history alone.
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    currentView->SetFocusedJawsVisible(!currentView->IsFocusedMaxillaVisible(), currentView->IsFocusedMandibleVisible(),
                                       set.get());
    Push(std::move(set));
    StudyChanged();
    ViewsChanged();
}

// The counterpart for the mandible: with both jaws shown, the call gets true, false.
void MainWindow::LowerJawActionTriggered()
{
    if (!currentView)
        return;
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    currentView->SetFocusedJawsVisible(currentView->IsFocusedMaxillaVisible(), !currentView->IsFocusedMandibleVisible(),
                                       set.get());
    Push(std::move(set));
    StudyChanged();
    ViewsChanged();
}

void MainWindow::ShowGridActionTriggered()
{
    if (!currentView)
        return;
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    // The new state is the opposite of what the focused view reports, whatever the action's check
    // mark says.
    currentView->SetFocusedGridShown(!currentView->IsFocusedGridShown(), set.get());
    Push(std::move(set));
    StudyChanged();
    ViewsChanged();
}

void MainWindow::PerspectiveOrIsometricViewActionTriggered()
{
    if (!currentView)
        return;
    // Read once before the loop. The current layout may be switched partway through, and asking it
    // again after that would turn the remaining layouts the other way. All of them get the same
    // value, even one that differed before.
    const bool perspective = currentView->IsPerspective();
    // Every layout switches, the ones not shown yet included.
    MakeAllLayouts();
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    for (int i = 0; i < viewStack->count(); ++i) {
        // The cast gives null for a page of the stack that is not a layout, and such a page is
        // passed over.
        if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->widget(i))) {
            layout->SetPerspective(!perspective, set.get());
            // Follows the switch so that the reset works in the new projection. It shares the set,
            // so one undo covers both in every layout.
            layout->ResetView(set.get());
        }
    }
    Push(std::move(set));
    StudyChanged();
    ViewsChanged();
}

void MainWindow::StereoViewActionTriggered()
{
    if (!currentView)
        return;
    // Taken before the loop for the same reason as in the perspective switch.
    const bool stereo = currentView->IsStereo();
    float red = 1.0f;
    float cyan = 1.0f;
    // The settings hold the maxima on a scale of 255, so 204 becomes a factor of 0.8. Leaving
    // stereo keeps both factors at 1, which restores the full colours.
    if (!stereo) {
        const Tovo::ApplicationSettings::Settings& settings = Tovo::ApplicationSettings::Settings::Instance();
        red = settings.MaximumRedColorInStereoMode / 255.0f;
        cyan = settings.MaximumCyanColorInStereoMode / 255.0f;
    }
    // Cyan is green and blue together, so its factor is given for both channels. The factors are
    // set before the geometry update and SetStereo, so that both run with the new values.
    Tovo::OpenGL::GLExtensions::Instance().SetColorFactors(red, cyan, cyan);
    if (currentStudy)
        currentStudy->UpdateGeometry();
    MakeAllLayouts();
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    for (int i = 0; i < viewStack->count(); ++i) {
        if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->widget(i)))
            layout->SetStereo(currentStudy.get(), !stereo, set.get());
    }
    Push(std::move(set));
    StudyChanged();
    ViewsChanged();
}

// ---- Volume rendering quality ----

void MainWindow::ShowGoodVolumeQualityActionTriggered()
{
    // A static setting of LayerContainer, so it can be changed with no study open.
    Tovo::Layers::LayerContainer::SetGoodVolumeQuality(IsChecked(GetAction("Show good volume quality")));
    View3DChanged();
}

void MainWindow::ShowMIPVolumeQualityActionTriggered()
{
    Tovo::Layers::LayerContainer::SetMIPVolumeQuality(IsChecked(GetAction("Show MPI")));
    View3DChanged();
}

// ---- Occlusion and collisions ----

void MainWindow::ShowOclussionActionTriggered()
{
    Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (currentView)
        currentView->setFocus(Qt::OtherFocusReason);
    // The null set keeps this out of the undo history's sets, unlike the same call made when the
    // occlusion layout opens.
    scene->CalculateOcclusionMap(IsChecked(GetAction("Show occlusion")), nullptr);
    StudyChanged();
}

void MainWindow::ShowOclussionOnlyContactActionTriggered()
{
    Geometry* scene = ActiveScene();
    // While actionStateGuard is set, a check mark changed by the program must not start a
    // calculation.
    if (!scene || actionStateGuard)
        return;
    if (currentView)
        currentView->setFocus(Qt::OtherFocusReason);
    QAction* occlusion = GetAction("Show occlusion");
    const bool contact = IsChecked(GetAction("Show occlusion contact"));
    scene->ShowOcclusionMap(contact);
    // Contacts only make sense on a shown map.
    if (occlusion && !occlusion->isChecked() && contact) {
        // setChecked() emits toggled() but not triggered(), so the map is calculated by the
        // explicit call after it. Turning contacts off does not come here and leaves the map's own
        // switch as it was.
        occlusion->setChecked(true);
        scene->CalculateOcclusionMap(true, nullptr);
    }
    StudyChanged();
}

void MainWindow::UpdateOclussionActionTriggered()
{
    Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (currentView)
        currentView->setFocus(Qt::OtherFocusReason);
    // With the map switched off there is nothing to recalculate, and only the action states are
    // refreshed.
    if (IsChecked(GetAction("Show occlusion")))
        scene->RecalculateOcclusionIfShown();
    StudyChanged();
}

void MainWindow::ShowCollisionActionTriggered()
{
    Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (currentView)
        currentView->setFocus(Qt::OtherFocusReason);
    scene->CalculateCollisionMap(IsChecked(GetAction("Show collisions")));
    StudyChanged();
}

void MainWindow::HideBasesActionTriggered()
{
    if (Geometry* scene = ActiveScene())
        scene->SetHideBases(IsChecked(GetAction("Hide bases")));
}

// ---- Planes, sections and measurements ----

void MainWindow::ToggleMeasurementPicking(void (Geometry::*toggle)())
{
    Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (measurementsTab)
        measurementsTab->raise();
    (scene->*toggle)();
    StudyChanged();
}

// These slots differ only in the scene method they pass, which ToggleMeasurementPicking calls on
// the active scene. The horizontal plane uses the custom plane picking, while the sagittal and
// frontal planes have methods of their own.
void MainWindow::HorizontalPlaneButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetCustomPlanePicking); }
void MainWindow::SagittalPlaneButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetSagittalPlanePicking); }
void MainWindow::FrontalPlaneButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetFrontalPlanePicking); }
void MainWindow::PointToPointMeasurementButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetPointToPointPicking); }
void MainWindow::PointToPlaneMeasurementButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetPointToPlanePicking); }
void MainWindow::AngleMeasurementButtonButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetAnglePicking); }
void MainWindow::SegmentMeasurementButtonButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetSegmentPicking); }
void MainWindow::ReferencePointMeasurementButtonButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetReferencePointPicking); }
void MainWindow::OverjetMeasurementButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetOverjetPicking); }
void MainWindow::OverbiteMeasurementButtonClickedSlot() { ToggleMeasurementPicking(&Geometry::SetOverbitePicking); }

void MainWindow::SectionByPlaneClickedSlot()
{
    Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (measurementsTab)
        measurementsTab->raise();
    scene->SectionObjectsByCurrentPlane();
    StudyChanged();
}

void MainWindow::InverseSectionClickedSlot()
{
    Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (measurementsTab)
        measurementsTab->raise();
    // The other side of every cut mesh, and the section plane turned to it, as one undo step.
    auto set = std::unique_ptr<HistorySet>(new (std::nothrow) HistorySet);
    // Both calls belong together: swapping the parts without flipping the plane would leave the
    // plane facing the side that is no longer shown.
    scene->InterchangeCutParts(set.get());
    scene->FlipLastSection(set.get());
    Push(std::move(set));
    scene->UpdateDrawing();
    scene->UpdateState();
    StudyChanged();
}

void MainWindow::ResetSectionClickedSlot()
{
    Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (measurementsTab)
        measurementsTab->raise();
    // The same restoring as in ResetViewActionTriggered, but with no set to record it in.
    scene->RestoreSectionedObjects(nullptr, true);
    StudyChanged();
}

// Moves the current plane by a signed distance; the slots below give the sign and the step.
void MainWindow::MoveCurrentPlane(float distance)
{
    Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (measurementsTab)
        measurementsTab->raise();
    // No current plane (the index past the planes): nothing moves.
    if (Tovo::Measurements::CustomPlane* plane = scene->GetCurrentCustomPlane())
        plane->Move(distance);
    StudyChanged();
}

// Anterior is positive and posterior negative, with a coarse step of 1 and a fine one of 0.1, so
// ten fine steps equal one coarse step.
void MainWindow::MovePlaneAnteriorlyActionTriggered() { MoveCurrentPlane(1.0f); }
void MainWindow::MovePlaneAnteriorlySmallActionTriggered() { MoveCurrentPlane(0.1f); }
void MainWindow::MovePlanePosteriorlyActionTriggered() { MoveCurrentPlane(-1.0f); }
void MainWindow::MovePlanePosteriorlySmallActionTriggered() { MoveCurrentPlane(-0.1f); }

void MainWindow::PlaneToPlaneMeasurementButtonClickedSlot()
{
    Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (measurementsTab)
        measurementsTab->raise();
    // The window as parent would keep the dialog alive until the window itself goes, so it is
    // deleted explicitly below.
    auto* dialog = new Tovo::Components::PlaneToPlaneMeasurementWidget(this);
    dialog->SetGeometry(scene);
    // exec() blocks until the dialog closes. The indices are read from the dialog, so the deletion
    // has to come after the measurement is added.
    if (dialog->exec() == QDialog::Accepted)
        scene->AddPlaneToPlaneMeasurement(static_cast<unsigned>(dialog->GetFirstPlaneIndex()),
                                          static_cast<unsigned>(dialog->GetSecondPlaneIndex()));
    delete dialog;
    StudyChanged();
}

void MainWindow::ProjectOnPlaneActionTriggered()
{
    if (!currentStudy)
        return;
    auto* dialog = new Tovo::Components::ProjectOnPlaneWidget(this);
    dialog->SetGeometry(ActiveScene());
    // The result is not looked at: the dialog has the scene and the slot adds nothing of its own
    // on acceptance.
    dialog->exec();
    delete dialog;
    StudyChanged();
}

// ---- Ranges of the Filters tab ----

void MainWindow::ImageRangeChangedSlot(unsigned short start, unsigned short end)
{
    // The image range and the volume range are kept apart in the layer container, so moving one
    // leaves the other to its own slot.
    if (currentStudy)
        currentStudy->GetLayerContainer().SetImageRange(start, end);
}

void MainWindow::VolumeRangeChangedSlot(unsigned short start, unsigned short end)
{
    if (currentStudy)
        currentStudy->GetLayerContainer().SetVolumeRange(start, end);
}

void MainWindow::FocusChangedSlot(QWidget*, QWidget*) {}
