// Printed reports and prints. Each command does its work once the reports are in place; until
// then it has no effect.
#include "MainWindow.h"

void MainWindow::PrintMeasurementsActionTriggered() {}
void MainWindow::PrintViewActionTriggered() {}
void MainWindow::PrintViewWhiteActionTriggered() {}
void MainWindow::Print1To1FrontActionTriggered() {}
void MainWindow::Print1To1LeftActionTriggered() {}
void MainWindow::Print1To1RightActionTriggered() {}
void MainWindow::Print1To1TopActionTriggered() {}
void MainWindow::Print1To1BottomActionTriggered() {}
void MainWindow::PrintOcclusionActionTriggered() {}
void MainWindow::PrintReportActionTriggered() {}
void MainWindow::PrintSurgicalGuideActionTriggered() {}
void MainWindow::PrintDicomReportActionTriggered() {}
void MainWindow::GeneratePDFwithSixViews() {}
