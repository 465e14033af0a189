/*
 * Drives real main windows through start, use, restart and close, and checks what survives each
 * step: dock and window geometry in the platform store, the layouts in the central stacked layout,
 * skins, language, shortcuts, and the question about a modified study. A restart is played by
 * closing one window inside an inner block, so that it is saved and destroyed before a second
 * window is built and reads the store. Where the test needs to see what the window asks of a
 * layout, a recording layout is put into the window's own stack and made current. The settings and
 * the undo history are single instances shared by successive windows, so several tests set or
 * clear them at fixed points. Calls that may raise a message box are wrapped in an answerer that
 * has to exist before the call.
 */
#include "MainWindow.h"
#include "SkinTable.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/DoubleViewWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ImageWidget.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/components/SpaceMouse.h"
#include "tovo/components/SuperimpositionViewWidget.h"
#include "tovo/components/TabVisibility.h"
#include "tovo/components/tabwidgets/CephalometryTabWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/components/tabwidgets/OrientationTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <iterator>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::DICOMViewWidget;
using Tovo::Components::FourViewWidget;
using Tovo::Components::ImageWidget;
using Tovo::Components::OneViewWidget;
using Tovo::Components::PrinterViewWidget;
using Tovo::Components::SpaceMouse;

/// A slice view that records the keyboard nudges it is given.
class NudgeRecorder : public ImageWidget
{
public:
    using ImageWidget::ImageWidget;
    // Only stores the command. The number is the zero-based place in the movement table, whose
    // first entry is shortcut 119, so shortcut 134 arrives here as 15.
    void MovementCommand(int command) override { nudges.push_back(command); }
    std::vector<int> nudges;
};

/// A view layout that records what the window asks of it; its slice view has the focus.
class FakeLayout : public PrinterViewWidget
{
public:
    // The slice must be the focused image widget before any key is sent, because the movement
    // commands are expected to end at the focused slice of the current layout.
    FakeLayout() : PrinterViewWidget(true, true), slice(new NudgeRecorder(this)) { SetFocusedImageWidget(slice); }
    // Deletes the slice before the base destructor runs. A deleted QObject leaves its parent's
    // list of children, so a parent does not delete it a second time.
    ~FakeLayout() override { delete slice; }

    // Holds the last flag passed to SetActive. It starts as false, so a layout the window has
    // never switched on reads as inactive.
    bool active = false;
    int resets = 0;
    int outlineUpdates = 0;
    int retranslations = 0;
    NudgeRecorder* slice;
    std::vector<SpaceMouse::ViewMotion> motions;

    const std::vector<int>& moves() const { return slice->nudges; }
    void SetActive(bool flag) override { active = flag; }
    void ResetView(Tovo::History::HistorySet*) override { ++resets; }
    void UpdateOutline() override { ++outlineUpdates; }
    void Retranslate() override { ++retranslations; }
    // Keeps the motion exactly as the window hands it over, that is after the window's scaling, so
    // a test can compare the scaled numbers.
    bool Apply3DMouseMotion(const SpaceMouse::ViewMotion& motion) override
    {
        motions.push_back(motion);
        return true;
    }
};

/// A 3D mouse driven by the test.
class FakeSpaceMouse : public SpaceMouse
{
public:
    bool IsOpen() const override { return true; }
    // Emits the signal in the caller's own thread. The tests look at the recorded motions right
    // after this returns and do not wait, so the window has to react within the call.
    void Move(int tx, int ty, int tz, int rx, int ry, int rz) { emit Motion(tx, ty, tz, rx, ry, rz); }
};

// Adding the widget to the stacked layout gives it to the window's widget tree, so the returned
// pointer is valid only while the window lives and must not be deleted by the caller. Adding does
// not show the layout, as the stack already holds one; the caller still has to pass it to
// SetCurrentView.
FakeLayout* AddLayout(MainWindow& window)
{
    auto* layout = new FakeLayout;
    static_cast<QStackedLayout*>(window.centralWidget()->layout())->addWidget(layout);
    return layout;
}

using MainWindowState = Tovo::Test::ShellFixture;

TEST_F(MainWindowState, GeometryAndDockStateSurviveARestart)
{
    // Declared outside the block because it has to outlive the first window, which is gone when
    // the sizes are compared.
    QRect geometry;
    {
        MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Set after the window is exposed, so that showing it cannot replace this size with one of
        // its own.
        window.setGeometry(40, 60, 1000, 760);
        QDockWidget* measurements = window.DockTabs()[6];
        window.addDockWidget(Qt::RightDockWidgetArea, measurements);
        // Moving the dock posts layout requests; they are delivered here so that the geometry read
        // next is the settled one that close will save.
        QCoreApplication::sendPostedEvents();
        geometry = window.geometry();
        window.close();
    }
    // The store is asked for its file first: an existing file shows that the values were written
    // out and not merely held in memory.
    const QString file = PlatformStore().fileName();
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(PlatformStore().value("geometry").toByteArray().isEmpty());
    EXPECT_FALSE(PlatformStore().value("state").toByteArray().isEmpty());

    MainWindow restarted;
    // Show maximises a window that restored nothing, as the tests of the first start check. A
    // window that is not maximised after it has therefore taken up the saved geometry.
    restarted.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&restarted));
    // Only the size is compared, since the window system has the last word on the position.
    EXPECT_EQ(restarted.geometry().size(), geometry.size());
    EXPECT_FALSE(restarted.isMaximized());
    EXPECT_EQ(restarted.dockWidgetArea(restarted.DockTabs()[6]), Qt::RightDockWidgetArea);
    // The control for the check before it: a dock the user never moved has to stay on the left, so
    // a restore that put all docks on the right would fail here.
    EXPECT_EQ(restarted.dockWidgetArea(restarted.DockTabs()[0]), Qt::LeftDockWidgetArea);
}

