// A picture file as the scene would receive it, decoded and cut into the texture tiles of a
// big picture; the tiles together hold the picture's pixels and no more.
#include "tovo/opengl/BigImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);

    // Pictures beyond a few million pixels only cost time here, not new paths: they are left
    // out by their header before the decoder fills them.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (!declared.isValid() || static_cast<long long>(declared.width()) * declared.height() > 4000000)
        return 0;
    const QImage picture = reader.read();
    if (picture.isNull() || static_cast<long long>(picture.width()) * picture.height() > 4000000)
        return 0;
    const QImage argb = Tovo::OpenGL::BigImage::ToArgb(picture);
    if (argb.isNull())
        return 0;
    // Each tile holds its extent of the picture, pixel for pixel, and writes nothing beyond it.
    constexpr int side = Tovo::OpenGL::BigImage::TileSize;
    std::vector<std::uint8_t> tile(static_cast<size_t>(side) * side * 4);
    const int columns = Tovo::OpenGL::BigImage::GetTileCount(argb.width());
    const int rows = Tovo::OpenGL::BigImage::GetTileCount(argb.height());
    long long covered = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto extent = Tovo::OpenGL::BigImage::GetTileExtent(argb.width(), argb.height(), column, row);
            if (extent.columns <= 0 || extent.rows <= 0)
                std::abort();
            // A guard of bytes after the extent's must stay as it was.
            const size_t used = static_cast<size_t>(extent.columns) * extent.rows * 4;
            const size_t guardEnd = std::min(tile.size(), used + 64);
            std::fill(tile.begin() + static_cast<std::ptrdiff_t>(used), tile.begin() + static_cast<std::ptrdiff_t>(guardEnd),
                      std::uint8_t(0x5A));
            Tovo::OpenGL::BigImage::FillTile(argb, column, row, tile.data());
            for (size_t k = used; k < guardEnd; ++k)
                if (tile[k] != 0x5A)
                    std::abort();
            const QRgb last = argb.pixel(column * side + extent.columns - 1, row * side + extent.rows - 1);
            if (tile[used - 4] != qRed(last) || tile[used - 1] != qAlpha(last))
                std::abort();
            covered += static_cast<long long>(extent.columns) * extent.rows;
        }
    }
    if (covered != static_cast<long long>(argb.width()) * argb.height())
        std::abort();
    return 0;
}
