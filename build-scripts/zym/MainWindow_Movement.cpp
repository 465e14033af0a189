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

#include <tuple>
#include <type_traits>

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
    currentView = GetLayout<Tovo::Components::OneViewWidget>();
    currentView->SetActive(true);
}

void MainWindow::InstallLayout(Tovo::Components::BaseViewWidget* layout)
{
    layout->SetActive(false);
    viewStack->addWidget(layout);
    // Sized as the stack sizes its pages (the stack keeps no rectangle of its own), before the
    // study lays it out; a layout made into the shown window is not laid out again otherwise.
    layout->setGeometry(viewStack->parentWidget()->contentsRect());
    connect(layout, &Tovo::Components::BaseViewWidget::UpdateComponentsSignal, this, &MainWindow::UpdateComponentsSlot);
    if (currentStudy)
        layout->SetStudy(currentStudy.get());
}

template <class Layout> Layout* MainWindow::GetLayout()
{
    Layout*& layout = std::get<Layout*&>(std::tie(oneViewWidget, dicomViewWidget, fourViewWidget, panoramicViewWidget,
                                                  occlusionViewWidget, superimpositionViewWidget, doubleViewWidget));
    // A layout asked for before the window's first paint is made with the first views.
    MakeViews();
    if (layout)
        return layout;
    layout = new Layout;
    InstallLayout(layout);
    // A double click in a view of the multi-view layouts shows that view alone.
    if constexpr (!std::is_same_v<Layout, Tovo::Components::OneViewWidget> &&
                  !std::is_same_v<Layout, Tovo::Components::PanoramicViewWidget>)
        connect(layout, &Layout::ViewDoubleClick, this, &MainWindow::ViewDoubleClickSlot);
    if constexpr (std::is_same_v<Layout, Tovo::Components::DICOMViewWidget>)
        connect(layout, &Layout::CreatePanoramicView, this, &MainWindow::CreatePanoramicViewSlot);
    return layout;
}

template Tovo::Components::OneViewWidget* MainWindow::GetLayout<Tovo::Components::OneViewWidget>();
template Tovo::Components::DICOMViewWidget* MainWindow::GetLayout<Tovo::Components::DICOMViewWidget>();
template Tovo::Components::FourViewWidget* MainWindow::GetLayout<Tovo::Components::FourViewWidget>();
template Tovo::Components::PanoramicViewWidget* MainWindow::GetLayout<Tovo::Components::PanoramicViewWidget>();
template Tovo::Components::OcclusionViewWidget* MainWindow::GetLayout<Tovo::Components::OcclusionViewWidget>();
template Tovo::Components::SuperimpositionViewWidget*
MainWindow::GetLayout<Tovo::Components::SuperimpositionViewWidget>();
template Tovo::Components::DoubleViewWidget* MainWindow::GetLayout<Tovo::Components::DoubleViewWidget>();

void MainWindow::MakeAllLayouts()
{
    GetLayout<Tovo::Components::DICOMViewWidget>();
    GetLayout<Tovo::Components::FourViewWidget>();
    GetLayout<Tovo::Components::PanoramicViewWidget>();
    GetLayout<Tovo::Components::OcclusionViewWidget>();
    GetLayout<Tovo::Components::SuperimpositionViewWidget>();
    GetLayout<Tovo::Components::DoubleViewWidget>();
}

void MainWindow::SetCurrentView(Tovo::Components::BaseViewWidget* view)
{
    for (int i = 0; i < viewStack->count(); ++i) {
        auto* layout = qobject_cast<Tovo::Components::BaseViewWidget*>(viewStack->widget(i));
        // The panoramic layout is switched on when it is shown and left on when another layout
        // comes in front (hidden, its views draw nothing all the same).
        if (layout && (layout != panoramicViewWidget || layout == view))
            layout->SetActive(layout == view);
    }
    if (view) {
        // The volume's textures are made at the quality the user chooses once: asked before a
        // layout that draws the volume comes in front.
        if ((qobject_cast<Tovo::Components::DICOMViewWidget*>(view) && view->IsVolumeShown(nullptr)) ||
            qobject_cast<Tovo::Components::SuperimpositionViewWidget*>(view))
            AskTextureQualityOnce();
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
