// The tone operations: identity values, the channel tables, alpha handling and indexed pictures.

#include "tovo/images/ImageAdjuster.h"

#include <gtest/gtest.h>

namespace Tovo::Images::Test {
namespace {

// A new QImage has undefined pixels; at 1 x 1 the single setPixel defines the whole picture, so
// the comparisons with == below are reliable.
QImage OnePixel(QImage::Format format, QRgb pixel)
{
    QImage picture(1, 1, format);
    picture.setPixel(0, 0, pixel);
    return picture;
}

TEST(ImageAdjuster, IdentityValuesCopyAndExtremesSaturate)
{
    const QImage picture = OnePixel(QImage::Format_RGB32, qRgb(10, 128, 250));
    // Each operation has its own neutral value: 0 for brightness, which is added, and 100 for
    // contrast and gamma, which are percentages.
    EXPECT_EQ(ImageAdjuster::Brightness(picture, 0), picture);
    EXPECT_EQ(ImageAdjuster::Contrast(picture, 100), picture);
    EXPECT_EQ(ImageAdjuster::Gamma(picture, 100), picture);
    // Brightness 100 adds 255 x 100 / 100 = 255 to each channel, so even the 10 ends at 255 after
    // clamping.
    EXPECT_EQ(ImageAdjuster::Brightness(picture, 100).pixel(0, 0), qRgb(255, 255, 255));
    // Contrast 0 removes the distance from the middle, which leaves 127 for each channel.
    EXPECT_EQ(ImageAdjuster::Contrast(picture, 0).pixel(0, 0), qRgb(127, 127, 127));
}

TEST(ImageAdjuster, ToneTableFollowsIntegerTruncationTowardZero)
{
    struct Row {
        int kind, value, channel, expected;
    };
    const Row rows[] = {
        {ImageAdjuster::KindBrightness, -50, 255, 128}, // 255 + (-12750 / 100 = -127)
        {ImageAdjuster::KindBrightness, 10, 250, 255},  // clamped
        {ImageAdjuster::KindContrast, 50, 255, 191},    // 127 + 50 x 128 / 100
        {ImageAdjuster::KindContrast, 50, 0, 64},       // 127 + (-6350 / 100 = -63)
        {ImageAdjuster::KindContrast, 300, 0, 0},       // clamped
        {ImageAdjuster::KindGamma, 50, 128, 64},        // 255 x (128/255)^2 = 64.25
        {ImageAdjuster::KindGamma, 200, 255, 255},
    };
    // The negative rows fix the rounding: -6350 / 100 must give -63 and so 64, where rounding down
    // would give -64 and 63.
    for (const Row& row : rows)
        EXPECT_EQ(ImageAdjuster::Tone(row.channel, row.value, row.kind), row.expected)
            << "kind " << row.kind << " value " << row.value << " channel " << row.channel;
}

TEST(ImageAdjuster, AlphaGoesThroughTheTableOnlyWhenThePictureHasIt)
{
    const QImage opaque = OnePixel(QImage::Format_RGB32, qRgb(100, 100, 100));
    EXPECT_EQ(qAlpha(ImageAdjuster::Brightness(opaque, -50).pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(ImageAdjuster::Contrast(opaque, 50).pixel(0, 0)), 255);

    // The alpha of 255 is treated like a colour channel here: 255 - 127 = 128 for brightness and
    // 127 + 64 = 191 for contrast, while gamma leaves 255 where it is.
    const QImage withAlpha = OnePixel(QImage::Format_ARGB32, qRgba(100, 100, 100, 255));
    EXPECT_EQ(qAlpha(ImageAdjuster::Brightness(withAlpha, -50).pixel(0, 0)), 128);
    EXPECT_EQ(qAlpha(ImageAdjuster::Contrast(withAlpha, 50).pixel(0, 0)), 191);
    EXPECT_EQ(qAlpha(ImageAdjuster::Gamma(withAlpha, 50).pixel(0, 0)), 255);
    EXPECT_EQ(ImageAdjuster::Brightness(withAlpha, -50).format(), QImage::Format_ARGB32);
}

TEST(ImageAdjuster, IndexedPictureKeepsItsIndicesAndGetsOpaqueEntries)
{
    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(10, 20, 30, 40), qRgba(200, 210, 220, 0)});
    // The indices run against the pixel order, so a result that renumbered them by first use would
    // be noticed.
    indexed.setPixel(0, 0, 1);
    indexed.setPixel(1, 0, 0);
    const QImage result = ImageAdjuster::Brightness(indexed, 10);
    ASSERT_EQ(result.format(), QImage::Format_Indexed8);
    EXPECT_EQ(result.pixelIndex(0, 0), 1);
    EXPECT_EQ(result.pixelIndex(1, 0), 0);
    // Brightness 10 adds 2550 / 100 = 25 to red, green and blue; the entry's alpha of 40 is
    // replaced by 255, not raised to 65.
    EXPECT_EQ(result.colorTable()[0], qRgba(35, 45, 55, 255));
    EXPECT_EQ(result.colorTable()[1], qRgba(225, 235, 245, 255));
}

} // namespace
} // namespace Tovo::Images::Test