TEST_F(MainWindowState, AMaximisedWindowKeepsItsDockWidthAtTheNextStart)
{
    // Filled with the width the dock really got, not the one asked for, because the main window's
    // layout may settle on a slightly different value.
    int width = 0;
    {
        MainWindow window;
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.isMaximized()) << "the first start is maximised";
        // Even where no window manager maximises it (as here), it fills the screen's free area.
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window.frameGeometry()));
        // At least nine tenths of the free area, in whole numbers so that no division rounds: on a
        // screen 1920 pixels wide the frame needs 1920 * 9 / 10 = 1728 pixels.
        EXPECT_GE(window.frameGeometry().width() * 10, screen.width() * 9);
        EXPECT_GE(window.frameGeometry().height() * 10, screen.height() * 9);
        // The user narrows the dock (on this screen the docks with contents leave it no room to
        // grow beside the central views' least width).
        QDockWidget* implants = window.DockTabs()[7];
        const int first = implants->width();
        // The dock must have 80 pixels to give away above its least width. Otherwise the resize
        // would be cut short and the test would compare two unchanged widths.
        ASSERT_GT(first - 80, implants->minimumSizeHint().width());
        window.resizeDocks({implants}, {first - 80}, Qt::Horizontal);
        // Half of the requested change is enough: from 400 pixels the request is 320, and anything
        // below 360 counts as narrowed.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return implants->width() < first - 40; })) << implants->width();
        width = implants->width();
        window.close();
    }
    MainWindow restarted;
    restarted.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&restarted));
    EXPECT_TRUE(restarted.isMaximized());
    // Polled, because the docks may reach their restored widths only some events after the window
    // is exposed.
    EXPECT_TRUE(Tovo::Test::WaitUntil([&] { return restarted.DockTabs()[7]->width() == width; }))
        << restarted.DockTabs()[7]->width() << " instead of " << width;
}

TEST_F(MainWindowState, AHiddenTabMakesItsWidgetsWhenTheUserFirstOpensIt)
{
    QTemporaryDir sample;
    // The study is opened from a temporary copy, so whatever the window writes beside it does not
    // touch the shared sample.
    ASSERT_TRUE(Tovo::Test::CopySampleData(sample.path()));
    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        // Must be in place before the study opens, as a modal box without an answer would block
        // the test. It ends with the block, so later boxes are not answered silently.
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(sample.filePath("ct/s000.dcm").toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    auto* tab = window.findChild<Tovo::Components::OrientationTabWidget*>();
    ASSERT_NE(tab, nullptr);
    // The tab object exists from the start, but its widgets do not. Code that looks for a tab's
    // children has to reckon with null until the tab has been opened, as the next check shows.
    EXPECT_FALSE(tab->HasContents()) << "a tab behind the others waits";
    EXPECT_EQ(tab->findChild<QPushButton*>("naturalLeft"), nullptr);

    // The user clicks the tab's title in the dock's tab bar.
    QTabBar* bar = Tovo::Test::DockTabBar(window, tab);
    ASSERT_NE(bar, nullptr);
    // Stays -1 when no title matches, which the check after the loop catches before tabRect is
    // asked for a place to click.
    int index = -1;
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == tab->windowTitle())
            index = i;
    }
    ASSERT_GE(index, 0);
    // A click in the tab bar's own coordinates takes the same path as the user's, so it also tests
    // that the change of tab is what makes the widgets.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    QPushButton* left = nullptr;
    // The button is looked up again on each poll because it does not exist until the tab is
    // opened. Visible alone is not enough: the width is checked too, since a new widget can be
    // visible before its layout has given it room.
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] {
        left = tab->findChild<QPushButton*>("naturalLeft");
        return left && left->isVisible() && left->width() >= left->sizeHint().width();
    })) << "the new widgets are shown and laid out";
    EXPECT_TRUE(tab->IsTabVisible());
    // The new widgets show the open study, as the tabs made before them do.
    ASSERT_TRUE(left->isEnabled());
    EXPECT_TRUE(window.grab().save(Tovo::Test::ScreenshotFolder("tests/zym/LazyTabs-screenshots") + "/main_window_tab_made_on_first_use.png"));

    Tovo::Geometry::Geometry& scene = *window.GetStudy()->GetActiveGeometry();
    // A copy of the matrix, not a reference: the click changes the scene's own matrix, and the
    // copy is what both later distances are measured against.
    const Tovo::Math::Matrix before = scene.GetParameters().sceneMatrix;
    // Empties the history so that the one Undo further down can only take back the click on the
    // button.
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    // The view faces the patient: the head is turned a quarter about the scene's z.
    left->click();
    // The point lies off the z axis on purpose, since a point on the axis of a turn does not move.
    // A quarter turn about z through the origin would take (1, 2, 3) to (-2, 1, 3), about 3.16
    // away and far above the 1e-3 limit.
    const Tovo::Math::Point probe(1, 2, 3);
    EXPECT_GT(probe.Transform(scene.GetParameters().sceneMatrix).Distance(probe.Transform(before)), 1e-3f);
    window.GetAction("Undo")->trigger();
    // Undo has to bring the point back to where it was; the small limit leaves room for rounding
    // only.
    EXPECT_LT(probe.Transform(scene.GetParameters().sceneMatrix).Distance(probe.Transform(before)), 1e-4f);
    // The history is shared and outlives this window and its study, so its steps are dropped while
    // the scene they belong to still exists.
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

