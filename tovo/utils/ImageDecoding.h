#pragma once
// Pictures decoded from outside bytes (studies, model files, picture files, downloads) with a
// bound on the size their header declares: a few hundred bytes can declare a picture of
// gigabytes, which the decoder would allocate and fill before finding the data cut short.

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Tovo::Utils {

/// Largest picture decoded: 100 million pixels (a 400 MB image), more than any camera or
/// X-ray unit delivers.
constexpr std::int64_t MaximumDecodedPixels = 100'000'000;

/// The picture in the bytes (any format Qt reads); a null image when they do not decode or
/// the header declares more than MaximumDecodedPixels (one log line).
QImage DecodeImage(const void* data, std::size_t size);
/// The picture in the file, with the same bound.
QImage DecodeImageFile(const QString& path);

} // namespace Tovo::Utils
