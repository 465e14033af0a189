// The image buffer's alpha setting, its exchange with 32-bit and indexed pictures and its
// sharpening filter.

#include "tests/support/LogCapture.h"

#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/Layer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>

namespace Tovo::Images::Test {
namespace {

// A buffer of the format whose byte i is (i x 7 + 3) mod 256.
ImageBuffer Patterned(int format, uint32_t width, uint32_t height)
{
    ImageBuffer buffer(format);
    EXPECT_TRUE(buffer.Create(width, height));
    const size_t bytes = static_cast<size_t>(width) * height * buffer.GetBytesPerPixel();
    for (size_t i = 0; i < bytes; ++i)
        buffer.GetData()[i] = static_cast<uint8_t>(i * 7 + 3);
    return buffer;
}

TEST(ImageBuffer, SetAlphaWritesTheAlphaByteOfFormatsZeroAndThreeOnly)
{
    struct Row {
        int format;
        std::vector<uint8_t> expected; // the first two pixels after SetAlpha(200)
    };
    const Row rows[] = {
        {ImageBuffer::FormatBGRA, {3, 10, 17, 200, 31, 38, 45, 200}},
        {ImageBuffer::FormatTwoBytes, {3, 200, 17, 200}},
        {ImageBuffer::FormatGrey16, {3, 10, 17, 24}},
        {1, {3, 10}},
    };
    for (const Row& row : rows) {
        ImageBuffer buffer = Patterned(row.format, 2, 1);
        buffer.SetAlpha(200);
        EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + row.expected.size()), row.expected)
            << row.format;
    }
}

TEST(ImageBuffer, CreateSetsTheAlphaBytesOnlyWhenAsked)
{
    struct Row {
        int format;
        bool keepAlphaZero;
        std::vector<uint8_t> expected; // all bytes of a 4 x 1 buffer
    };
    const Row rows[] = {
        {ImageBuffer::FormatTwoBytes, false, {0, 255, 0, 255, 0, 255, 0, 255}},
        {ImageBuffer::FormatBGRA, false, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
        {ImageBuffer::FormatGrey16, false, std::vector<uint8_t>(8, 0)},
        {1, false, std::vector<uint8_t>(4, 0)},
        {ImageBuffer::FormatTwoBytes, true, std::vector<uint8_t>(8, 0)},
        {ImageBuffer::FormatBGRA, true, std::vector<uint8_t>(16, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "format " << row.format << ", keep alpha zero " << row.keepAlphaZero);
        ImageBuffer buffer = Patterned(row.format, 4, 1);
        // The same size again: the old bytes are overwritten all the same.
        ASSERT_TRUE(buffer.Create(4, 1, row.keepAlphaZero));
        EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + row.expected.size()), row.expected);
    }
}

TEST(ImageBuffer, LoadFromQImageTakesRgb32AndIndexedPicturesOnly)
{
    Tovo::Test::LogCapture log;
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(10, 20, 30));
    rgb.setPixel(1, 0, qRgb(40, 50, 60));
    ImageBuffer buffer(ImageBuffer::FormatGrey16);
    ASSERT_TRUE(buffer.LoadFromQImage(rgb));
    EXPECT_EQ(buffer.GetFormat(), ImageBuffer::FormatBGRA);
    ASSERT_EQ(buffer.GetWidth(), 2u);
    ASSERT_EQ(buffer.GetHeight(), 1u);
    // Blue, green, red, then the opaque fourth byte.
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + 8),
              (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255}));

    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(1, 2, 3, 40), qRgba(7, 8, 9, 0)});
    indexed.setPixel(0, 0, 1);
    indexed.setPixel(1, 0, 0);
    ASSERT_TRUE(buffer.LoadFromQImage(indexed));
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + 8),
              (std::vector<uint8_t>{9, 8, 7, 255, 3, 2, 1, 255})) << "the table's own alpha is not taken";
    EXPECT_TRUE(log.Lines().isEmpty());

    // Any other format, ARGB32 (5) too, is refused with one line and the buffer kept.
    QImage argb(3, 3, QImage::Format_ARGB32);
    argb.fill(0u);
    EXPECT_FALSE(buffer.LoadFromQImage(argb));
    EXPECT_EQ(buffer.GetWidth(), 2u);
    EXPECT_EQ(buffer.GetData()[0], 9);
    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("Unsupported image format (5)")) << lines[0].toStdString();
}

