/*
 * Constructs the dock widgets of the main window, a fresh one on each call, with a translated
 * title and the main window as parent. Nothing is docked, shown or remembered here: the caller
 * receives the pointer and places the window, while Qt's parent relation takes care of deleting
 * it. Some tabs are restricted to the left and right dock areas, and two of them also receive
 * actions for their own tool bar. The operations do not depend on each other and can be called in
 * any order.
 */
#include "tovo/applicationsettings/WindowGenerator.h"

#include "tovo/applicationsettings/MainActionsGenerator.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"
#include "tovo/components/tabwidgets/FilterTabWidget.h"
#include "tovo/components/tabwidgets/VirtualArticulatorTabWidget.h"
#include "tovo/components/tabwidgets/OrientationTabWidget.h"
#include "tovo/components/tabwidgets/WaferTabWidget.h"
#include "tovo/components/tabwidgets/DrillGuideTabWidget.h"
#include "tovo/components/tabwidgets/SurgeryTabWidget.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/components/tabwidgets/WaxUpTabWidget.h"
#include "tovo/components/tabwidgets/TextTabWidget.h"
#include "tovo/components/tabwidgets/PictureTabWidget.h"
#include "tovo/components/tabwidgets/CephalometryTabWidget.h"
#include "tovo/components/tabwidgets/AirwaysTabWidget.h"

#include <QMainWindow>

namespace Tovo::ApplicationSettings {

// The window is only stored, and it must still exist when a Create operation is called, since it
// becomes the parent then.
WindowGenerator::WindowGenerator(QMainWindow* mainWindow) : m_MainWindow(mainWindow) {}

WindowGenerator::~WindowGenerator() = default;

// The actions pointer is dereferenced without a test, so it must not be null. The generator has to
// hold its actions by now, because they are looked up during this call and not later.
QDockWidget* WindowGenerator::CreateObjects3DWindow(std::shared_ptr<MainActionsGenerator> actions)
{
    // The title is translated in the context "QObject", not in one named after this class, so
    // translation files must list it there. The same holds for the other tabs.
    auto* tab = new Tovo::Components::Objects3DTabWidget(QObject::tr("Objects 3D"), m_MainWindow, Qt::WindowFlags());
    // Keeps the user from dragging the tab to the top or bottom of the main window; the caller
    // should pick one of these two sides as well.
    tab->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // The arguments are positional: rotate, pan, pan pivot, scale. Swapping two of them would
    // compile and put the wrong action in each place.
    tab->AddToolBarActions(actions->GetAction("Rotate object"), actions->GetAction("Pan object"),
                           actions->GetAction("Pan pivot"), actions->GetAction("Scale object"));
    return tab;
}

// Sets no dock areas, so whatever the widget has after its construction stays in force; for a
// plain QDockWidget that is all four sides.
QDockWidget* WindowGenerator::CreateFiltersWindow()
{
    auto* tab = new Tovo::Components::FilterTabWidget(QObject::tr("Filters"), m_MainWindow, Qt::WindowFlags());
    return tab;
}

QDockWidget* WindowGenerator::CreateArticulatorWindow()
{
    auto* tab = new Tovo::Components::VirtualArticulatorTabWidget(QObject::tr("Articulator"), m_MainWindow, Qt::WindowFlags());
    tab->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    return tab;
}

QDockWidget* WindowGenerator::CreateOrientationWindow()
{
    auto* tab = new Tovo::Components::OrientationTabWidget(QObject::tr("Orientation"), m_MainWindow, Qt::WindowFlags());
    return tab;
}

QDockWidget* WindowGenerator::CreateWaferWindow()
{
    auto* tab = new Tovo::Components::WaferTabWidget(QObject::tr("Wafer"), m_MainWindow, Qt::WindowFlags());
    return tab;
}

QDockWidget* WindowGenerator::CreateDrillGuideWindow()
{
    auto* tab = new Tovo::Components::DrillGuideTabWidget(QObject::tr("Drill guide"), m_MainWindow, Qt::WindowFlags());
    return tab;
}

QDockWidget* WindowGenerator::CreateSurgeryWindow()
{
    auto* tab = new Tovo::Components::SurgeryTabWidget(QObject::tr("Surgery"), m_MainWindow, Qt::WindowFlags());
    return tab;
}

QDockWidget* WindowGenerator::CreateMeasurementsWindow()
{
    auto* tab = new Tovo::Components::MeasurementsTabWidget(QObject::tr("Measurements"), m_MainWindow, Qt::WindowFlags());
    tab->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    return tab;
}

// Takes the same shared actions as the 3D objects tab, so a change to one of them, such as
// disabling it, affects both tabs. As there, the pointer must not be null.
QDockWidget* WindowGenerator::CreateImplantsWindow(std::shared_ptr<MainActionsGenerator> actions)
{
    auto* tab = new Tovo::Components::ImplantsTabWidget(QObject::tr("Implants"), m_MainWindow, Qt::WindowFlags());
    tab->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Three actions here, without the "Scale object" that the 3D objects tab gets.
    tab->AddToolBarActions(actions->GetAction("Rotate object"), actions->GetAction("Pan object"),
                           actions->GetAction("Pan pivot"));
    return tab;
}

QDockWidget* WindowGenerator::CreateWaxUpWindow()
{
    auto* tab = new Tovo::Components::WaxUpTabWidget(QObject::tr("Wax-up"), m_MainWindow, Qt::WindowFlags());
    tab->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    return tab;
}

QDockWidget* WindowGenerator::CreateTextWindow()
{
    auto* tab = new Tovo::Components::TextTabWidget(QObject::tr("Text"), m_MainWindow, Qt::WindowFlags());
    return tab;
}

// Gives null, so a caller that runs through all the operations must test the result before docking
// it.
QDockWidget* WindowGenerator::CreateSpareWindow()
{
    return nullptr;
}

QDockWidget* WindowGenerator::CreatePicturesWindow()
{
    auto* tab = new Tovo::Components::PictureTabWidget(QObject::tr("Pictures"), m_MainWindow, Qt::WindowFlags());
    tab->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    return tab;
}

QDockWidget* WindowGenerator::CreateCephalometryWindow()
{
    auto* tab = new Tovo::Components::CephalometryTabWidget(QObject::tr("Cephalometry"), m_MainWindow, Qt::WindowFlags());
    tab->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    return tab;
}

QDockWidget* WindowGenerator::CreateAirwaysWindow()
{
    auto* tab = new Tovo::Components::AirwaysTabWidget(QObject::tr("Airways"), m_MainWindow, Qt::WindowFlags());
    return tab;
}

} // namespace Tovo::ApplicationSettings
