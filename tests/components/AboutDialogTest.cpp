/*
 * Checks the about dialog and the splash screen through their public calls and through simulated
 * mouse clicks on real widgets. Picture fitting runs from a table of sizes, while the widget tests
 * show a window, click it and then read its result or visibility. The message test paints over a
 * black pixmap, so whatever is bright in the grabbed image comes from the text.
 */
#include "tovo/components/AboutDialog.h"
#include "tovo/components/SplashScreen.h"

#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Tovo::Components::AboutDialog;
using Tovo::Components::SplashScreen;

struct PictureCase
{
    QSize picture;
    QSize shown;
};

class AboutPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(AboutPicture, FitsIntoTheBoxWidthFirst)
{
    QPixmap picture(GetParam().picture);
    picture.fill(Qt::gray);
    EXPECT_EQ(AboutDialog::FitPicture(picture).size(), GetParam().shown);
}

// The width is brought down to 500 first and the height to 850 after that, in proportion:
// 1000x2000 becomes 500x1000 and then 425x850, while 300x1700 is halved by its height alone.
// 400x300 already fits and is not enlarged.
INSTANTIATE_TEST_SUITE_P(Sizes, AboutPicture,
                         testing::Values(PictureCase{{1000, 2000}, {425, 850}}, PictureCase{{400, 300}, {400, 300}},
                                         PictureCase{{1000, 500}, {500, 250}}, PictureCase{{300, 1700}, {150, 850}}));

TEST(AboutDialog, ShowsTheVersionAndClosesAcceptedByOk)
{
    AboutDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(dialog.minimumSize(), QSize(500, 350));
    EXPECT_EQ(dialog.maximumSize(), QSize(500, 850));
    EXPECT_EQ(AboutDialog::VersionText(), QStringLiteral("Velistra 3D version 2.4.0_2020"));
    dialog.show();
    QPushButton* ok = dialog.findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SplashScreen, ShowsTheMessageInWhiteAtTheBottomAndIgnoresClicksWithoutLink)
{
    QPixmap picture(400, 200);
    picture.fill(Qt::black);
    SplashScreen splash(picture);
    splash.show();
    splash.ShowMessage("Software initialization. Please wait...");
    EXPECT_EQ(splash.message(), QStringLiteral("Software initialization. Please wait...\n"));
    const QImage drawn = splash.grab().toImage();
    bool whiteNearBottom = false;
    bool whiteNearTop = false;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // A gray value above 200 counts as message text. Rows below the middle set one flag
            // and the others set the second, so in a grab 200 pixels high row 100 still counts as
            // top.
            if (qGray(drawn.pixel(x, y)) > 200)
                (y > drawn.height() / 2 ? whiteNearBottom : whiteNearTop) = true;
        }
    }
    EXPECT_TRUE(whiteNearBottom);
    EXPECT_FALSE(whiteNearTop);
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible());
}

TEST(SplashScreen, CloseOnClickClosesAndSaysSo)
{
    QPixmap picture(100, 100);
    picture.fill(Qt::black);
    SplashScreen splash(picture);
    splash.SetCloseOnClick(true);
    splash.show();
    int closed = 0;
    QObject::connect(&splash, &SplashScreen::SplashClosed, [&closed] { ++closed; });
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(splash.isVisible());
}

} // namespace