TEST_F(MainWindowState, ATabLeftOpenComesBackWithItsWidgetsAtTheNextStart)
{
    {
        MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Alone in the right area, the tab is open when the window closes.
        QDockWidget* measurements = window.DockTabs()[6];
        window.addDockWidget(Qt::RightDockWidgetArea, measurements);
        // The tab has to be really open, with its widget made and visible, before the window
        // closes; otherwise the saved state would not be that of an open tab.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return measurements->widget() && measurements->widget()->isVisible(); }));
        window.close();
    }
    MainWindow restarted;
    restarted.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&restarted));
    QDockWidget* measurements = restarted.DockTabs()[6];
    EXPECT_EQ(restarted.dockWidgetArea(measurements), Qt::RightDockWidgetArea);
    // The width tells a widget that has been laid out in the dock from one that was only created.
    EXPECT_TRUE(Tovo::Test::WaitUntil([&] {
        return measurements->widget() && measurements->widget()->isVisible() && measurements->widget()->width() > 100;
    }));
    // The counterpart: this tab stayed in the left group and was not opened, so the restart must
    // not make its widgets along with those of the restored tab.
    const auto* objects = qobject_cast<Tovo::Components::TabVisibility*>(restarted.DockTabs()[2]);
    ASSERT_NE(objects, nullptr);
    EXPECT_FALSE(objects->HasContents()) << "a tab left behind the others waits";
    EXPECT_TRUE(restarted.grab().save(Tovo::Test::ScreenshotFolder("tests/zym/LazyTabs-screenshots") + "/main_window_restored_open_tab.png"));
}

// Each case builds its own window and study and compares four outcomes of close: its return value,
// the boxes shown, the study kept, and the window state written to the store.
TEST_F(MainWindowState, ClosingAsksAboutAModifiedStudyAndCancelKeepsEverything)
{
    const struct
    {
        const char* name;
        bool modified;
        QMessageBox::StandardButton answer;
        bool closes;
    } cases[] = {
        {"unchanged closes without asking", false, QMessageBox::Cancel, true},
        {"cancel keeps window and study", true, QMessageBox::Cancel, false},
        {"no drops the changes", true, QMessageBox::No, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is emptied and synced for each case, so keys found at the end can only come
        // from this case's close and not from the one before.
        PlatformStore().clear();
        PlatformStore().sync();
        MainWindow window;
        window.show();
        auto* study = new Tovo::Studies::Study(true);
        // A saved study has no changes; a change marks it modified.
        QTemporaryDir folder;
        // The study needs a path and a saved file first; without the save it would not count as
        // unchanged and the first case would be asked about it too.
        study->SetSavePath((folder.path() + "/study").toStdWString(), nullptr, true);
        ASSERT_TRUE(study->SaveStudyFile());
        {
            Tovo::Test::BoxAnswerer quality;
            window.RefreshAfterStudyChange(study, true);
        }
        // Guards the first case: if taking the study into the window already marked it as
        // modified, all three cases would test the same thing.
        ASSERT_FALSE(study->IsModified());
        if (c.modified)
            study->NotifyModified();
        // The answer is queued before close is called. In the unchanged case the queued Cancel is
        // not used, and the empty list of titles proves that no box appeared.
        Tovo::Test::BoxAnswerer boxes({c.answer});
        EXPECT_EQ(window.close(), c.closes);
        EXPECT_EQ(boxes.titles, c.modified ? QStringList{"Modified study"} : QStringList());
        EXPECT_EQ(window.isVisible(), !c.closes);
        // Only the addresses are compared. After a close that went through, the study may already
        // be deleted, so the pointer must not be followed here.
        EXPECT_EQ(window.GetStudy() == study, !c.closes);
        // Geometry and dock state are written only when the close goes through; after Cancel
        // neither key exists.
        EXPECT_EQ(PlatformStore().contains("geometry"), c.closes);
        EXPECT_EQ(PlatformStore().contains("state"), c.closes);
    }
}

TEST_F(MainWindowState, ClosingEndsTheLandmarkPickingOfEveryScene)
{
    // Outlives the window, which deletes the study and its scene.
    Tovo::Test::SceneNotificationRecorder recorder;
    MainWindow window;
    window.show();
    auto* study = new Tovo::Studies::Study(true);
    {
        Tovo::Test::BoxAnswerer quality;
        window.RefreshAfterStudyChange(study, true);
    }
    // The active scene's current picture carries an analysis.
    Tovo::Geometry::Geometry* scene = study->GetGeometry(0);
    ASSERT_NE(scene, nullptr);
    scene->AddInternalImage(new Tovo::Images::InternalImage(scene), nullptr, false);
    // Picture 0 has to be the current one before the analysis is set, because the analysis belongs
    // to the scene's current picture. Passing -1 further down leaves the scene without a current
    // picture.
    scene->UpdateCurrentImage(0, false, false, nullptr);
    scene->SetCephalometry(new Tovo::Cephalometry::Cephalometry(scene));
    scene->AddObserver(&recorder);
    study->NotifyModified();
    {
        // Picking stops before the question, so also when the user stays.
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Cancel});
        // The close is refused, so the window and the scene live on and the same pair can be
        // closed again below.
        EXPECT_FALSE(window.close());
        EXPECT_EQ(boxes.titles, QStringList{"Modified study"});
    }
    EXPECT_EQ(recorder.Count("ShowCephalometryHelp"), 1);
    // Without an analysis on the current picture there is nothing to stop.
    scene->UpdateCurrentImage(-1, false, false, nullptr);
    // Drops the calls recorded during the first close, so that the count of zero at the end speaks
    // for the second close alone.
    recorder.calls.clear();
    Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
    EXPECT_TRUE(window.close());
    EXPECT_EQ(recorder.Count("ShowCephalometryHelp"), 0);
}

