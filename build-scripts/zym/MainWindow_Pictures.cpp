// Pictures of the current view for the Pictures tab, and the tab's refresh.
#include "MainWindow.h"
#include "MainWindowTabs.h"
#include "tovo/components/BaseViewWidget.h"

// Passes picture requests to the Pictures tab when there is one and screenshot requests to the
// current view, with fixed answers where no view is current.
void MainWindow::TakePictureActionTriggered()
{
    if (auto* pictures = OpenedTab(picturesTab))
        pictures->TakePictureActionTriggered();
}

void MainWindow::PicturesChanged()
{
    if (auto* pictures = MadeTab(picturesTab))
        pictures->UpdateImagesWhenFilterChange();
}

int MainWindow::GetScreenShotWidth() const
{
    // With no current view the answer is 800, which GetScreenShotHeight pairs with 600.
    return currentView ? currentView->GetScreenShotWidth() : 800;
}

int MainWindow::GetScreenShotHeight() const
{
    return currentView ? currentView->GetScreenShotHeight() : 600;
}

bool MainWindow::SaveScreenShot(int width, int height, int quality, const QString& path)
{
    return currentView && currentView->SaveScreenShot(width, height, quality, path);
}
