// The picture editor's stroke step: back and forward change only the touched pixels' alpha.
#include "tovo/history/components/HistoryCommandEditPicture.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using Tovo::History::Components::HistoryCommandEditPicture;

TEST(HistoryCommandEditPicture, SwapExchangesAlphaOnlyAndStepsBothWays)
{
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 255));
    picture.setPixelColor(2, 1, QColor(200, 100, 50, 128));
    // The stroke lowered the alpha of (0, 0) and (2, 1); the map holds the alpha from before.
    HistoryCommandEditPicture::AlphaMap before = {{{0, 0}, 255}, {{2, 1}, 128}, {{9, 9}, 7}};
    picture.setPixelColor(0, 0, QColor(10, 20, 30, 0));
    picture.setPixelColor(2, 1, QColor(200, 100, 50, 40));
    const QImage stroked = picture.copy();

    HistoryCommandEditPicture command(nullptr, 0, &picture, before);
    command.Swap(); // back
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(10, 20, 30, 255));
    EXPECT_EQ(picture.pixelColor(2, 1), QColor(200, 100, 50, 128));
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(10, 20, 30, 255)) << "untouched pixel";
    command.Swap(); // forward
    EXPECT_EQ(picture, stroked);

    // Another kind and a missing picture do nothing.
    HistoryCommandEditPicture other(nullptr, 1, &picture, before);
    other.Swap();
    EXPECT_EQ(picture, stroked);
    HistoryCommandEditPicture none(nullptr, 0, nullptr, before);
    none.Swap();
}

} // namespace
