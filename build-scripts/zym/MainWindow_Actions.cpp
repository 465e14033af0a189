// The main window's actions, dock tabs, menu bar and tool bars.
#include "MainWindow.h"

#include "MainWindowTabs.h"

#include "EditionGenerators.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/ImplantPropertiesToolbar.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/Study.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>

using Tovo::ApplicationSettings::Settings;

namespace {

/// Adds the action to the menu or window when this edition has it.
void AddIfPresent(QWidget* widget, QAction* action)
{
    if (action)
        widget->addAction(action);
}

} // namespace

// Has to run before CreateMenus and CreateToolBars: it creates the last-opened actions that the
// File menu takes in and the scale and translate menus that the tool buttons open. The registered
// actions must already exist, because they are looked up here by key.
void MainWindow::WireActions()
{
    // The group keeps a single layout action checked at a time, so checking one view unchecks the
    // previous one. Keys this edition does not register are skipped.
    layoutActionGroup = new QActionGroup(this);
    for (const char* key : {"Superimposition view", "DICOM view", "Panoramic view", "Four views", "One view",
                            "Occlusion view", "Two views", "Implant view"}) {
        if (QAction* action = GetAction(key))
            layoutActionGroup->addAction(action);
    }
    layoutActionGroup->setExclusive(true);

    // These menus have no parent, and QToolButton::setMenu does not take ownership, so neither the
    // window nor the buttons delete them through Qt.
    scaleMenu = new QMenu();
    AddIfPresent(scaleMenu, GetAction("Scale Single"));
    AddIfPresent(scaleMenu, GetAction("Scale All"));
    translateMenu = new QMenu();
    AddIfPresent(translateMenu, GetAction("Translate Single"));
    AddIfPresent(translateMenu, GetAction("Translate All"));

    // Hiding takes the command out of menus and tool bars; disabling it also keeps its shortcut
    // from firing.
    if (QAction* grid = GetAction("Show Grid")) {
        grid->setEnabled(false);
        grid->setVisible(false);
    }
    // Both reports start out disabled, and nothing in the set-up here turns them on again.
    for (const char* key : {"Print wafer report", "Print drill guide report"}) {
        if (QAction* action = GetAction(key))
            action->setEnabled(false);
    }
    DisableUnbuiltCommands();

    teethSegmentationBatchAction = new QAction(tr("Teeth segmentation batch"), this);
    connect(teethSegmentationBatchAction, SIGNAL(triggered()), this, SLOT(TeethSegmentationBatchActionTriggered()));
    // In no menu: its keyboard shortcut reaches it.
    addAction(teethSegmentationBatchAction);
    // Paired by index with lastOpenedModelActions, so this array needs at least as many slots as
    // there are actions; another action needs another slot here.
    const char* lastOpenedSlots[] = {SLOT(LastOpenedModel0ActionTriggered()), SLOT(LastOpenedModel1ActionTriggered()),
                                     SLOT(LastOpenedModel2ActionTriggered()), SLOT(LastOpenedModel3ActionTriggered())};
    // The object names count from one while the slots count from zero: i = 0 gives "Last opened
    // study 1" wired to LastOpenedModel0ActionTriggered. The text is left empty at this point.
    for (std::size_t i = 0; i < lastOpenedModelActions.size(); ++i) {
        lastOpenedModelActions[i] = new QAction(QString(), this);
        lastOpenedModelActions[i]->setObjectName(QStringLiteral("Last opened study %1").arg(i + 1));
        connect(lastOpenedModelActions[i], SIGNAL(triggered()), this, lastOpenedSlots[i]);
    }

    // The commands of the 3D-scan objects, in the editions that register them.
    const std::pair<const char*, void (MainWindow::*)()> objectCommands[] = {
        {"Lock movement", &MainWindow::LockMovement},
        {"Group all objects", &MainWindow::GroupAllObjects},
        {"Fusion and separation", &MainWindow::FusionAndSeparationTriggered}};
    // An unregistered key yields null and is passed over, so an edition without the command simply
    // has no connection. The handlers take no argument, and Qt drops the checked flag that
    // triggered carries.
    for (const auto& [key, slot] : objectCommands) {
        if (QAction* action = GetAction(key))
            connect(action, &QAction::triggered, this, slot);
    }

    // Dereferences the action collection, which therefore must be set before this method is
    // called.
    movementActions.Fill(*actions, this);
}

