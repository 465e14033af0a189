// A picture file as the scene would receive it, decoded and cut into the texture tiles of a
// big picture; the bytes beyond the picture must stay transparent black.
#include "tovo/opengl/BigImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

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
    constexpr int side = Tovo::OpenGL::BigImage::TileSize;
    std::vector<std::uint8_t> tile(static_cast<size_t>(side) * side * 4);
    const int columns = Tovo::OpenGL::BigImage::GetTileCount(argb.width());
    const int rows = Tovo::OpenGL::BigImage::GetTileCount(argb.height());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            Tovo::OpenGL::BigImage::FillTile(argb, column, row, tile.data());
            const int coveredColumns = argb.width() - column * side;
            const int coveredRows = argb.height() - row * side;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if ((x >= coveredColumns || y >= coveredRows) &&
                        *reinterpret_cast<const std::uint32_t*>(&tile[(static_cast<size_t>(y) * side + x) * 4]) != 0)
                        std::abort();
        }
    }
    return 0;
}