TEST_F(MainWindowState, ClosingHidesTheCephalometryWindowsAlsoWhenTheUserStays)
{
    MainWindow window;
    window.show();
    auto* study = new Tovo::Studies::Study(true);
    {
        Tovo::Test::BoxAnswerer quality;
        window.RefreshAfterStudyChange(study, true);
    }
    Tovo::Geometry::Geometry* scene = study->GetGeometry(0);
    ASSERT_NE(scene, nullptr);
    auto* picture = new Tovo::Images::InternalImage(scene);
    auto* pixels = new QImage(64, 48, QImage::Format_RGB32);
    pixels->fill(Qt::gray);
    // Taken over by the picture.
    ASSERT_TRUE(picture->LoadFromQImage(pixels, L"ceph", L"", false, true));
    scene->AddInternalImage(picture, nullptr, false);
    scene->UpdateCurrentImage(0, false, false, nullptr);
    Tovo::Components::CephalometryTabWidget* tab = nullptr;
    // The tab is found by its type, not by its place in the list. OpenedTab makes its widgets,
    // which a tab that has never been opened does not have yet.
    for (QDockWidget* dock : window.DockTabs()) {
        if (auto* found = qobject_cast<Tovo::Components::CephalometryTabWidget*>(dock))
            tab = MainWindow::OpenedTab(found);
    }
    ASSERT_NE(tab, nullptr);
    // The calibration window of the analysis' picture stands beside the main window.
    tab->CalibratePictureActionTriggered();
    ASSERT_NE(tab->GetCalibrationWindow(), nullptr);
    ASSERT_TRUE(tab->GetCalibrationWindow()->isVisible());
    study->NotifyModified();
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Cancel});
        EXPECT_FALSE(window.close());
        EXPECT_EQ(boxes.titles, QStringList{"Modified study"});
    }
    EXPECT_TRUE(window.isVisible());
    // Closing hides this window before the question is asked, and Cancel does not bring it back,
    // although the main window stays.
    EXPECT_FALSE(tab->GetCalibrationWindow()->isVisible());
    // The study is still modified after the Cancel, so the second close asks again and needs its
    // own answer.
    Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
    EXPECT_TRUE(window.close());
}

TEST_F(MainWindowState, ResetSoftwareGuiIgnoresTheSavedStateOnce)
{
    {
        MainWindow window;
        window.show();
        // Leaves a state in the store that differs from the default, so the next window shows by
        // its docks whether it was read.
        window.addDockWidget(Qt::RightDockWidgetArea, window.DockTabs()[6]);
        window.close();
    }
    Settings::Instance().ResetSoftwareGUI = true;
    MainWindow fresh;
    // The constructor itself takes back the flag, so only one start ignores the saved state; the
    // dock area is checked before Show for the same reason, as the docks are placed by then.
    EXPECT_FALSE(Settings::Instance().ResetSoftwareGUI);
    EXPECT_EQ(fresh.dockWidgetArea(fresh.DockTabs()[6]), Qt::LeftDockWidgetArea);
    fresh.Show();
    EXPECT_TRUE(fresh.isMaximized()) << "nothing restored: the first start is maximised";
}

TEST_F(MainWindowState, DefaultShortcutsTriggerTheirActions)
{
    MainWindow window;
    FakeLayout* layout = AddLayout(window);
    window.SetCurrentView(layout);
    window.show();
    window.activateWindow();
    // A loaded machine can take seconds to hand the window the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));

    // The movement commands are in no menu, yet their keys work anywhere in the window.
    QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_Up, Qt::ShiftModifier);
    // The numbers follow the movement table from shortcut 119 on: Ctrl+Right is 119 and gives 0,
    // Alt+Shift+Left is 134 and gives 15, Shift+Up is 127 and gives 8.
    EXPECT_EQ(layout->moves(), std::vector<int>({0, 15, 8}));

    // A changed sequence replaces the old one; an empty one removes it.
    Settings::Instance().Shortcuts[119].Sequence = "Ctrl+K";
    Settings::Instance().Shortcuts[120].Sequence = "";
    // Changing the settings alone does not touch the actions; the new sequences count from this
    // call on.
    window.ApplyShortcuts();
    QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    // Three keys were pressed but only one command was added: the old Ctrl+Right and the removed
    // Ctrl+Left do nothing, and Ctrl+K gives the 0 that Ctrl+Right gave before.
    EXPECT_EQ(layout->moves(), std::vector<int>({0, 15, 8, 0}));
    EXPECT_TRUE(window.MovementActions().Action(1)->shortcut().isEmpty());

    // "Close application" (Ctrl+Q) closes the window.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowState, MovementTableNamesItsKindsOnly)
{
    MainWindow window;
    const MovementActionTable& table = window.MovementActions();
    // The table covers shortcuts 119 to 134, both included. The first and last are checked by
    // their text, and the neighbours 118 and 135 have to give an empty text.
    EXPECT_EQ(table.GetText(119), QStringLiteral("Move object right"));
    EXPECT_EQ(table.GetText(134), QStringLiteral("Rotate implant slightly left"));
    EXPECT_TRUE(table.GetText(118).isEmpty());
    EXPECT_TRUE(table.GetText(135).isEmpty());
    // Without a layout the commands do nothing.
    table.Action(3)->trigger();
}

