// How a big picture is cut into texture tiles and where the tiles are drawn.

#include "tovo/opengl/BigImage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Tovo::Math::Point;
using Tovo::OpenGL::BigImage;

TEST(BigImageTiles, TileCountRoundsEachSideUp)
{
    const struct {
        int pixels;
        int tiles;
    } cases[] = {{256, 1}, {257, 2}, {1, 1}, {1000, 4}, {600, 3}, {512, 2}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(BigImage::GetTileCount(c.pixels), c.tiles);
    }
}

// A picture whose every pixel tells its position: red = x mod 256, green = y mod 256, blue
// = 16 * (x / 256) + y / 256, alpha = 255 - (x + y) mod 200.
QImage PositionPicture(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x % 256, y % 256, 16 * (x / 256) + y / 256, 255 - (x + y) % 200));
    return format == QImage::Format_ARGB32 ? image : image.convertToFormat(format);
}

TEST(BigImageTiles, TileBytesAreTheCoveredPixelsAsRgbaInRowsOfTheTilesExtent)
{
    const QImage picture = PositionPicture(300, 260, QImage::Format_ARGB32);
    const struct {
        int column, row;
        int coveredColumns, coveredRows;
    } cases[] = {{0, 0, 256, 256}, {1, 0, 44, 256}, {0, 1, 256, 4}, {1, 1, 44, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.column << "," << c.row);
        const BigImage::TileExtent extent = BigImage::GetTileExtent(300, 260, c.column, c.row);
        EXPECT_EQ(extent.columns, c.coveredColumns);
        EXPECT_EQ(extent.rows, c.coveredRows);
        std::vector<std::uint8_t> tile(BigImage::TileSize * BigImage::TileSize * 4, 0xAB);
        BigImage::FillTile(picture, c.column, c.row, tile.data());
        int wrong = 0;
        for (int y = 0; y < c.coveredRows; ++y) {
            for (int x = 0; x < c.coveredColumns; ++x) {
                const std::uint8_t* byte = &tile[(static_cast<size_t>(y) * c.coveredColumns + x) * 4];
                const QRgb pixel = picture.pixel(c.column * 256 + x, c.row * 256 + y);
                const std::uint8_t expected[4] = {static_cast<std::uint8_t>(qRed(pixel)),
                                                  static_cast<std::uint8_t>(qGreen(pixel)),
                                                  static_cast<std::uint8_t>(qBlue(pixel)),
                                                  static_cast<std::uint8_t>(qAlpha(pixel))};
                for (int k = 0; k < 4; ++k)
                    wrong += byte[k] != expected[k];
            }
        }
        EXPECT_EQ(wrong, 0);
        // Nothing is written past the extent's bytes.
        const size_t used = static_cast<size_t>(c.coveredColumns) * c.coveredRows * 4;
        EXPECT_EQ(std::count(tile.begin() + static_cast<std::ptrdiff_t>(used), tile.end(), 0xAB),
                  static_cast<std::ptrdiff_t>(tile.size() - used));
        // The tile starts with the picture pixel at the tile's corner.
        EXPECT_EQ(tile[2], 16 * c.column + c.row);
    }
}

TEST(BigImageTiles, TilesOfAFarStretchedPictureHoldItsPixelsOnly)
{
    // 920,063 x 2 pixels: 3,594 tiles of 256 x 2 (the last 255 x 2), not of 256 x 256.
    const int width = 920063, height = 2;
    const int columns = BigImage::GetTileCount(width);
    ASSERT_EQ(columns, 3594);
    ASSERT_EQ(BigImage::GetTileCount(height), 1);
    long long pixels = 0;
    for (int column = 0; column < columns; ++column) {
        const BigImage::TileExtent extent = BigImage::GetTileExtent(width, height, column, 0);
        EXPECT_EQ(extent.rows, 2);
        pixels += static_cast<long long>(extent.columns) * extent.rows;
    }
    EXPECT_EQ(pixels, static_cast<long long>(width) * height);
    EXPECT_EQ(BigImage::GetTileExtent(width, height, columns - 1, 0).columns, width - 256 * (columns - 1));
    EXPECT_EQ(BigImage::GetTileExtent(width, height, columns, 0).columns, 0);
}

