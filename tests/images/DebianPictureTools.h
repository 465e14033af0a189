#pragma once
// Pictures read and made by Debian's own tools (libjpeg-turbo's djpeg, pngcheck, ImageMagick), so
// that the tests compare the program's pixels with an independent decoder.

#include <QImage>
#include <QString>
#include <QStringList>

namespace Tovo::Test {

/// ImageMagick's convert (the Debian package's, not a wrapper found earlier on PATH).
QString ImageMagickConvert();
/// Runs convert with the arguments; true when it exits with 0.
bool RunConvert(const QStringList& arguments);
/// The pixels of a picture file decoded by djpeg (JPEG) or convert (anything else), as RGB32;
/// null when the tool fails.
QImage DecodeWithTool(const QString& path);
/// Whether pngcheck accepts the file as a sound PNG.
bool PngCheckAccepts(const QString& path);
/// The largest difference of one colour channel between two pictures of equal size; -1 when the
/// sizes differ.
int LargestChannelDifference(const QImage& a, const QImage& b);

} // namespace Tovo::Test