TEST(ImageBuffer, LoadFromQImageIntoABufferOfTheSameSizeInANarrowerFormat)
{
    // One- and two-byte buffers already of the picture's size: the four-byte pixels need memory
    // of their own.
    QImage rgb(3, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(10, 20, 30));
    rgb.setPixel(2, 1, qRgb(40, 50, 60));
    for (const int format : {1, int(ImageBuffer::FormatGrey16), int(ImageBuffer::FormatTwoBytes)}) {
        SCOPED_TRACE(format);
        ImageBuffer buffer(format);
        ASSERT_TRUE(buffer.Create(3, 2));
        ASSERT_TRUE(buffer.LoadFromQImage(rgb));
        EXPECT_EQ(buffer.GetFormat(), ImageBuffer::FormatBGRA);
        EXPECT_EQ(std::vector<uint8_t>(buffer.GetData() + 16, buffer.GetData() + 24),
                  (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255}));
    }
}

// A free layer whose sample at (x, y) is sample(x, y).
template <typename Sample>
void FillLayer(Tovo::Layers::Layer& layer, uint32_t width, uint32_t height, Sample sample)
{
    ASSERT_TRUE(layer.Allocate(width, height, 16));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            layer.GetData()[y * width + x] = sample(x, y);
    layer.UpdateMinMax();
}

TEST(ImageBuffer, CreateFromLayerBeyondTheLimitTakesEveryStepthSampleAndLeavesTheRestZero)
{
    // 1000 x 600 rounded to 1024 x 1024, limited to 512: every second column and row, source
    // rows up to 598 fill destination rows 0 to 299, the rest stays zero.
    Tovo::Layers::Layer layer;
    FillLayer(layer, 1000, 600, [](uint32_t x, uint32_t y) { return static_cast<uint16_t>(1000 + x + 2 * y); });
    ImageBuffer buffer(ImageBuffer::FormatGrey16);
    ASSERT_TRUE(buffer.CreateFromLayer(layer, true, 512, 1000, 3200, nullptr));
    ASSERT_EQ(buffer.GetWidth(), 512u);
    ASSERT_EQ(buffer.GetHeight(), 512u);
    const auto at = [&buffer](uint32_t x, uint32_t y) {
        return reinterpret_cast<const uint16_t*>(buffer.GetData())[y * 512 + x];
    };
    // Destination (x, y) holds source (2x, 2y): value 2x + 4y above the window's low end.
    struct Texel {
        uint32_t x, y;
        uint16_t expected;
    };
    const Texel texels[] = {{0, 0, 0},
                            {1, 0, uint16_t(2 * 65535 / 2200)},
                            {3, 7, uint16_t((6 + 28) * 65535 / 2200)},
                            {499, 299, uint16_t((998 + 1196) * 65535 / 2200)},
                            {500, 0, 0},
                            {511, 299, 0},
                            {10, 300, 0},
                            {0, 511, 0}};
    for (const Texel& t : texels)
        EXPECT_EQ(at(t.x, t.y), t.expected) << t.x << ", " << t.y;
    // Without the power of two and the limit the layer keeps its own size.
    ASSERT_TRUE(buffer.CreateFromLayer(layer, false, 0, 1000, 3200, nullptr));
    EXPECT_EQ(buffer.GetWidth(), 1000u);
    EXPECT_EQ(buffer.GetHeight(), 600u);
}

