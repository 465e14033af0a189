/*
 * Runs external picture programs and judges them by their exit code or by the pixels they write
 * out. DecodeWithTool asks for a binary netpbm picture, which ParseNetpbm turns into an RGB32
 * image. A failed program and output that cannot be parsed both end as a null image, so a caller
 * sees one kind of failure.
 */
#include "tests/images/DebianPictureTools.h"

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace Tovo::Test {

namespace {

// A binary PPM (P6) or PGM (P5) with maximum 255, as djpeg -pnm and convert ppm:- write it.
QImage ParseNetpbm(const QByteArray& data)
{
    int at = 0;
    const auto token = [&data, &at]() {
        while (at < data.size() && (data[at] == ' ' || data[at] == '\n' || data[at] == '\r' || data[at] == '\t'))
            ++at;
        const int start = at;
        while (at < data.size() && !(data[at] == ' ' || data[at] == '\n' || data[at] == '\r' || data[at] == '\t'))
            ++at;
        return data.mid(start, at - start);
    };
    const QByteArray magic = token();
    const int width = token().toInt(), height = token().toInt(), maximum = token().toInt();
    // Exactly one whitespace byte ends the header. Skipping more would eat pixels, whose bytes can
    // have the same values as a space or a newline.
    ++at;
    const int channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
    // toInt gives 0 for a missing or malformed number, which these checks turn away. The size
    // check keeps the loop below inside the data: a 6x4 P6 picture needs 6 * 4 * 3 = 72 bytes
    // after the header.
    if (channels == 0 || maximum != 255 || width <= 0 || height <= 0 ||
        data.size() - at < static_cast<qint64>(width) * height * channels)
        return {};
    QImage picture(width, height, QImage::Format_RGB32);
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += channels)
            picture.setPixel(x, y, channels == 3 ? qRgb(p[0], p[1], p[2]) : qRgb(p[0], p[0], p[0]));
    return picture;
}

} // namespace

QString ImageMagickConvert()
{
    return QStringLiteral("/usr/bin/convert");
}

bool RunConvert(const QStringList& arguments)
{
    return RunProgram(ImageMagickConvert(), arguments) == 0;
}

QImage DecodeWithTool(const QString& path)
{
    QByteArray out;
    // Goes by the extension, not the content; a name ending in .jpeg is decoded by convert.
    const bool jpeg = QFileInfo(path).suffix().compare("jpg", Qt::CaseInsensitive) == 0;
    const int code = jpeg ? RunProgram(QStringLiteral("/usr/bin/djpeg"), {"-pnm", path}, &out)
                          : RunProgram(ImageMagickConvert(), {path, "-depth", "8", "ppm:-"}, &out);
    return code == 0 ? ParseNetpbm(out) : QImage();
}

bool PngCheckAccepts(const QString& path)
{
    return RunProgram(QStringLiteral("/usr/bin/pngcheck"), {"-q", path}) == 0;
}

int LargestChannelDifference(const QImage& a, const QImage& b)
{
    // Two null images have equal sizes and give 0, so a caller has to check separately that
    // decoding worked.
    if (a.size() != b.size())
        return -1;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace Tovo::Test