// Creates the tabs this edition offers and stacks them in the left dock area. It must come before
// CreateMenus, which puts the tabs' toggle actions into the Window menu.
void MainWindow::CreateDockTabs(Tovo::ApplicationSettings::WindowGenerator& windows)
{
    // ForceTabbedDocks gives each dock area a single stack of tabs and takes precedence over
    // AllowNestedDocks, so docks cannot be placed side by side within an area.
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::ForceTabbedDocks |
                   QMainWindow::VerticalTabs | QMainWindow::AllowNestedDocks);
    setTabPosition(Qt::RightDockWidgetArea, QTabWidget::East);
    setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::West);
    setTabPosition(Qt::BottomDockWidgetArea, QTabWidget::South);

    using namespace Tovo::Components;
    // A generator method may return null for a tab the edition lacks, and the cast keeps it null,
    // hence the checks further down. The casts are unchecked at run time, so a generator has to
    // return exactly the widget type named here.
    objects3DTab = static_cast<Objects3DTabWidget*>(windows.CreateObjects3DWindow(actions));
    filtersTab = static_cast<FilterTabWidget*>(windows.CreateFiltersWindow());
    articulatorTab = static_cast<VirtualArticulatorTabWidget*>(windows.CreateArticulatorWindow());
    orientationTab = static_cast<OrientationTabWidget*>(windows.CreateOrientationWindow());
    waferTab = static_cast<WaferTabWidget*>(windows.CreateWaferWindow());
    drillGuideTab = static_cast<DrillGuideTabWidget*>(windows.CreateDrillGuideWindow());
    surgeryTab = static_cast<SurgeryTabWidget*>(windows.CreateSurgeryWindow());
    measurementsTab = static_cast<MeasurementsTabWidget*>(windows.CreateMeasurementsWindow());
    implantsTab = static_cast<ImplantsTabWidget*>(windows.CreateImplantsWindow(actions));
    waxUpTab = static_cast<WaxUpTabWidget*>(windows.CreateWaxUpWindow());
    textTab = static_cast<TextTabWidget*>(windows.CreateTextWindow());
    reservedTab = windows.CreateSpareWindow();
    picturesTab = static_cast<PictureTabWidget*>(windows.CreatePicturesWindow());
    if (picturesTab)
        picturesTab->SetScreenShotSource(this);
    cephalometryTab = static_cast<CephalometryTabWidget*>(windows.CreateCephalometryWindow());
    airwaysTab = static_cast<AirwaysTabWidget*>(windows.CreateAirwaysWindow());

    // These string-based connections are matched at run time: a changed signature on either side
    // still compiles, but the connection then fails with just a warning.
    if (filtersTab) {
        connect(filtersTab, SIGNAL(ImageRangeChangedSignal(unsigned short, unsigned short)), this,
                SLOT(ImageRangeChangedSlot(unsigned short, unsigned short)));
        connect(filtersTab, SIGNAL(VolumeRangeChangedSignal(unsigned short, unsigned short)), this,
                SLOT(VolumeRangeChangedSlot(unsigned short, unsigned short)));
    }
    if (orientationTab) {
        connect(orientationTab, &OrientationTabWidget::SetNaturalHeadPositioningFromCurrentView, this,
                &MainWindow::SetNaturalHeadPositioningFromCurrentView);
    }

    // This order is the order of the tabs in the stack. Null entries may stand in the list; the
    // loop skips them.
    dockTabs = {filtersTab, orientationTab, objects3DTab, surgeryTab,  articulatorTab, waferTab,   measurementsTab,
                implantsTab, drillGuideTab, picturesTab, waxUpTab,    textTab,        airwaysTab, cephalometryTab};
    QDockWidget* previous = nullptr;
    QDockWidget* first = nullptr;
    // The first tab present is docked on the left and the others are tabified one after another
    // onto their predecessor, which must already be docked. Without a filters tab, for instance,
    // the orientation tab becomes the anchor. The object name is the class name after the last
    // "::", so a class can appear only once, and renaming one detaches it from saved layouts.
    for (QDockWidget* tab : dockTabs) {
        if (!tab)
            continue;
        if (previous) {
            tabifyDockWidget(previous, tab);
        } else {
            addDockWidget(Qt::LeftDockWidgetArea, tab);
            first = tab;
        }
        tab->setFloating(false);
        // With this policy Qt emits customContextMenuRequested on a right click instead of showing
        // a menu itself.
        tab->setContextMenuPolicy(Qt::CustomContextMenu);
        // The saved dock state finds the tabs by their object names.
        tab->setObjectName(QString::fromLatin1(tab->metaObject()->className()).section(QLatin1String("::"), -1));
        // Tabs that are not a TabVisibility fail the cast and stay unconnected.
        if (auto* visibility = qobject_cast<TabVisibility*>(tab))
            connect(visibility, &TabVisibility::ContentsCreated, this, &MainWindow::DockTabContentsCreated);
        previous = tab;
    }
    // Tabifying puts the newer dock on top, so the first tab has to be brought back to the front.
    // It is null when the edition has no tabs.
    if (first)
        first->raise();
}