// The DICOM layout's "Create panoramic view" on its axial slice shows the panoramic layout, whose
// axial slice takes that view's axes; the check mark moves to "Panoramic view" and Undo goes back.
TEST_F(MainWindowState, TheDicomLayoutsRequestShowsThePanoramicLayout)
{
    MainWindow window;
    auto* stack = static_cast<QStackedLayout*>(window.centralWidget()->layout());
    window.GetAction("DICOM view")->trigger();
    auto* dicom = qobject_cast<DICOMViewWidget*>(window.CurrentView());
    ASSERT_NE(dicom, nullptr);
    dicom->GetAxialView()->CreatePanoramicViewActionTriggered();
    auto* panoramic = qobject_cast<Tovo::Components::PanoramicViewWidget*>(window.CurrentView());
    ASSERT_NE(panoramic, nullptr);
    // The window's current view and the stack's current widget are two separate records of the
    // same thing, so both are checked.
    EXPECT_EQ(stack->currentWidget(), panoramic);
    // The axes are compared exactly, without a tolerance: they are taken over as they are and not
    // computed again.
    EXPECT_EQ(panoramic->GetAxialView()->GetAxisU(), dicom->GetAxialView()->GetAxisU());
    EXPECT_EQ(panoramic->GetAxialView()->GetAxisV(), dicom->GetAxialView()->GetAxisV());
    EXPECT_TRUE(window.GetAction("Panoramic view")->isChecked());
    EXPECT_FALSE(window.GetAction("DICOM view")->isChecked());
    window.GetAction("Undo")->trigger();
    EXPECT_EQ(window.CurrentView(), dicom);
}

TEST_F(MainWindowState, LayoutsAreBuiltOnceOnFirstUseWithTheOneViewLayoutShown)
{
    MainWindow window;
    auto* stack = static_cast<QStackedLayout*>(window.centralWidget()->layout());
    ASSERT_EQ(stack->count(), 1) << "a new window holds the shown one-view layout alone";
    auto* one = qobject_cast<OneViewWidget*>(stack->widget(0));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(window.GetLayout<OneViewWidget>(), one);
    // The first request for a type builds that layout and puts it into the stack; later requests
    // return the same object, as the checks after MakeAllLayouts show.
    auto* dicom = window.GetLayout<DICOMViewWidget>();
    auto* four = window.GetLayout<FourViewWidget>();
    auto* panoramic = window.GetLayout<Tovo::Components::PanoramicViewWidget>();
    auto* occlusion = window.GetLayout<Tovo::Components::OcclusionViewWidget>();
    auto* superimposition = window.GetLayout<Tovo::Components::SuperimpositionViewWidget>();
    auto* twoViews = window.GetLayout<Tovo::Components::DoubleViewWidget>();
    ASSERT_TRUE(dicom && four && panoramic && occlusion && superimposition && twoViews);
    window.MakeAllLayouts();
    // One layout from the start plus the six requested above makes seven, so MakeAllLayouts must
    // find them all and add none.
    EXPECT_EQ(stack->count(), 7) << "each layout is made once";
    EXPECT_EQ(window.GetLayout<FourViewWidget>(), four);
    for (QWidget* layout : std::initializer_list<QWidget*>{dicom, four, panoramic, occlusion, superimposition, twoViews})
        EXPECT_NE(stack->indexOf(layout), -1);
    // Being built does not switch a layout's views on: they stay inactive until the layout is
    // shown for the first time.
    EXPECT_FALSE(twoViews->GetView(1)->IsActive());
    EXPECT_FALSE(occlusion->GetView(0)->IsActive());
    EXPECT_FALSE(superimposition->GetView(2)->IsActive());
    EXPECT_FALSE(panoramic->GetGLView()->IsActive());
    EXPECT_EQ(window.CurrentView(), one);
    EXPECT_EQ(stack->currentWidget(), one);
    EXPECT_TRUE(one->GetView()->IsActive());
    EXPECT_FALSE(dicom->GetGLView()->IsActive());
    EXPECT_FALSE(four->GetView(3)->IsActive());

    // Changing the layout switches the new one's views on and the old one's off; the checks look
    // at both sides of each change.
    window.SetCurrentView(four);
    EXPECT_EQ(stack->currentWidget(), four);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(four->GetView(i)->IsActive()) << i;
    EXPECT_FALSE(one->GetView()->IsActive());
    window.SetCurrentView(dicom);
    EXPECT_TRUE(dicom->GetGLView()->IsActive());
    EXPECT_FALSE(four->GetView(0)->IsActive());
    // Once shown, the panoramic layout stays switched on behind the others.
    window.SetCurrentView(panoramic);
    EXPECT_TRUE(panoramic->GetGLView()->IsActive());
    EXPECT_FALSE(dicom->GetGLView()->IsActive());
    window.SetCurrentView(one);
    EXPECT_TRUE(one->GetView()->IsActive());
    EXPECT_TRUE(panoramic->GetGLView()->IsActive());
    EXPECT_EQ(stack->currentWidget(), one);
}

