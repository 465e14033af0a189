// The keyboard movement commands and the view layout helpers.
#include "MainWindow.h"

#include "MainWindowTabs.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/DoubleViewWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/SuperimpositionViewWidget.h"

#include <QStackedLayout>

void MainWindow::KeyboardMove(int movement)
{
    if (currentView)
        currentView->ForwardNudgeCommand(movement);
}

void MainWindow::MoveObjectRightTriggered() { KeyboardMove(0); }
void MainWindow::MoveObjectLeftTriggered() { KeyboardMove(1); }
void MainWindow::MoveObjectUpTriggered() { KeyboardMove(2); }
void MainWindow::MoveObjectDownTriggered() { KeyboardMove(3); }
void MainWindow::MoveImplantRightTriggered() { KeyboardMove(4); }
void MainWindow::MoveImplantLeftTriggered() { KeyboardMove(5); }
void MainWindow::MoveImplantUpTriggered() { KeyboardMove(6); }
void MainWindow::MoveImplantDownTriggered() { KeyboardMove(7); }
void MainWindow::RotateObjectRightTriggered() { KeyboardMove(8); }
void MainWindow::RotateObjectLeftTriggered() { KeyboardMove(9); }
void MainWindow::RotateObjectSlightlyRightTriggered() { KeyboardMove(10); }
void MainWindow::RotateObjectSlightlyLeftTriggered() { KeyboardMove(11); }
void MainWindow::RotateImplantRightTriggered() { KeyboardMove(12); }
void MainWindow::RotateImplantLeftTriggered() { KeyboardMove(13); }
void MainWindow::RotateImplantSlightlyRightTriggered() { KeyboardMove(14); }
void MainWindow::RotateImplantSlightlyLeftTriggered() { KeyboardMove(15); }

void MainWindow::CreateViewLayouts()
{
    // Every layout is made once without a parent and told whether it is the shown one; the
    // one-view layout is shown first.
    dicomViewWidget = new Tovo::Components::DICOMViewWidget;
    dicomViewWidget->SetActive(false);
    fourViewWidget = new Tovo::Components::FourViewWidget;
    fourViewWidget->SetActive(false);
    panoramicViewWidget = new Tovo::Components::PanoramicViewWidget;
    panoramicViewWidget->SetActive(false);
    occlusionViewWidget = new Tovo::Components::OcclusionViewWidget;
    occlusionViewWidget->SetActive(false);
    superimpositionViewWidget = new Tovo::Components::SuperimpositionViewWidget;
    superimpositionViewWidget->SetActive(false);
    doubleViewWidget = new Tovo::Components::DoubleViewWidget;
    doubleViewWidget->SetActive(false);
    oneViewWidget = new Tovo::Components::OneViewWidget;
    oneViewWidget->SetActive(true);
    currentView = oneViewWidget;
    viewStack->addWidget(oneViewWidget);
    viewStack->addWidget(dicomViewWidget);
    viewStack->addWidget(fourViewWidget);
    viewStack->addWidget(panoramicViewWidget);
    viewStack->addWidget(occlusionViewWidget);
    viewStack->addWidget(superimpositionViewWidget);
    viewStack->addWidget(doubleViewWidget);
    for (Tovo::Components::BaseViewWidget* layout : std::initializer_list<Tovo::Components::BaseViewWidget*>{
             oneViewWidget, dicomViewWidget, fourViewWidget, panoramicViewWidget, occlusionViewWidget,
             superimpositionViewWidget, doubleViewWidget})
        connect(layout, &Tovo::Components::BaseViewWidget::UpdateComponentsSignal, this, &MainWindow::UpdateComponentsSlot);
    connect(dicomViewWidget, &Tovo::Components::DICOMViewWidget::ViewDoubleClick, this, &MainWindow::ViewDoubleClickSlot);
    connect(fourViewWidget, &Tovo::Components::FourViewWidget::ViewDoubleClick, this, &MainWindow::ViewDoubleClickSlot);
    connect(doubleViewWidget, &Tovo::Components::DoubleViewWidget::ViewDoubleClick, this,
            &MainWindow::ViewDoubleClickSlot);
    connect(occlusionViewWidget, &Tovo::Components::OcclusionViewWidget::ViewDoubleClick, this,
            &MainWindow::ViewDoubleClickSlot);
    connect(superimpositionViewWidget, &Tovo::Components::SuperimpositionViewWidget::ViewDoubleClick, this,
            &MainWindow::ViewDoubleClickSlot);
    connect(dicomViewWidget, &Tovo::Components::DICOMViewWidget::CreatePanoramicView, this,
            &MainWindow::CreatePanoramicViewSlot);
}

void MainWindow::SetCurrentView(Tovo::Components::BaseViewWidget* view)
{
    for (int i = 0; i < viewStack->count(); ++i) {
        if (auto* layout = qobject_cast<Tovo::Components::BaseViewWidget*>(viewStack->widget(i)))
            layout->SetActive(layout == view);
    }
    if (view) {
        viewStack->setCurrentWidget(view);
        view->OnShown();
    }
    currentView = view;
}

bool MainWindow::IsAnyDockTabVisible() const
{
    for (const QDockWidget* tab : std::initializer_list<const QDockWidget*>{
             objects3DTab, measurementsTab, articulatorTab, picturesTab, filtersTab, surgeryTab, orientationTab,
             waferTab, drillGuideTab}) {
        if (tab && tab->isVisible())
            return true;
    }
    return false;
}