// Runs after WireActions and CreateDockTabs, whose actions and tabs it uses, and before
// CreateToolBars, which fills the Toolbars submenu. Commands an edition may lack go through
// AddIfPresent or a null check; those handed straight to addAction are taken to be registered.
void MainWindow::CreateMenus()
{
    QMenuBar* bar = menuBar();

    fileMenu = bar->addMenu(tr("&File"));
    for (const char* key : {"Open study", "Open study for comparison", "Import DICOM files", "Import XRay file",
                            "Import maxilla 3D model file", "Import mandible 3D model file", "Import 3D model file",
                            "Replace model file"})
        AddIfPresent(fileMenu, GetAction(key));
    fileMenu->addSeparator();
    fileMenu->addAction(GetAction("Lock study"));
    // The separator is added only if at least one save command follows it.
    if (GetAction("Save study") || GetAction("Save study as")) {
        fileMenu->addSeparator();
        AddIfPresent(fileMenu, GetAction("Save study"));
        AddIfPresent(fileMenu, GetAction("Save study as"));
    }
    AddIfPresent(fileMenu, GetAction("Create ISO file"));
    AddIfPresent(fileMenu, GetAction("Create CD"));
    fileMenu->addSeparator();
    fileMenu->addAction(GetAction("Close study"));
    fileMenu->addSeparator();
    // Each command present brings its own trailing separator, so an absent one leaves no doubled
    // line: with just "Export" and "Patient form" there are two commands and two separators.
    for (const char* key : {"Export", "Upload as Tovo model file", "Open articulator file", "Patient form"}) {
        if (QAction* action = GetAction(key)) {
            fileMenu->addAction(action);
            fileMenu->addSeparator();
        }
    }
    fileMenu->addAction(GetAction("Print view"));
    fileMenu->addAction(GetAction("Print report"));
    AddIfPresent(fileMenu, GetAction("Print DICOM report"));
    fileMenu->addAction(GetAction("Print view (white background)"));
    AddIfPresent(fileMenu, GetAction("Print wafer report"));
    AddIfPresent(fileMenu, GetAction("Print drill guide report"));
    fileMenu->addSeparator();
    // The menu shares these action objects, so later changes to their text or visibility show up
    // here without rebuilding the menu.
    for (QAction* action : lastOpenedModelActions)
        fileMenu->addAction(action);
    fileMenu->addSeparator();
    fileMenu->addAction(GetAction("Import cephalometry"));
    fileMenu->addAction(GetAction("Export cephalometry"));
    fileMenu->addAction(GetAction("Delete cephalometry"));
    fileMenu->addSeparator();
    fileMenu->addAction(GetAction("Close application"));

    editMenu = bar->addMenu(tr("&Edit"));
    editMenu->addAction(GetAction("Undo"));
    editMenu->addAction(GetAction("Redo"));
    editMenu->addAction(GetAction("Clear history"));
    editMenu->addSeparator();
    editMenu->addAction(GetAction("Swap DICOMs right with left"));
    editMenu->addAction(GetAction("Swap DICOMs head with foot"));
    editMenu->addAction(GetAction("Swap DICOMs anterior with posterior"));

    movementMenu = bar->addMenu(tr("&Movement"));
    movementMenu->addAction(GetAction("Pan"));
    movementMenu->addAction(GetAction("Rotate"));
    movementMenu->addAction(GetAction("Zoom"));
    AddIfPresent(movementMenu, GetAction("Pick point"));
    movementMenu->addSeparator();
    movementMenu->addAction(GetAction("Pan object"));
    movementMenu->addAction(GetAction("Rotate object"));
    movementMenu->addAction(GetAction("Pan pivot"));

    viewMenu = bar->addMenu(tr("&View"));
    viewMenu->addAction(GetAction("DICOM view"));
    viewMenu->addAction(GetAction("Panoramic view"));
    viewMenu->addAction(GetAction("Superimposition view"));
    viewMenu->addAction(GetAction("Four views"));
    AddIfPresent(viewMenu, GetAction("Implant view"));
    viewMenu->addAction(GetAction("One view"));
    viewMenu->addAction(GetAction("Occlusion view"));
    viewMenu->addSeparator();
    viewMenu->addAction(GetAction("Stereo view"));
    viewMenu->addSeparator();
    currentViewMenu = viewMenu->addMenu(tr("Current view"));
    for (const char* key : {"Reset view", "Front view", "Back view", "Left view", "Right view", "Top view", "Bottom view"})
        currentViewMenu->addAction(GetAction(key));

    toolsMenu = bar->addMenu(tr("&Tools"));
    const std::pair<bool, const char*> skins[] = {{Settings::IsDarkSkinEnabled(), "Dark"},
                                                  {Settings::IsLightSkinEnabled(), "Light"},
                                                  {Settings::IsBeigeSkinEnabled(), "Beige"},
                                                  {Settings::IsMoonSkinEnabled(), "Moon"},
                                                  {Settings::IsGreySkinEnabled(), "Grey"}};
    // Counts the enabled skins, each true adding 1. With Dark and Grey enabled the count is 2 and
    // the submenu lists both; with Dark alone it is 1 and no submenu is made, as there is nothing
    // to choose.
    int offered = 0;
    for (const auto& skin : skins)
        offered += skin.first;
    if (offered > 1) {
        skinMenu = toolsMenu->addMenu(tr("&Skin"));
        for (const auto& [enabled, key] : skins) {
            // An enabled skin still needs a registered action to be listed.
            if (enabled)
                AddIfPresent(skinMenu, GetAction(key));
        }
    }
    toolsMenu->addAction(GetAction("Application settings"));
    toolsMenu->addAction(GetAction("Change language"));
    toolsMenu->addAction(GetAction("Keyboard shortcuts"));

    windowMenu = bar->addMenu(tr("Window"));
    windowMenu->addAction(GetAction("Show/Hide all tabs"));
    windowMenu->addSeparator();
    // Left empty here; CreateToolBars adds the toggle actions once the tool bars exist.
    toolbarsMenu = windowMenu->addMenu(tr("Toolbars"));
    windowMenu->addSeparator();
    windowMenu->addAction(GetAction("Reset software GUI"));
    windowMenu->addSeparator();
    windowMenu->addAction(GetAction("Show default tabs"));
    // The toggle action belongs to its dock widget, and its check mark follows the tab's
    // visibility. The list type is spelled out because the pointers have different classes. The
    // menu order is independent of the tab order in dockTabs.
    for (QDockWidget* tab : std::initializer_list<QDockWidget*>{
             objects3DTab, articulatorTab, filtersTab, orientationTab, cephalometryTab, implantsTab, picturesTab,
             waferTab, drillGuideTab, surgeryTab, measurementsTab, reservedTab, waxUpTab, textTab}) {
        if (tab)
            windowMenu->addAction(tab->toggleViewAction());
    }

    accountMenu = bar->addMenu(tr("Account"));
    accountMenu->addAction(GetAction("Conversions"));

    helpMenu = bar->addMenu(tr("&Help"));
    helpMenu->addAction(GetAction("Help"));
    helpMenu->addAction(GetAction("Send feedback"));
    helpMenu->addAction(GetAction("About"));
}

