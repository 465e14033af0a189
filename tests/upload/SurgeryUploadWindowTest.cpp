// The uploader's window, offscreen: hidden start, tray entries, close-to-tray, where it opens,
// the message list and a screenshot.
#include "SurgeryUploadWindow.h"

#include "SkinTable.h"

#include "tovo/applicationsettings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::Settings;

class UploadWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // No server in the settings: the window starts no worker.
        window = std::make_unique<SurgeryUploadWindow>(Settings::Instance());
        tray = window->findChild<QSystemTrayIcon*>();
        list = window->findChild<QListWidget*>();
        ASSERT_NE(tray, nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(tray->contextMenu(), nullptr);
    }

    QAction* TrayEntry(const QString& text) const
    {
        for (QAction* action : tray->contextMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    /// Shows the window and waits until it is on the display.
    void Show()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<SurgeryUploadWindow> window;
    QSystemTrayIcon* tray = nullptr;
    QListWidget* list = nullptr;
};

TEST_F(UploadWindow, StartsHiddenInTheTrayWithItsFixedLook)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(tray->isVisible());
    EXPECT_FALSE(tray->icon().isNull()) << "the tray icon resource is missing";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velistra 3D upload"));
    EXPECT_EQ(window->minimumSize(), QSize(450, 250));
    EXPECT_EQ(window->maximumSize(), QSize(450, 250));
    QStringList entries;
    for (QAction* action : tray->contextMenu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Show"), QStringLiteral("Exit")}));
    // Without access data nothing is sent, and the list says why.
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("No upload server")));
}

TEST_F(UploadWindow, TrayAndButtonsShowAndHideAndOnlyExitCloses)
{
    const struct
    {
        const char* name;
        std::function<void()> act;
        bool visible;
    } steps[] = {
        {"single click", [&] { emit tray->activated(QSystemTrayIcon::Trigger); }, false},
        {"middle click", [&] { emit tray->activated(QSystemTrayIcon::MiddleClick); }, false},
        {"double click", [&] { emit tray->activated(QSystemTrayIcon::DoubleClick); }, true},
        {"Hide button", [&] { QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton); }, false},
        {"Show entry", [&] { TrayEntry(QStringLiteral("Show"))->trigger(); }, true},
        {"close button", [&] { EXPECT_FALSE(window->close()); }, false},
        {"balloon click", [&] { emit tray->messageClicked(); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(window->isVisible(), step.visible);
    }

    // Exit closes the window for real: with its last window closed the program's event loop
    // ends (exit code 0); the program would otherwise run on until the time-out's code 7.
    // The timers end with the window, so a later test's event loop never meets them.
    QTimer::singleShot(0, window.get(), [&] { TrayEntry(QStringLiteral("Exit"))->trigger(); });
    QTimer::singleShot(5000, window.get(), [] { qApp->exit(7); });
    EXPECT_EQ(qApp->exec(), 0);
    EXPECT_FALSE(window->isVisible());
}

/// Within tolerance pixels of each other in both directions.
testing::AssertionResult Near(const QPoint& actual, const QPoint& expected, int tolerance)
{
    const QPoint difference = actual - expected;
    if (std::abs(difference.x()) <= tolerance && std::abs(difference.y()) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") is not within " << tolerance
                                       << " of (" << expected.x() << ", " << expected.y() << ")";
}

TEST_F(UploadWindow, OpensOnTheScreenAndComesBackOntoItFromPlacesOffEveryScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The first time, beside the tray icon; the offscreen platform has no system tray, so centred
    // on the screen's work area (a frame's border may shift it a little).
    Show();
    EXPECT_TRUE(area.contains(window->frameGeometry()));
    EXPECT_TRUE(Near(window->frameGeometry().center(), area.center(), 3));

    // The place the window had when it is shown again: where the user left it, or where it was
    // when a monitor went away.
    const struct
    {
        const char* name;
        QPoint place;
        bool kept;
    } places[] = {
        {"on the screen", area.topLeft() + QPoint(40, 30), true},
        {"left of every screen", QPoint(area.left() - 2000, area.top() + 100), false},
        {"above every screen", QPoint(area.left() + 100, area.top() - 2000), false},
        {"beyond the bottom right corner", area.bottomRight() + QPoint(10, 10), false},
        {"half past the right edge", QPoint(area.right() - 200, area.top() + 100), false},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        window->hide();
        window->move(place.place);
        Show();
        EXPECT_TRUE(area.contains(window->frameGeometry()));
        if (place.kept) {
            EXPECT_EQ(window->pos(), place.place);
        } else {
            EXPECT_TRUE(Near(window->frameGeometry().center(), area.center(), 3));
        }
    }
}

TEST(UploadWindowPlace, StandsBesideTheTrayIconAndOnTheWorkArea)
{
    const QRect area(0, 0, 1920, 1040);
    const QSize frame(452, 276);
    const struct
    {
        const char* name;
        QRect tray;
        QPoint place;
    } cases[] = {
        // 400 left of and 300 above the icon's bottom-right corner (right 1000 + 23, bottom 700 + 23).
        {"icon in the middle", QRect(1000, 700, 24, 24), QPoint(623, 423)},
        // A tray in the bottom-right corner: the frame would stand 45 past the right edge and 4
        // past the bottom.
        {"icon in the bottom-right corner", QRect(1890, 1045, 24, 24), QPoint(1920 - 452, 1040 - 276)},
        {"icon under the work area", QRect(1000, 1500, 24, 24), QPoint(623, 1040 - 276)},
        // A tray on the top bar: 300 above the icon is off the screen.
        {"icon on the top bar", QRect(1800, 0, 24, 24), QPoint(1423, 0)},
        {"icon in the top-left corner", QRect(0, 0, 24, 24), QPoint(0, 0)},
        {"no system tray", QRect(), QPoint((1920 - 452) / 2, (1040 - 276) / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint place = SurgeryUploadWindow::PlaceBesideTray(c.tray, frame, area);
        EXPECT_EQ(place, c.place);
        EXPECT_TRUE(area.contains(QRect(place, frame)));
    }
    // A work area smaller than the frame keeps the frame's top-left corner on it.
    EXPECT_EQ(SurgeryUploadWindow::PlaceBesideTray(QRect(500, 500, 24, 24), frame, QRect(100, 50, 300, 200)),
              QPoint(100, 50));
}

TEST_F(UploadWindow, HiddenWindowDoesNotEndTheProgram)
{
    window->show();
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    QTimer::singleShot(300, window.get(), [] { qApp->exit(7); });
    EXPECT_EQ(qApp->exec(), 7);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UploadWindow, MessageListKeepsTheNewest31RowsWithTheirTime)
{
    EXPECT_EQ(SurgeryUploadWindow::MessageRow(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9)),
                                              QStringLiteral("File uploaded")),
              QStringLiteral("14:05::09 File uploaded"));
    EXPECT_EQ(SurgeryUploadWindow::MessageRow(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 0)), QString()),
              QStringLiteral("00:00::00 "));

    for (int i = 0; i < 40; ++i)
        window->NewMessageSlot(QStringLiteral("message %1").arg(i));
    ASSERT_EQ(list->count(), 31);
    const QRegularExpression row(QStringLiteral("^\\d\\d:\\d\\d::\\d\\d message (\\d+)$"));
    for (int i = 0; i < list->count(); ++i) {
        const QRegularExpressionMatch match = row.match(list->item(i)->text());
        ASSERT_TRUE(match.hasMatch()) << list->item(i)->text().toStdString();
        EXPECT_EQ(match.captured(1).toInt(), 9 + i);
    }
    EXPECT_EQ(list->currentRow(), 30);
}