// Each layout button shows the layout it names, checked alone; Undo walks back through the
// layouts shown and the check marks follow.
TEST_F(MainWindowState, LayoutButtonsShowTheirLayoutsAndTheCheckMarkFollows)
{
    MainWindow window;
    struct Case {
        const char* key;
        const char* layoutClass;
    };
    // The occlusion layout comes twice, so the list also covers going back to a layout that has
    // already been built, and the undo steps have to tell the two visits apart.
    const Case cases[] = {{"Four views", "Tovo::Components::FourViewWidget"},
                          {"Occlusion view", "Tovo::Components::OcclusionViewWidget"},
                          {"Superimposition view", "Tovo::Components::SuperimpositionViewWidget"},
                          {"Panoramic view", "Tovo::Components::PanoramicViewWidget"},
                          {"DICOM view", "Tovo::Components::DICOMViewWidget"},
                          {"Two views", "Tovo::Components::DoubleViewWidget"},
                          {"Occlusion view", "Tovo::Components::OcclusionViewWidget"}};
    // Compares the full class name from the meta object, then goes through all seven layout
    // buttons, so a button left checked from an earlier layout is found as well.
    const auto expectShown = [&window](const Case& c) {
        EXPECT_STREQ(window.CurrentView()->metaObject()->className(), c.layoutClass) << c.key;
        for (const char* key : {"DICOM view", "Superimposition view", "One view", "Four views", "Two views",
                                "Occlusion view", "Panoramic view"})
            EXPECT_EQ(window.GetAction(key)->isChecked(), qstrcmp(key, c.key) == 0) << key << " after " << c.key;
    };
    for (const Case& c : cases) {
        window.GetAction(c.key)->trigger();
        expectShown(c);
    }
    // The last of the seven cases is on show, so the first Undo has to lead to the one before it:
    // i runs from 5 down to 0. One more Undo after the loop returns to the one-view layout that
    // the window started with.
    for (int i = static_cast<int>(std::size(cases)) - 2; i >= 0; --i) {
        window.GetAction("Undo")->trigger();
        expectShown(cases[i]);
    }
    window.GetAction("Undo")->trigger();
    expectShown({"One view", "Tovo::Components::OneViewWidget"});
}

TEST_F(MainWindowState, AStartWithoutAStudyShowsTheNoStudyState)
{
    // Cleared before the window is built, so that it starts without any recent study to list.
    Settings::Instance().LastOpenedModels.fill(std::wstring());
    MainWindow window;
    // Commands that need a study are off before the first one opens.
    for (const char* key : {"Close study", "Save study", "Save study as", "Export", "Lock study", "Show volume",
                            "Show 3D objects", "Front view", "Reset view", "Swap DICOMs right with left",
                            "Import mandible 3D model file", "Point to point measurement", "Undo", "Redo"}) {
        // Stops at a misspelt or missing key before the pointer is used on the next line.
        ASSERT_NE(window.GetAction(key), nullptr) << key;
        EXPECT_FALSE(window.GetAction(key)->isEnabled()) << key;
    }
    EXPECT_TRUE(window.GetAction("Open study")->isEnabled());
    // The layout buttons name the layout that is shown.
    EXPECT_TRUE(window.GetAction("One view")->isChecked());
    for (const char* key : {"DICOM view", "Four views"})
        EXPECT_FALSE(window.GetAction(key)->isChecked()) << key;
    // No recent entry shows without a recent study.
    for (QAction* menu : window.menuBar()->actions()) {
        if (!menu->menu())
            continue;
        // An entry counts as blank when it is visible and has neither text nor a submenu;
        // separators have no text by nature and are left out.
        for (QAction* entry : menu->menu()->actions())
            EXPECT_FALSE(entry->isVisible() && !entry->isSeparator() && entry->text().isEmpty() && !entry->menu())
                << "a blank entry in " << menu->text().toStdString();
    }
}

TEST_F(MainWindowState, CurrentViewIsTheOnlyActiveLayout)
{
    MainWindow window;
    FakeLayout* first = AddLayout(window);
    FakeLayout* second = AddLayout(window);
    window.SetCurrentView(second);
    EXPECT_FALSE(first->active);
    EXPECT_TRUE(second->active);
    EXPECT_EQ(second->resets, 1) << "the first showing resets the views";
    // Showing the layout that is already current counts as a later showing: the number of resets
    // stays at 1 and the outline is updated instead.
    window.SetCurrentView(second);
    EXPECT_EQ(second->resets, 1);
    EXPECT_EQ(second->outlineUpdates, 1) << "later showings only refresh the outline";
    EXPECT_EQ(static_cast<QStackedLayout*>(window.centralWidget()->layout())->currentWidget(), second);
    window.SetCurrentView(first);
    EXPECT_TRUE(first->active);
    EXPECT_FALSE(second->active);
    // Null is a valid argument: it switches off the layout shown before and leaves the window
    // without a current view.
    window.SetCurrentView(nullptr);
    EXPECT_EQ(window.CurrentView(), nullptr);
    EXPECT_FALSE(first->active);
}