TEST(ImageBuffer, CreateFromLayerWithAColourTableLeavesTexelsOutsideTheWindowTransparentBlack)
{
    // Samples 100, 110, ..., 170 in one row; the window 120..160 is open at both ends.
    Tovo::Layers::Layer layer;
    FillLayer(layer, 8, 1, [](uint32_t x, uint32_t) { return static_cast<uint16_t>(100 + 10 * x); });
    ImageBuffer table(ImageBuffer::FormatBGRA);
    ASSERT_TRUE(table.Create(4, 1));
    for (uint32_t i = 0; i < 4; ++i) {
        uint8_t* entry = table.GetData() + 4 * i;
        entry[0] = uint8_t(10 + i);
        entry[1] = uint8_t(20 + i);
        entry[2] = uint8_t(30 + i);
    }
    ImageBuffer buffer(ImageBuffer::FormatBGRA);
    ASSERT_TRUE(buffer.CreateFromLayer(layer, false, 0, 120, 160, &table));
    // A free layer looks colours up over the window: entry (v - 120) x 4 / 40.
    const std::vector<uint8_t> expected = {0,  0,  0,  0,   0,  0,  0,  0,   0,  0,  0,  0,
                                           11, 21, 31, 63,  12, 22, 32, 127, 13, 23, 33, 191,
                                           0,  0,  0,  0,   0,  0,  0,  0};
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + 32), expected);

    // An empty table leaves the buffer clear; a table or buffer of another format is refused.
    ImageBuffer empty(ImageBuffer::FormatBGRA);
    EXPECT_TRUE(buffer.CreateFromLayer(layer, false, 0, 120, 160, &empty));
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + 32), std::vector<uint8_t>(32, 0));
    ImageBuffer twoBytes(ImageBuffer::FormatTwoBytes);
    ASSERT_TRUE(twoBytes.Create(4, 1));
    EXPECT_FALSE(buffer.CreateFromLayer(layer, false, 0, 120, 160, &twoBytes));
    ImageBuffer grey(ImageBuffer::FormatGrey16);
    EXPECT_FALSE(grey.CreateFromLayer(layer, false, 0, 120, 160, &table));
}

TEST(ImageBuffer, CopyToQImageNeedsAThirtyTwoBitPictureOfTheBuffersSize)
{
    const ImageBuffer colour = Patterned(ImageBuffer::FormatBGRA, 3, 2);
    QImage picture(3, 2, QImage::Format_ARGB32);
    ASSERT_TRUE(colour.CopyToQImage(picture));
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(picture.constScanLine(y), colour.GetData() + y * 12, 12), 0) << y;
    // The pixel (1, 0) holds bytes 4..7: blue 31, green 38, red 45, alpha 52.
    EXPECT_EQ(picture.pixel(1, 0), qRgba(45, 38, 31, 52));

    const ImageBuffer luminance = Patterned(ImageBuffer::FormatTwoBytes, 3, 2);
    QImage grey(3, 2, QImage::Format_RGB32);
    ASSERT_TRUE(luminance.CopyToQImage(grey));
    EXPECT_EQ(grey.pixel(2, 1), qRgb(73, 73, 73)); // luminance byte 10: 10 x 7 + 3
    EXPECT_EQ(reinterpret_cast<const QRgb*>(grey.constScanLine(1))[2], 0x49494949u);

    QImage untouched(3, 2, QImage::Format_RGB32);
    untouched.fill(qRgb(1, 2, 3));
    EXPECT_TRUE(Patterned(ImageBuffer::FormatGrey16, 3, 2).CopyToQImage(untouched));
    EXPECT_EQ(untouched.pixel(0, 0), qRgb(1, 2, 3));

    QImage wrongSize(3, 3, QImage::Format_RGB32);
    QImage wrongFormat(3, 2, QImage::Format_RGB888);
    EXPECT_FALSE(colour.CopyToQImage(wrongSize));
    EXPECT_FALSE(colour.CopyToQImage(wrongFormat));
}

