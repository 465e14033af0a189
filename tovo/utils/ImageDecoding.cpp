/*
 * Reads pictures from memory or a file through one shared step, which looks at the declared size
 * before any pixel is decoded.
 */
#include "tovo/utils/ImageDecoding.h"

#include "tovo/utils/Log.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <climits>

namespace Tovo::Utils {

namespace {

QImage Decode(QImageReader& reader)
{
    const QSize declared = reader.size();
    // The product is taken in 64 bits, as 50000 x 50000 is 2.5 billion, past a 32-bit int; 10000 x
    // 10000 is exactly the bound and passes.
    if (declared.isValid() &&
        static_cast<std::int64_t>(declared.width()) * declared.height() > MaximumDecodedPixels) {
        WriteLog("Picture of %d x %d pixels not decoded (too large)", declared.width(), declared.height());
        return QImage();
    }
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

QImage DecodeImage(const void* data, std::size_t size)
{
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return QImage();
    // No copy is made: the caller's bytes must stay in place until the decoding below is done.
    QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    return Decode(reader);
}

QImage DecodeImageFile(const QString& path)
{
    QImageReader reader(path);
    return Decode(reader);
}

} // namespace Tovo::Utils
