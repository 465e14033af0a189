// Tile arithmetic of a big picture: how it is cut into textures and where each tile is drawn.

#include "tovo/opengl/BigImage.h"

#include <QImage>

#include <algorithm>

namespace Tovo::OpenGL {

// ----------------------------------------------------------------------------------------------
bool BigImage::IsLoaded() const
{
    // BigImageWithMatrix::Pick reports no hit until all five conditions hold. The first texture
    // counts as unset only at -1, so 0 there would still pass.
    return m_nTilesX != 0 && m_nTilesY != 0 && m_nWidth != 0 && m_nHeight != 0 && m_nFirstTexture != -1;
}

// ----------------------------------------------------------------------------------------------
unsigned BigImage::GetTextureName(int column, int row) const
{
    // Without this check a bad column would silently name another tile: column m_nTilesX of row 0
    // has the same index as column 0 of row 1.
    if (column < 0 || row < 0 || column >= m_nTilesX || row >= m_nTilesY)
        return 0;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_nTilesX) + static_cast<size_t>(column);
    // The list may be shorter than the grid; 0 is the name OpenGL reserves for no texture.
    return index < m_Textures.size() ? m_Textures[index] : 0;
}

// ----------------------------------------------------------------------------------------------
int BigImage::GetTileCount(int pixels)
{
    // Rounds up so that a partly filled last tile counts: TileSize pixels give 1, TileSize + 1
    // give 2.
    return pixels <= 0 ? 0 : (pixels + TileSize - 1) / TileSize;
}

// ----------------------------------------------------------------------------------------------
QImage BigImage::ToArgb(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// ----------------------------------------------------------------------------------------------
BigImage::TileExtent BigImage::GetTileExtent(int width, int height, int column, int row)
{
    const auto extent = [](int pixels, int index) {
        // Inner tiles are full, the last one gets the remainder and tiles past the end get 0. A
        // negative index needs its own test, since the subtraction would then grow and clamp to a
        // full tile.
        return index < 0 ? 0 : std::clamp(pixels - index * TileSize, 0, TileSize);
    };
    return TileExtent{extent(width, column), extent(height, row)};
}

// ----------------------------------------------------------------------------------------------
void BigImage::FillTile(const QImage& argb, int column, int row, std::uint8_t* tile)
{
    const TileExtent extent = GetTileExtent(argb.width(), argb.height(), column, row);
    const int firstColumn = column * TileSize;
    for (int y = 0; y < extent.rows; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(argb.constScanLine(row * TileSize + y)) + firstColumn;
        // Rows are packed by the tile's real width, not by TileSize, so the buffer must hold
        // extent.columns * extent.rows * 4 bytes.
        std::uint8_t* target = tile + static_cast<size_t>(y) * static_cast<size_t>(extent.columns) * 4;
        for (int x = 0; x < extent.columns; ++x) {
            // QRgb is one packed integer, so the channels are taken out singly to give the byte
            // order R, G, B, A on any machine.
            target[4 * x] = static_cast<std::uint8_t>(qRed(source[x]));
            target[4 * x + 1] = static_cast<std::uint8_t>(qGreen(source[x]));
            target[4 * x + 2] = static_cast<std::uint8_t>(qBlue(source[x]));
            target[4 * x + 3] = static_cast<std::uint8_t>(qAlpha(source[x]));
        }
    }
}

// ----------------------------------------------------------------------------------------------
BigImage::TileRect BigImage::GetTileRect(int width, int height, int column, int row)
{
    // Half the picture in units, as the integer quotient of the pixels by 8.
    const int halfWidth = width / 8;
    const int halfHeight = height / 8;
    const TileExtent extent = GetTileExtent(width, height, column, row);
    TileRect rect;
    rect.acrossStart = static_cast<float>(-halfWidth + TileUnits * column);
    // The end follows the real pixel count, so a partial last tile is drawn narrower instead of
    // stretched. For 1001 pixels the first tile starts at -125, not -125.125.
    rect.acrossEnd = rect.acrossStart + 0.25f * static_cast<float>(extent.columns);
    rect.top = static_cast<float>(halfHeight - TileUnits * row);
    rect.bottom = rect.top - 0.25f * static_cast<float>(extent.rows);
    return rect;
}

// ----------------------------------------------------------------------------------------------
Math::Matrix BigImage::GetDrawMatrix(float x, float y, float z, float angle)
{
    Math::Matrix local;
    local.RotateZ(90.0f);
    // Each call multiplies on the right, so a point is turned by the angle first, then shifted,
    // then turned about z. Rotating before this shift would swing the offset round with the angle.
    local.Translate(-z, y, x);
    local.RotateX(angle);
    return local;
}

// ----------------------------------------------------------------------------------------------
Math::Matrix BigImage::GetFlatDrawMatrix(float x, float z, float angle)
{
    Math::Matrix local;
    local.RotateZ(90.0f);
    local.Translate(-z, 0.0f, x);
    local.RotateY(angle);
    return local;
}

// ----------------------------------------------------------------------------------------------
void BigImage::StoreFlatCorners()
{
    // The division is done on integers: 1001 pixels give 125 here and a width of 250.25, so the
    // far side lies at -125.25.
    const float halfWidth = static_cast<float>(m_nWidth / 8);
    const float halfHeight = static_cast<float>(m_nHeight / 8);
    const float width = static_cast<float>(m_nWidth * 0.25);
    const float height = static_cast<float>(m_nHeight * 0.25);
    // The corners run row by row, not round the rectangle as in BigImageWithMatrix::GetCorners: 1
    // to 2 is a diagonal.
    m_Corners[0] = Math::Point(halfWidth, 0.0f, halfHeight);
    m_Corners[1] = Math::Point(halfWidth - width, 0.0f, halfHeight);
    m_Corners[2] = Math::Point(halfWidth, 0.0f, halfHeight - height);
    m_Corners[3] = Math::Point(halfWidth - width, 0.0f, halfHeight - height);
}

} // namespace Tovo::OpenGL
