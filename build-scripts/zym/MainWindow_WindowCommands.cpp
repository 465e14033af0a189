// Window commands: undo and redo, DICOM swaps, superimposition, pictures, closing.
#include "MainWindow.h"
#include "tovo/history/HistoryManager.h"

void MainWindow::ExitActionTriggered()
{
    close();
}

// The commands below have no effect yet.
void MainWindow::UndoActionTriggered()
{
    Tovo::History::HistoryManager::GetInstance()->Undo();
    StudyChanged();
}

void MainWindow::RedoActionTriggered()
{
    Tovo::History::HistoryManager::GetInstance()->Redo();
    StudyChanged();
}

void MainWindow::ClearHistoryActionTriggered()
{
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    StudyChanged();
}

void MainWindow::SwapRightLeftDICOMPixelsActionTriggered() {}
void MainWindow::SwapTopWithBottomLayersActionTriggered() {}
void MainWindow::SwapFrontWithBackLayersActionTriggered() {}
void MainWindow::SuperImposeModelsActionTriggered() {}
void MainWindow::CancelSuperImposeModelsActionTriggered() {}
void MainWindow::TakePictureActionTriggered() {}
