// Pictures of the main window in the skins this edition offers, written for a person to look at
// (build folder, "screenshots").
#include "MainWindow.h"
#include "SkinTable.h"
#include "tests/zym/ShellTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using MainWindowScreenshot = Tovo::Test::ShellFixture;

TEST_F(MainWindowScreenshot, MoonAndBeigeAtFullSize)
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::pair<int, const char*> skins[] = {{3, "main_window_moon.png"}, {2, "main_window_beige.png"}};
    for (const auto& [layout, file] : skins) {
        auto& settings = Tovo::ApplicationSettings::Settings::Instance();
        // The stored layout and the style sheet are both set before the window is built, so each
        // window is constructed under the skin it is photographed in.
        settings.Layout = layout;
        SkinTable::ApplyStyleSheet(layout);
        MainWindow window;
        window.resize(1280, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Delivers events still queued after the window is exposed, so the grab does not catch a
        // half-finished layout.
        QCoreApplication::sendPostedEvents();
        const QImage picture = window.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        // Holds at a device pixel ratio of 1; at 2 the grab would be 2560 by 1800.
        EXPECT_EQ(picture.size(), window.size());
        EXPECT_TRUE(picture.save(folder + '/' + file)) << file;
        window.close();
    }
    // The style sheet belongs to the application and outlives the windows.
    qApp->setStyleSheet(QString());
}

} // namespace
