// Opening, importing, saving and exporting studies and models. Each command does its work once
// the study workflows are in place; until then it has no effect.
#include "MainWindow.h"

void MainWindow::ImportDICOMFilesActionTriggered() {}
void MainWindow::ImportXRayFileActionTriggered() {}
void MainWindow::SaveStudyActionTriggered() {}
void MainWindow::SaveStudyAsActionTriggered() {}
void MainWindow::ImportMaxilla3DModelFileActionTriggered() {}
void MainWindow::ImportMandible3DModelFileActionTriggered() {}
void MainWindow::Import3DModelFileActionTriggered() {}
void MainWindow::CreateCompressedCDContainerActionTriggered() {}
void MainWindow::CreateUncompressedCDContainerActionTriggered() {}
void MainWindow::ExportActionTriggered() {}
void MainWindow::UploadTOVOActionTriggered() {}
void MainWindow::OpenStudyActionTriggered() {}
void MainWindow::OpenStudyForComparisonActionTriggered() {}
void MainWindow::LoadTOVOFileActionTriggered() {}
void MainWindow::LoadArticulatorFileActionTriggered() {}
void MainWindow::ReplaceTOVOFileActionTriggered() {}
void MainWindow::OpenNextModelActionTriggered() {}
void MainWindow::LoadTOVOFileForComparisonActionTriggered() {}
void MainWindow::CloseStudyActionTriggered() {}
void MainWindow::TeethSegmentationBatchActionTriggered() {}
void MainWindow::LastOpenedModel0ActionTriggered() {}
void MainWindow::LastOpenedModel1ActionTriggered() {}
void MainWindow::LastOpenedModel2ActionTriggered() {}
void MainWindow::LastOpenedModel3ActionTriggered() {}
