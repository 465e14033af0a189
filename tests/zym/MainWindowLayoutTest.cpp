// The window and its small dialogs as a user sees them on a real X display, with the fonts of
// such a desktop: every dock tab title whole on a 1000-pixel-high screen, texts not clipped, and
// pictures of the first and the second start at the two common screen sizes ("screenshots" in
// the build folder).
#include "MainWindow.h"
#include "SkinTable.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/AboutDialog.h"
#include "tovo/components/LockStudyDialog.h"
#include "tovo/geometry/Geometry.h"

#include <QDir>
#include <QDockWidget>
#include <QGLWidget>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <set>

namespace {

using MainWindowLayout = Tovo::Test::ShellFixture;

QString ScreenshotFolder()
{
    return Tovo::Test::ScreenshotFolder("screenshots");
}

/// The labels of the widget whose text is cut: narrower or lower than their text needs.
QStringList ClippedLabels(const QWidget& widget)
{
    // Call this only once the widget is shown and laid out: hidden labels are skipped, so a dialog
    // that was never shown would give an empty list whatever its texts need.
    QStringList clipped;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // A wrapping label can take any width, so only its height for the present width counts and
        // the needed width is 0. A wrapped label of 200x32 whose text needs 48 rows at that width
        // is listed as "200x32 of 0x48".
        const QSize needed = label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
        if (label->width() < needed.width() || label->height() < needed.height())
            clipped << QStringLiteral("%1 (%2x%3 of %4x%5)")
                           .arg(label->text())
                           .arg(label->width())
                           .arg(label->height())
                           .arg(needed.width())
                           .arg(needed.height());
    }
    return clipped;
}

TEST_F(MainWindowLayout, EveryDockTabTitleIsWholeBesideTheViewsOfA1000PixelHighScreen)
{
    // Each skin gets a new window, with the layout setting and the style sheet in place before it
    // is constructed, so its tabs are measured under that skin from the start.
    for (const int skin : {3, 2}) {
        SCOPED_TRACE(skin);
        Tovo::ApplicationSettings::Settings::Instance().Layout = skin;
        SkinTable::ApplyStyleSheet(skin);
        MainWindow window;
        // A maximised window's inner height on such a screen, below a window manager's title bar.
        window.resize(1600, 975);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTabBar* bar = Tovo::Test::DockTabBar(window, window.DockTabs().front());
        ASSERT_NE(bar, nullptr);
        // Exposure alone does not promise that the bar has its final place, and the tab rectangles
        // mean nothing while its height is 0.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return bar->isVisible() && bar->height() > 0; }));
        // tabRect() counts from the bar's corner; this offset carries the rectangles over to the
        // window's coordinates.
        const QPoint origin = bar->mapTo(&window, QPoint());
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            // Both halves are needed: a tab may stick out of its bar, or lie within a bar that
            // itself runs past the window. With the bar at y 100, a tab at 850..900 ends at row
            // 1000, below the window's last row 974, and fails.
            EXPECT_TRUE(bar->rect().contains(tab) && window.rect().contains(tab.translated(origin)))
                << bar->tabText(i).toStdString() << " at " << tab.y() << ".." << tab.bottom() << " of "
                << bar->height() << ", window " << window.height();
        }
    }
    // The style sheet belongs to the application, not to the window, and would otherwise stay on
    // for the tests that follow in this process.
    qApp->setStyleSheet(QString());
}

