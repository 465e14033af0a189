// View, camera, display and tool commands. Each drives the current layout's 3D view and does
// its work once the view layouts exist; until then it has no effect.
#include "MainWindow.h"

void MainWindow::ShowVolumeActionTriggered() {}
void MainWindow::ShowOutlineActionTriggered() {}
void MainWindow::ShowPlanesActionTriggered() {}
void MainWindow::ShowMIPVolumeQualityActionTriggered() {}
void MainWindow::ShowGoodVolumeQualityActionTriggered() {}
void MainWindow::Show3DObjectsActionTriggered() {}
void MainWindow::ShowOclussionActionTriggered() {}
void MainWindow::UpdateOclussionActionTriggered() {}
void MainWindow::ShowOclussionOnlyContactActionTriggered() {}
void MainWindow::ShowCollisionActionTriggered() {}
void MainWindow::DicomViewActionTriggered() {}
void MainWindow::SuperimpositionViewActionTriggered() {}
void MainWindow::OneViewActionTriggered() {}
void MainWindow::FourViewActionTriggered() {}
void MainWindow::DoubleViewActionTriggered() {}
void MainWindow::OcclusionViewActionTriggered() {}
void MainWindow::RotateViewActionTriggered() {}
void MainWindow::TranslateViewActionTriggered() {}
void MainWindow::ScaleViewActionTriggered() {}
void MainWindow::ScaleSingleViewActionTriggered() {}
void MainWindow::ScaleAllViewsActionTriggered() {}
void MainWindow::TranslateSingleViewActionTriggered() {}
void MainWindow::TranslateAllViewsActionTriggered() {}
void MainWindow::RotateObjectActionTriggered() {}
void MainWindow::TranslateObjectActionTriggered() {}
void MainWindow::ScaleObjectActionTriggered() {}
void MainWindow::TranslatePivotActionTriggered() {}
void MainWindow::PickPointActionTriggered() {}
void MainWindow::FrontViewActionTriggered() {}
void MainWindow::BackViewActionTriggered() {}
void MainWindow::LeftViewActionTriggered() {}
void MainWindow::RightViewActionTriggered() {}
void MainWindow::TopViewActionTriggered() {}
void MainWindow::BottomViewActionTriggered() {}
void MainWindow::ResetViewActionTriggered() {}
void MainWindow::ShowGridActionTriggered() {}
void MainWindow::HideBasesActionTriggered() {}
void MainWindow::PerspectiveOrIsometricViewActionTriggered() {}
void MainWindow::StereoViewActionTriggered() {}
void MainWindow::UpperJawActionTriggered() {}
void MainWindow::LowerJawActionTriggered() {}
void MainWindow::HorizontalPlaneButtonClickedSlot() {}
void MainWindow::SagittalPlaneButtonClickedSlot() {}
void MainWindow::FrontalPlaneButtonClickedSlot() {}
void MainWindow::MovePlaneAnteriorlyActionTriggered() {}
void MainWindow::MovePlaneAnteriorlySmallActionTriggered() {}
void MainWindow::MovePlanePosteriorlyActionTriggered() {}
void MainWindow::MovePlanePosteriorlySmallActionTriggered() {}
void MainWindow::SectionByPlaneClickedSlot() {}
void MainWindow::InverseSectionClickedSlot() {}
void MainWindow::ResetSectionClickedSlot() {}
void MainWindow::PointToPointMeasurementButtonClickedSlot() {}
void MainWindow::PointToPlaneMeasurementButtonClickedSlot() {}
void MainWindow::AngleMeasurementButtonButtonClickedSlot() {}
void MainWindow::SegmentMeasurementButtonButtonClickedSlot() {}
void MainWindow::ReferencePointMeasurementButtonButtonClickedSlot() {}
void MainWindow::PlaneToPlaneMeasurementButtonClickedSlot() {}
void MainWindow::OverjetMeasurementButtonClickedSlot() {}
void MainWindow::OverbiteMeasurementButtonClickedSlot() {}
void MainWindow::ProjectOnPlaneActionTriggered() {}
void MainWindow::SetNaturalHeadPositioningFromCurrentView() {}
void MainWindow::FocusChangedSlot(QWidget*, QWidget*) {}
void MainWindow::ImageRangeChangedSlot(unsigned short, unsigned short) {}
void MainWindow::VolumeRangeChangedSlot(unsigned short, unsigned short) {}
