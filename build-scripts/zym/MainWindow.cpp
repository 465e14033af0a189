#include "MainWindow.h"
#include "tovo/implants/ImplantSettings.h"

#include "EditionGenerators.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLDriverPreload.h"
#include "tovo/components/SpaceMouse.h"
#include "tovo/history/ChangeNotifier.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/DetachedProcess.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QChildEvent>
#include <QApplication>
#include <QTabBar>
#include <QTimer>

using Tovo::ApplicationSettings::Settings;

MainWindow::MainWindow(ViewsMade views) : QMainWindow(nullptr)
{
    dockTabs.reserve(14);
    futureWatcherB = new QFutureWatcher<void>(this);
    if (Settings::IsTestBuild())
        QMessageBox::critical(this, QStringLiteral("BETA VERSION"), QStringLiteral("This is beta version. Only for tests"),
                              QMessageBox::Ok);
    // The 3D views are native windows, and so are the widgets that hold them; the docks, tool
    // bars and menu bar beside them stay in the window's own surface (made native, each would
    // be one more window to create, expose and flush at every paint).
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // The other windows are plain raster surfaces: making and showing them asks nothing of the
    // GL driver, which meanwhile loads on a thread of its own.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    driver = std::make_unique<Tovo::Components::GLDriverPreload>();
    Settings::Instance().CreateFolders();
    BuildTitle();
    setMinimumSize(800, 700);

    actions = std::make_shared<MainActionsGeneratorImpl>(this);
    WindowGeneratorImpl windows(this);
    WireActions();
    CreateDockTabs(windows);
    CreateMenus();
    CreateToolBars();
    ApplyShortcuts();
    ApplySkin();

    auto* central = new QWidget(this);
    viewStack = new QStackedLayout(central);
    setCentralWidget(central);
    if (views == ViewsMade::InConstructor)
        MakeViews();
    // The actions, the layout buttons and the recent entries as they are without a study.
    RefreshAfterStudyChange(nullptr, true);

    RestoreWindowState();
    for (QTabBar* bar : findChildren<QTabBar*>())
        KeepTabTitlesWhole(bar);
    setMouseTracking(true);
    SetupSpaceMouse(Tovo::Components::SpaceMouse::Open());
    // The refreshes that recorded edits send on their undo and redo come to this window.
    Tovo::History::ChangeNotifier::GetInstance()->listener = this;
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::FocusChangedSlot);
}

MainWindow::~MainWindow()
{
    // A widget that has the focus when the window goes clears it as the base classes delete the
    // children: the application's focus change must not reach this part of the window then.
    disconnect(qApp, &QApplication::focusChanged, this, &MainWindow::FocusChangedSlot);
    // The layouts and tabs still point at the study: it goes while they are all alive. Nothing
    // is drawn any more: the views would draw a frame each for the study's going.
    setUpdatesEnabled(false);
    RefreshAfterStudyChange(nullptr, true);
    Tovo::History::ChangeNotifier* notifier = Tovo::History::ChangeNotifier::GetInstance();
    if (notifier->listener == this)
        notifier->listener = nullptr;
    delete translateMenu;
    delete scaleMenu;
}

QAction* MainWindow::GetAction(const QByteArray& key) const
{
    return actions->GetAction(key);
}

bool MainWindow::IsStartedFromContainer()
{
    return Tovo::ApplicationSettings::MainActionsGenerator::IsStartedFromContainer(
        QCoreApplication::applicationDirPath());
}

QSettings::Scope MainWindow::PlatformSettingsScope()
{
    return Tovo::Utils::IsPerUserDataFolder() ? QSettings::UserScope : QSettings::SystemScope;
}

void MainWindow::RestoreWindowState()
{
    Settings& settings = Settings::Instance();
    if (settings.ResetSoftwareGUI) {
        // Written with the other settings at exit.
        settings.ResetSoftwareGUI = false;
        return;
    }
    QSettings store(PlatformSettingsScope(), QString::fromStdWString(Settings::GetCompanyName()),
                    QString::fromStdWString(Settings::GetApplicationName()));
    const QByteArray geometry = store.value(QStringLiteral("geometry")).toByteArray();
    if (!geometry.isEmpty())
        geometryRestored = restoreGeometry(geometry);
    restoredDockState = store.value(QStringLiteral("state")).toByteArray();
}

void MainWindow::KeepTabTitlesWhole(QTabBar* bar)
{
    bar->setDrawBase(false);
    bar->setElideMode(Qt::ElideNone);
}

bool MainWindow::event(QEvent* event)
{
    // The saved dock state goes into the shown window: restored into the hidden one, which a
    // window manager maximises only afterwards, the docks shrank to their least widths.
    if (event->type() == QEvent::Show && !restoredDockState.isEmpty()) {
        restoreState(restoredDockState, 0);
        restoredDockState.clear();
    }
    // The 3D views (when they wait for it) and the uploader come once the window has painted
    // itself for the first time: the user sees the window without waiting for the GL driver or
    // for the uploader's process to be made.
    if (event->type() == QEvent::Paint && !painted) {
        painted = true;
        QTimer::singleShot(0, this, &MainWindow::MakeViews);
        QTimer::singleShot(0, this, &MainWindow::LaunchUploader);
    }
    // The window makes the tab bars of tabbed docks when it lays them out (again after every
    // re-docking) and gives them its own look then; dock tab titles are never shortened.
    if (event->type() == QEvent::ChildPolished) {
        if (auto* bar = qobject_cast<QTabBar*>(static_cast<QChildEvent*>(event)->child()))
            KeepTabTitlesWhole(bar);
    }
    return QMainWindow::event(event);
}

void MainWindow::Show()
{
    if (geometryRestored) {
        show();
        return;
    }
    // The first start fills the screen: maximised where a window manager does it, of the screen's
    // free area where none does.
    if (const QScreen* shown = screen())
        setGeometry(shown->availableGeometry());
    showMaximized();
}

void MainWindow::MakeViews()
{
    if (!driver)
        return;
    driver->Wait();
    driver.reset();
    CreateViewLayouts();
    StudyChanged();
}

void MainWindow::LaunchUploader()
{
    Tovo::Utils::DetachedProcess::Start(QCoreApplication::applicationDirPath() + QStringLiteral("/velistra3dupload"), {});
}

void MainWindow::BuildTitle()
{
    const Settings& settings = Settings::Instance();
    titleBase = QString::fromStdWString(Settings::GetProductName()) + ' ' + tr("version") + ' ' +
                QString("%1.%2.%3_%4")
                    .arg(settings.VersionMajor)
                    .arg(settings.VersionMinor)
                    .arg(settings.VersionRevision)
                    .arg(settings.VersionBuild) +
                ' ' + QString::fromStdWString(Settings::GetOwnershipText());
    setWindowTitle(titleBase);
    // Each log then tells which version and edition wrote it.
    Tovo::Utils::WriteLog("%s", qUtf8Printable(titleBase));
}