TEST_F(MainWindowState, SpaceMouseMotionReachesTheCurrentLayoutScaled)
{
    MainWindow window;
    auto device = std::make_unique<FakeSpaceMouse>();
    // The window takes ownership of the device in the call below, so a plain pointer is kept to
    // drive it; it is valid as long as the window.
    FakeSpaceMouse* mouse = device.get();
    window.SetupSpaceMouse(std::move(device));
    mouse->Move(100, 0, 100, 0, 0, 0); // no layout yet: nothing happens
    FakeLayout* layout = AddLayout(window);
    window.SetCurrentView(layout);
    mouse->Move(100, 0, 100, 0, 0, 0);
    // Exactly one motion: the move sent before this layout was added must not be kept and
    // delivered late.
    ASSERT_EQ(layout->motions.size(), 1u);
    // Each step of the device counts 0.0005 along x, so 100 becomes 0.05. Along z the sign is
    // turned round as well, so the same 100 becomes -0.05.
    const SpaceMouse::ViewMotion expected = {0.05f, 0.0f, -0.05f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(layout->motions[0][i], expected[i]);
}

TEST_F(MainWindowState, RussianTranslatesQtsOwnButtonsAndEnglishTakesThatBack)
{
    MainWindow window;
    FakeLayout* layout = AddLayout(window);
    auto& settings = Settings::Instance();
    settings.Language = 5;
    window.ApplyLanguage();
    // QCoreApplication::translate returns the source text when no installed translator knows it.
    // The Russian word therefore proves that a translator is installed, and the plain "Cancel"
    // further down proves that it was taken out again.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
    EXPECT_EQ(layout->retranslations, 1);
    settings.Language = 1;
    window.ApplyLanguage();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    // The window's own texts after a language change.
    EXPECT_EQ(window.GetAction("Replace model file")->text(), QStringLiteral("Open model file"));
    EXPECT_EQ(window.GetAction("Show MPI")->text(), QStringLiteral("Show MIP"));
    EXPECT_EQ(window.GetAction("Scale Single")->text(), QStringLiteral("Single"));
    EXPECT_EQ(window.GetAction("Translate All")->text(), QStringLiteral("All"));
    EXPECT_EQ(window.GetAction("Print wafer report")->text(), QStringLiteral("Print surgical guide report"));
    EXPECT_EQ(window.DockTabs()[0]->windowTitle(), QStringLiteral("Filters"));
    EXPECT_EQ(window.DockTabs()[12]->toggleViewAction()->text(), QStringLiteral("Airways"));
    EXPECT_TRUE(window.windowTitle().startsWith("Velistra 3D version 2.4.0_2020"));
}

TEST_F(MainWindowState, SkinActionsStoreTheSkinThisEditionOffers)
{
    MainWindow window;
    auto& settings = Settings::Instance();
    EXPECT_FALSE(window.SkinBeigeActionTriggered());
    EXPECT_EQ(settings.Layout, 2);
    EXPECT_FALSE(window.SkinMoonActionTriggered());
    EXPECT_EQ(settings.Layout, 3);
    EXPECT_EQ(qApp->styleSheet(), SkinTable::ReadStyleSheet(3));
    // Dark is not offered by this edition: the store keeps Moon, the look is Dark's.
    EXPECT_FALSE(window.SkinDarkActionTriggered());
    EXPECT_EQ(settings.Layout, 3);
    // Without this check the next comparison would also pass if both style sheets were empty.
    EXPECT_FALSE(SkinTable::ReadStyleSheet(0).isEmpty());
    EXPECT_EQ(qApp->styleSheet(), SkinTable::ReadStyleSheet(0));
    EXPECT_EQ(window.GetAction("Dark")->parent(), &window);
    // The same split as for Dark: the look changes to sheet 4 while the stored skin stays 3.
    EXPECT_FALSE(window.SkinGreyActionTriggered());
    EXPECT_EQ(qApp->styleSheet(), SkinTable::ReadStyleSheet(4));
    EXPECT_EQ(settings.Layout, 3);
}

// "Skin 4 (Default)" takes the style sheet "default.qss" of the working folder (cut at a NUL
// byte) and stores no skin.
TEST_F(MainWindowState, TheDefaultSkinTakesTheStyleSheetOfTheWorkingFolder)
{
    MainWindow window;
    auto& settings = Settings::Instance();
    // Puts a known skin into the settings first, so the last check can tell that the default skin
    // left it alone.
    EXPECT_FALSE(window.SkinBeigeActionTriggered());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The working folder belongs to the whole process. It is put back before the checks that
    // follow, and before the temporary folder is removed at the end of the test.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    {
        // The block closes the file, and so flushes it to disk, before the skin command reads it.
        QFile sheet("default.qss");
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
        // The length is given because a plain C string would end at the NUL: 32 characters of the
        // first rule, the NUL and 23 characters of the second rule make 56. The text after the NUL
        // must not reach the style sheet.
        sheet.write(QByteArray("QWidget { color: rgb(1, 2, 3); }\0QWidget { color: red; }", 56));
    }
    EXPECT_FALSE(window.Skin4ActionTriggered());
    QDir::setCurrent(before);
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QWidget { color: rgb(1, 2, 3); }"));
    EXPECT_EQ(settings.Layout, 2);
}