TEST_F(MainWindowLayout, OnlyTheViewsAndTheWidgetsHoldingThemAreWindowsOfTheirOwnAndTheScreenShowsTheRest)
{
    SkinTable::ApplyStyleSheet(3);
    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::set<const QWidget*> holders;
    // A native child makes Qt give its parents native windows too, so each view's whole chain up
    // to the main window, itself left out, is allowed one.
    for (const QGLWidget* view : window.findChildren<QGLWidget*>())
        for (const QWidget* widget = view; widget && widget != &window; widget = widget->parentWidget())
            holders.insert(widget);
    // Without a view the check below would run against an empty set of exceptions.
    ASSERT_FALSE(holders.empty());
    QStringList ownWindows;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // internalWinId() only reports an existing window handle. winId() would create one, and so
        // cause the very state being looked for.
        if (!widget->isWindow() && widget->internalWinId() != 0 && holders.count(widget) == 0)
            ownWindows << QString::fromLatin1(widget->metaObject()->className()) + ' ' + widget->objectName();
    }
    // Comparing the joined names instead of a count puts the class and object name of each
    // offender in the failure message.
    EXPECT_EQ(ownWindows.join(", ").toStdString(), "");

    // The tool bars, the menu bar and the raised dock tab are on the screen as they draw themselves.
    QScreen* screen = window.windowHandle()->screen();
    std::vector<QWidget*> drawnInTheWindow = {window.menuBar(), window.findChild<QToolBar*>(QStringLiteral("StandardToolbar")),
                                              window.DockTabs()[7]};
    for (QWidget* widget : drawnInTheWindow) {
        ASSERT_NE(widget, nullptr);
        SCOPED_TRACE(widget->metaObject()->className());
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return widget->isVisible() && !widget->size().isEmpty(); }));
        const QRect place(widget->mapTo(&window, QPoint()), widget->size());
        // grab() has the widgets paint into a picture, while grabWindow() reads the pixels really
        // on the screen. Both take the same rectangle and the same format, so a difference means
        // that the screen shows something else.
        const auto shown = [&] {
            const QImage drawn = window.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage onScreen = screen->grabWindow(window.winId(), place.x(), place.y(), place.width(), place.height())
                                        .toImage()
                                        .convertToFormat(QImage::Format_RGB32);
            return drawn == onScreen;
        };
        // Polled, since painting may reach the screen some time after the window is exposed.
        EXPECT_TRUE(Tovo::Test::WaitUntil(shown));
    }
    qApp->setStyleSheet(QString());
}

TEST_F(MainWindowLayout, AboutAndLockDialogsShowTheirTextsWhole)
{
    SkinTable::ApplyStyleSheet(3);
    MainWindow window;
    Tovo::Components::AboutDialog about(&window);
    Tovo::Components::LockStudyDialog lock(&window);
    Tovo::Geometry::Geometry scene;
    lock.SetGeometry(&scene, QByteArray("tester"));
    for (QDialog* dialog : std::initializer_list<QDialog*>{&about, &lock}) {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(ClippedLabels(*dialog).join("; ").toStdString(), "") << dialog->windowTitle().toStdString();
        dialog->grab().save(ScreenshotFolder() + '/' + dialog->metaObject()->className() + ".png");
        dialog->hide();
    }
    qApp->setStyleSheet(QString());
}

TEST_F(MainWindowLayout, FirstAndSecondStartAtTheCommonScreenSizes)
{
    SkinTable::ApplyStyleSheet(3);
    for (const QSize size : {QSize(1280, 1024), QSize(1600, 1000)}) {
        // Emptied once per size and not per start, so the second start finds what the first one
        // stored.
        PlatformStore().clear();
        // 0 stands for "not measured yet"; the first start fills it in and the second is held to
        // it.
        int firstDockWidth = 0;
        for (const char* start : {"first", "second"}) {
            MainWindow window;
            window.Show();
            // Resized after Show(), so that the size under test has the last word. The window
            // manager may apply it late, hence the wait below.
            window.resize(size);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return window.size() == size; }));
            QTabBar* bar = Tovo::Test::DockTabBar(window, window.DockTabs().front());
            ASSERT_NE(bar, nullptr);
            // The raised dock gets its first width when the window is laid out, wider than the
            // least its contents take, and keeps it at the next start.
            const QDockWidget* dock = window.DockTabs()[7];
            if (!firstDockWidth) {
                ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return dock->width() > dock->minimumSizeHint().width(); }));
                firstDockWidth = dock->width();
            }
            // True at once on the first start, which has just set the width. On the second, a
            // first width of 340 must come back as exactly 340, though possibly only after some
            // layout passes.
            EXPECT_TRUE(Tovo::Test::WaitUntil([&] { return dock->width() == firstDockWidth; }))
                << start << " start: " << dock->width() << " instead of " << firstDockWidth;
            EXPECT_EQ(bar->tabText(bar->currentIndex()).toStdString(), "Implants");
            const QString file = QStringLiteral("%1/main_window_%2x%3_%4_start.png")
                                     .arg(ScreenshotFolder())
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(start);
            EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
            window.close();
        }
    }
    qApp->setStyleSheet(QString());
}

} // namespace