TEST(ImageBuffer, DrawIntoQImageClipsToThePicture)
{
    ImageBuffer white(ImageBuffer::FormatBGRA);
    ASSERT_TRUE(white.Create(100, 100));
    std::memset(white.GetData(), 0xFF, 100 * 100 * 4);
    QImage picture(120, 120, QImage::Format_RGB32);
    picture.fill(0xFF000000u);
    ASSERT_TRUE(white.DrawIntoQImage(picture, 50, 50));
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool inside = x >= 50 && y >= 50;
            ASSERT_EQ(picture.pixel(x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    }

    // Above and left of the picture: picture pixel (c, r) takes buffer pixel (c + 2, r + 1).
    const ImageBuffer pattern = Patterned(ImageBuffer::FormatBGRA, 4, 3);
    QImage small(3, 3, QImage::Format_ARGB32);
    small.fill(0u);
    ASSERT_TRUE(pattern.DrawIntoQImage(small, -2, -1));
    const auto bufferPixel = [&](int x, int y) {
        QRgb value;
        std::memcpy(&value, pattern.GetData() + (y * 4 + x) * 4, 4);
        return value;
    };
    EXPECT_EQ(small.pixel(0, 0), bufferPixel(2, 1));
    EXPECT_EQ(small.pixel(1, 1), bufferPixel(3, 2));
    EXPECT_EQ(small.pixel(2, 0), 0u);
    EXPECT_EQ(small.pixel(0, 2), 0u);

    // Wholly outside, or a buffer of another format: nothing drawn, still true.
    QImage clean(3, 3, QImage::Format_ARGB32);
    clean.fill(0u);
    EXPECT_TRUE(pattern.DrawIntoQImage(clean, 4, 0));
    EXPECT_TRUE(pattern.DrawIntoQImage(clean, -5, 0));
    EXPECT_TRUE(Patterned(1, 3, 3).DrawIntoQImage(clean, 0, 0));
    EXPECT_EQ(clean, [] { QImage c(3, 3, QImage::Format_ARGB32); c.fill(0u); return c; }());
    QImage indexed(3, 3, QImage::Format_Indexed8);
    EXPECT_FALSE(pattern.DrawIntoQImage(indexed, 0, 0));
}

// A 3 x 3 format-0 buffer: centre value c (alpha 77), the eight neighbours value n.
ImageBuffer Cross(uint8_t c, uint8_t n)
{
    ImageBuffer buffer(ImageBuffer::FormatBGRA);
    EXPECT_TRUE(buffer.Create(3, 3));
    for (int i = 0; i < 9; ++i) {
        uint8_t* p = buffer.GetData() + 4 * i;
        p[0] = i == 4 ? c : n;
        p[1] = p[2] = 1; // only byte 0 is filtered
        p[3] = i == 4 ? 77 : 255;
    }
    return buffer;
}

TEST(ImageBuffer, SharpeningWeighsTheCentreAgainstItsEightNeighbours)
{
    struct Row {
        char level;
        uint8_t centre, neighbours, expected;
    };
    const Row rows[] = {
        {5, 60, 50, 140}, // 9 x 60 - 8 x 50
        {4, 60, 50, 100}, // 0.5 x (10 x 60 - 8 x 50)
        {3, 60, 50, 80},  // 0.25 x (12 x 60 - 400)
        {2, 60, 50, 73},  // (14 x 60 - 400) / 6 = 73.3
        {1, 60, 50, 70},  // 0.125 x (16 x 60 - 400)
        {9, 60, 50, 70},
        {5, 50, 50, 50},  // a flat picture stays flat
        {5, 200, 50, 255},
        {5, 0, 255, 0},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<ImageBuffer> sharp = Cross(row.centre, row.neighbours).CreateSharpened(row.level);
        ASSERT_TRUE(sharp);
        ASSERT_EQ(sharp->GetFormat(), ImageBuffer::FormatBGRA);
        const uint8_t* centre = sharp->GetData() + 16;
        EXPECT_EQ(centre[0], row.expected) << int(row.level) << " " << int(row.centre);
        EXPECT_EQ(centre[1], row.expected);
        EXPECT_EQ(centre[2], row.expected);
        EXPECT_EQ(centre[3], 77);
        for (int i = 0; i < 9; ++i) {
            if (i != 4) {
                EXPECT_EQ(std::memcmp(sharp->GetData() + 4 * i, "\0\0\0\0", 4), 0) << i;
            }
        }
    }

    const std::unique_ptr<ImageBuffer> flat = Patterned(ImageBuffer::FormatBGRA, 5, 2).CreateSharpened(5);
    ASSERT_TRUE(flat);
    EXPECT_EQ(std::vector<uint8_t>(flat->GetData(), flat->GetData() + 40), std::vector<uint8_t>(40, 0));
    EXPECT_FALSE(Patterned(ImageBuffer::FormatTwoBytes, 3, 3).CreateSharpened(5));
}

} // namespace
} // namespace Tovo::Images::Test
