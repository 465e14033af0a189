// The cephalometry mode: while the Cephalometry tab shows, the window shows the one-view layout
// looking at the picture's plane from the right, without the 3D scene behind the picture, and
// takes away the commands that would turn the view off the picture or show the models (the
// action rules of StudyChanged, which the mode's change runs again).
#include "MainWindow.h"
#include "MainWindowTabs.h"

#include "tovo/components/OneViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/studies/Study.h"

bool MainWindow::IsCephalometryTabShown() const
{
    return cephalometryTab && cephalometryTab->IsTabVisible();
}

void MainWindow::EndCephalometryModeForNewStudy()
{
    if (!cephalometryActionsEnabled)
        return;
    // The study comes in its own layout; the refresh that follows enters the mode anew when the
    // tab shows.
    if (oneViewWidget)
        oneViewWidget->SetSceneShown(true);
    cephalometryActionsEnabled = false;
}

void MainWindow::UpdateCephalometryActions(bool on)
{
    if (actionStateGuard || !currentStudy || currentStudy->IsComparison())
        return;
    actionStateGuard = true;
    if (oneViewWidget && !on && cephalometryActionsEnabled) {
        oneViewWidget->SetFocusedFixedView(0, false);
        oneViewWidget->ToggleFocusedViewModeQuietly(1);
    }
    if (oneViewWidget && on && !cephalometryActionsEnabled) {
        SetCurrentView(oneViewWidget);
        // The right view faces the picture's plane.
        oneViewWidget->SetFocusedFixedViewNoFit(3, false);
        oneViewWidget->ToggleFocusedViewModeQuietly(0);
        if (Tovo::Geometry::Geometry* scene = ActiveScene())
            scene->UpdateCurrentImage(scene->GetParameters().currentImageIndex, false, true, nullptr);
    }
    // The scene is hidden in the one-view layout the mode brings, also when the user has chosen
    // another layout since.
    if (oneViewWidget && cephalometryActionsEnabled != on) {
        cephalometryActionsEnabled = on;
        oneViewWidget->SetSceneShown(!on);
        StudyChanged();
        ViewsChanged();
    }
    if (on && oneViewWidget && oneViewWidget->GetFocusedOperationMode() == 1)
        oneViewWidget->ToggleFocusedViewModeQuietly(0);
    cephalometryActionsEnabled = on;
    actionStateGuard = false;
}
