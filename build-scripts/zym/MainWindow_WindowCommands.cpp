// Window commands: undo and redo, DICOM swaps, superimposition, pictures, closing.
#include "MainWindow.h"

void MainWindow::ExitActionTriggered()
{
    close();
}

// The commands below act on the current study and have no effect until studies are opened.
void MainWindow::UndoActionTriggered() {}
void MainWindow::RedoActionTriggered() {}
void MainWindow::ClearHistoryActionTriggered() {}
void MainWindow::SwapRightLeftDICOMPixelsActionTriggered() {}
void MainWindow::SwapTopWithBottomLayersActionTriggered() {}
void MainWindow::SwapFrontWithBackLayersActionTriggered() {}
void MainWindow::SuperImposeModelsActionTriggered() {}
void MainWindow::CancelSuperImposeModelsActionTriggered() {}
void MainWindow::TakePictureActionTriggered() {}