TEST(BigImageTiles, TileSpansCoverThePictureCentredInQuarterUnitsPerPixel)
{
    // 1000 x 600 pixels: 250 x 150 units, half sizes 125 and 75.
    const struct {
        int width, height, column, row;
        float acrossStart, acrossEnd, top, bottom;
    } cases[] = {
        {1000, 600, 0, 0, -125.0f, -61.0f, 75.0f, 11.0f},
        // The last column and row end with the picture: 232 and 88 pixels, 58 and 22 units.
        {1000, 600, 3, 2, 67.0f, 125.0f, -53.0f, -75.0f},
        // Odd sizes: the half size is the integer quotient of the pixels by 8 (the tile of 44 x 4
        // pixels spans 11 x 1 units).
        {300, 260, 1, 1, 27.0f, 38.0f, -32.0f, -33.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " tile " << c.column << "," << c.row);
        const BigImage::TileRect rect = BigImage::GetTileRect(c.width, c.height, c.column, c.row);
        EXPECT_EQ(rect.acrossStart, c.acrossStart);
        EXPECT_EQ(rect.acrossEnd, c.acrossEnd);
        EXPECT_EQ(rect.top, c.top);
        EXPECT_EQ(rect.bottom, c.bottom);
    }
}

TEST(BigImageDrawing, UprightDrawingTurnsTheTilePlaneOntoYEqualsZeroAfterItsOffset)
{
    // A tile point (0, u, v) is moved by (-z, y, x) and then turned a quarter about z:
    // (0, u, v) -> (-z, u + y, v + x) -> (-(u + y), -z, v + x).
    const float x = 1.0f, y = 2.0f, z = 3.0f;
    const float u = 10.0f, v = -4.0f;
    const Point placed = Point(0.0f, u, v).Transform(BigImage::GetDrawMatrix(x, y, z, 0.0f));
    EXPECT_NEAR(placed.x, -(u + y), 1e-5);
    EXPECT_NEAR(placed.y, -z, 1e-5);
    EXPECT_NEAR(placed.z, v + x, 1e-5);
    // The angle turns about the tile plane's normal (x before the quarter turn): a point on
    // that normal stays where the offset put it.
    const Point onAxis = Point(5.0f, 0.0f, 0.0f).Transform(BigImage::GetDrawMatrix(x, y, z, 37.0f));
    EXPECT_NEAR(onAxis.x, -y, 1e-4);
    EXPECT_NEAR(onAxis.y, -z + 5.0f, 1e-4);
    EXPECT_NEAR(onAxis.z, x, 1e-4);
}

TEST(BigImageDrawing, FlatDrawingTurnsAboutTheVerticalAfterItsOffset)
{
    // Flat tile point (-u, 0, v): moved by (-z, 0, x), then turned a quarter about z:
    // (-u - z, 0, v + x) -> (0, -u - z, v + x).
    const Point placed = Point(-10.0f, 0.0f, 2.0f).Transform(BigImage::GetFlatDrawMatrix(1.0f, 3.0f, 0.0f));
    EXPECT_NEAR(placed.x, 0.0f, 1e-5);
    EXPECT_NEAR(placed.y, -10.0f - 3.0f, 1e-5);
    EXPECT_NEAR(placed.z, 3.0f, 1e-5);
    // A half turn about y mirrors x and z of the tile point before the offset.
    const Point turned = Point(-10.0f, 0.0f, 2.0f).Transform(BigImage::GetFlatDrawMatrix(0.0f, 0.0f, 180.0f));
    EXPECT_NEAR(turned.y, 10.0f, 1e-4);
    EXPECT_NEAR(turned.z, -2.0f, 1e-4);
}

// A picture with a size but no textures, for the arithmetic that only needs the size.
class SizedImage : public BigImage {
public:
    SizedImage(int width, int height)
    {
        m_nWidth = width;
        m_nHeight = height;
    }
};

TEST(BigImageDrawing, FlatCornersUseTheIntegerHalfAndTheExactQuarterSize)
{
    SizedImage image(300, 262);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image.GetCorner(i), Point());
    image.StoreFlatCorners();
    // Half sizes 37 and 32 (integer quotients), full sizes 75 and 65.5.
    EXPECT_EQ(image.GetCorner(0), Point(37.0f, 0.0f, 32.0f));
    EXPECT_EQ(image.GetCorner(1), Point(-38.0f, 0.0f, 32.0f));
    EXPECT_EQ(image.GetCorner(2), Point(37.0f, 0.0f, -33.5f));
    EXPECT_EQ(image.GetCorner(3), Point(-38.0f, 0.0f, -33.5f));
}

TEST(BigImageState, EmptyPictureIsNotLoadedAndRefusesANullPicture)
{
    BigImage image;
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.GetFirstTexture(), -1);
    EXPECT_EQ(image.GetTextureName(0, 0), 0u);
    EXPECT_FALSE(image.LoadFromQImage(QImage()));
    // Without a current GL context nothing can be loaded, and nothing changes.
    EXPECT_FALSE(image.LoadFromQImage(PositionPicture(10, 10, QImage::Format_RGB32)));
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.GetTilesX(), 0);
}

} // namespace