// The Dark and Light skin commands give the window's icons and those of the made tabs the
// pictures of the skin the store keeps (Moon in this edition, which offers neither).
TEST_F(MainWindowState, ReappliedSkinReachesTheIconsOfTheTabs)
{
    // Renders the icon at the size of the reference picture and in the same pixel format, since
    // QImage's comparison is only meaningful here when both match.
    const auto picture = [](const QIcon& icon, const QImage& like) {
        return icon.pixmap(like.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage beigeImplant = QImage(":/layout_beige/toolbar/addimplant.png").convertToFormat(QImage::Format_ARGB32);
    const QImage moonImplant = QImage(":/layout_moon/toolbar/addimplant.png").convertToFormat(QImage::Format_ARGB32);
    const QImage moonJaw = QImage(":/layout_moon/toolbar/lowerjaw.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(moonImplant.isNull());
    ASSERT_NE(beigeImplant, moonImplant) << "the two skins must draw the icon apart for this case";

    // Set before the window is built, so that its icons start out as the beige ones and the later
    // change can be seen.
    Settings::Instance().Layout = 2;
    MainWindow window;
    // A tab's action can only be found once its widgets have been made, which OpenedTab sees to.
    auto* implants = MainWindow::OpenedTab(window.findChild<Tovo::Components::ImplantsTabWidget*>());
    ASSERT_NE(implants, nullptr);
    auto* addImplant = implants->findChild<QAction*>("addImplant");
    ASSERT_NE(addImplant, nullptr);
    ASSERT_EQ(picture(addImplant->icon(), beigeImplant), beigeImplant);

    EXPECT_FALSE(window.SkinDarkActionTriggered());
    EXPECT_EQ(Settings::Instance().Layout, 3);
    EXPECT_EQ(picture(window.GetAction("Show Mandible")->icon(), moonJaw), moonJaw);
    EXPECT_EQ(picture(addImplant->icon(), moonImplant), moonImplant);
}

TEST_F(MainWindowState, ShowHideAllTabsRestoresEachTabsOwnVisibility)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::vector<QDockWidget*>& tabs = window.DockTabs();
    QDockWidget* airways = tabs[12];
    // One tab is closed beforehand, so that a command which simply shows everything again would
    // fail the comparison below.
    tabs[3]->close(); // Surgery closed by the user
    EXPECT_TRUE(window.IsAnyDockTabVisible());
    std::vector<bool> before;
    for (QDockWidget* tab : tabs)
        before.push_back(!tab->isHidden());
    window.HideShowActionTriggered();
    EXPECT_FALSE(window.IsAnyDockTabVisible());
    window.HideShowActionTriggered();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(!tabs[i]->isHidden(), before[i]) << tabs[i]->windowTitle().toStdString();
    EXPECT_TRUE(airways->toggleViewAction()->isChecked()) << "the Airways tab is never hidden by the command";
}

TEST_F(MainWindowState, OnlyImplantsOrAirwaysShownCountsAsNoTabShown)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::vector<QDockWidget*>& tabs = window.DockTabs();
    for (QDockWidget* tab : tabs) {
        // Leaves just tabs 7 and 12 open, the two that do not count when the window decides
        // whether any tab is visible.
        if (tab != tabs[7] && tab != tabs[12])
            tab->close();
    }
    EXPECT_FALSE(window.IsAnyDockTabVisible());
    window.ShowAllTabsActionTriggered();
    EXPECT_TRUE(window.IsAnyDockTabVisible());
    // tabifiedDockWidgets does not list the dock it is asked about, so 13 others mean that all 14
    // tabs stand in one group.
    EXPECT_EQ(window.tabifiedDockWidgets(tabs[0]).size(), 13);
}

TEST_F(MainWindowState, DockTabsMoveInsideTheirGroup)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::vector<QDockWidget*>& tabs = window.DockTabs();
    // The tab bar follows a move once the window has laid its docks out again.
    const auto orderNow = [&] {
        // The bar is looked up on each call, as a new layout of the docks may bring another one.
        // When there is none the order is an empty list, which fails the size check in firstTwo
        // instead of reading past its end.
        const QTabBar* bar = Tovo::Test::DockTabBar(window, tabs[1]);
        return bar ? Tovo::Test::TabOrder(bar) : QList<QDockWidget*>();
    };
    const auto firstTwo = [&](QDockWidget* first, QDockWidget* second) {
        const QList<QDockWidget*> order = orderNow();
        return order.size() == 14 && order[0] == first && order[1] == second;
    };
    window.MoveDockTabUp(tabs[1]); // Orientation before Filters
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return firstTwo(tabs[1], tabs[0]); })) << orderNow().size();
    const QList<QDockWidget*> order = orderNow();
    window.MoveDockTabDown(order.back()); // the last one stays last
    // Delivers a pending layout change, if there is one, so that an unwanted move would show in
    // the order compared next.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(orderNow(), order);
    // The tab's own context action reaches the window.
    qobject_cast<Tovo::Components::TabVisibility*>(tabs[1])->MoveTabDown();
    EXPECT_TRUE(Tovo::Test::WaitUntil([&] { return firstTwo(tabs[0], tabs[1]); }));
}

} // namespace

namespace MainWindowStateFocusCases {

// The window follows the application's focus. A widget that still has the focus when the window
// is closed clears it while the window is being destroyed: the focus change must not reach the
// window then (UBSan stops the run when it does: the call goes to what is left of a destroyed
// MainWindow).
TEST(MainWindowFocus, AWidgetFocusedAtCloseTellsNothingToTheWindowBeingDestroyed)
{
    // Held by a pointer, so the test can choose the moment of destruction and still look at the
    // application's focus afterwards.
    auto window = std::make_unique<MainWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A widget gets the keyboard focus only in the active window, so the window is made active
    // before setFocus.
    QApplication::setActiveWindow(window.get());
    QWidget* focused = nullptr;
    for (QDockWidget* tab : window->DockTabs()) {
        for (QWidget* widget : tab->findChildren<QWidget*>()) {
            // Keeps the first widget that can take the focus at all: setFocus on a disabled one,
            // or on one without a focus policy, would leave the test with nothing to lose the
            // focus.
            if (!focused && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus)
                focused = widget;
        }
    }
    ASSERT_NE(focused, nullptr);
    focused->setFocus(Qt::MouseFocusReason);
    // The focus must have arrived before the window goes; without it the destruction would cause
    // no focus change and the test would pass without testing anything.
    ASSERT_TRUE(Tovo::Test::WaitUntil([focused] { return focused->hasFocus(); }));
    window.reset();
    // The focused widget was destroyed with its window, so the application must not name a focus
    // widget any more.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

} // namespace MainWindowStateFocusCases