// Comes last: it needs the scale and translate menus from WireActions and the Toolbars submenu
// from CreateMenus.
void MainWindow::CreateToolBars()
{
    ToolBarGeneratorImpl toolBars(this, actions);
    standardToolBar = toolBars.CreateStandardToolBar();
    editToolBar = toolBars.CreateEditToolBar();
    viewToolBar = toolBars.CreateViewToolBar(true, true);
    // The two tool buttons come back through the pointers passed by address; they may be null, so
    // each is checked before it gets its menu.
    operationsToolBar = toolBars.CreateOperationsToolBar(&translateToolButton, &scaleToolButton, this);
    viewOperationsToolBar = toolBars.CreateViewOperationsToolBar();
    if (translateToolButton)
        translateToolButton->setMenu(translateMenu);
    if (scaleToolButton)
        scaleToolButton->setMenu(scaleMenu);
    // QMainWindow saves and restores tool bars by object name, so keep the names of both implant
    // bars unchanged or their stored positions are lost.
    implantPropertiesToolBar = new QToolBar(tr("Implant properties"), this);
    implantPropertiesToolBar->setObjectName(QStringLiteral("ImplantPropertiesToolbar"));
    implantShapeToolBar = new QToolBar(tr("Abutment and guiding sleeve"), this);
    implantShapeToolBar->setObjectName(QStringLiteral("ImplantShapeToolbar"));
    addToolBar(Qt::BottomToolBarArea, implantPropertiesToolBar);
    // The break starts a new row, which puts the shape bar below the properties bar instead of
    // beside it.
    addToolBarBreak(Qt::BottomToolBarArea);
    addToolBar(Qt::BottomToolBarArea, implantShapeToolBar);
    // This object supplies the controls for both bars, so they have to be created first.
    implantProperties = new Tovo::Components::ImplantPropertiesToolbar(this, this);
    implantProperties->AddControls(implantPropertiesToolBar, implantShapeToolBar);
    // Both implant bars start hidden; their toggle actions, added below, can show them.
    for (QToolBar* toolBar : {implantPropertiesToolBar, implantShapeToolBar}) {
        toolBar->setIconSize(QSize(32, 32));
        toolBar->hide();
    }
    // The generator's bars may be null and are then left out of the submenu.
    for (QToolBar* toolBar : {standardToolBar, editToolBar, viewToolBar, operationsToolBar, viewOperationsToolBar,
                              implantPropertiesToolBar, implantShapeToolBar}) {
        if (toolBar)
            toolbarsMenu->addAction(toolBar->toggleViewAction());
    }
}