// Rows of the list as the worker writes them, some longer than the window is wide, one with a
// file name that has no blank to break at.
const char* const kRows[] = {
    "Found file to upload: scan.rev 2019-12-27.stlx",
    "File uploaded",
    "Found file to upload: Smith John lower jaw with the implant guide and the bite 2019-12-27.stlx",
    "Server login error",
    "Found file to upload: Smith_John_lower_jaw_with_the_implant_guide_and_the_bite_2019_12_27.stlx",
    "File delete error: /home/assistant/Documents/Velistra3D/upload/Smith John lower jaw with the implant "
    "guide and the bite 2019-12-27.stlx",
};

TEST_F(UploadWindow, LongMessagesWrapSoEveryRowIsReadInFull)
{
    const QString before = qApp->styleSheet();
    for (const QString& sheet : {QString(), SkinTable::ReadStyleSheet(3)}) {
        SCOPED_TRACE(sheet.isEmpty() ? "platform style" : "moon style sheet");
        qApp->setStyleSheet(sheet);
        list->clear();
        for (int i = 0; i < SurgeryUploadWindow::kMaxRows; ++i)
            window->NewMessageSlot(QString::fromLatin1(kRows[i % std::size(kRows)]));
        Show();
        const QRect view = list->viewport()->rect();
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            SCOPED_TRACE(item->text().toStdString());
            const QRect row = list->visualItemRect(item);
            // The row stays within the list's width and is at least as tall as the lines its text
            // needs when broken to the list's whole width (at blanks, else anywhere).
            EXPECT_LE(row.width(), view.width());
            const QRect lines = list->fontMetrics().boundingRect(QRect(0, 0, view.width(), 10000),
                                                                 Qt::TextWrapAnywhere, item->text());
            EXPECT_GE(row.height(), lines.height());
        }
        // The newest row is selected and shown whole.
        EXPECT_EQ(list->currentRow(), list->count() - 1);
        EXPECT_TRUE(view.contains(list->visualItemRect(list->item(list->count() - 1))));
    }
    qApp->setStyleSheet(before);
}

TEST_F(UploadWindow, Screenshot)
{
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(SkinTable::ReadStyleSheet(3));
    ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the moon style sheet is missing";
    for (const char* text : kRows)
        window->NewMessageSlot(QString::fromLatin1(text));
    Show();
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/upload/UploadTest-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/SurgeryUploadWindow_moon.png");
    const QImage picture = window->grab().toImage();
    EXPECT_EQ(picture.size(), QSize(450, 250));
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    // The whole screen, to see where the window opens; the offscreen platform has none to grab.
    const QPixmap screen = window->screen()->grabWindow(0);
    const QString screenPath = folder + QStringLiteral("/SurgeryUploadWindow_screen.png");
    if (!screen.isNull()) {
        EXPECT_TRUE(screen.save(screenPath)) << screenPath.toStdString();
    }
    qApp->setStyleSheet(before);
}

} // namespace
