/*
 * Makes a new picture by passing the channels of an old one through a single tone function. The
 * named operations return a plain copy at their neutral value and otherwise go to Apply, which
 * changes the colour table of an indexed picture or the pixels of any other.
 */
#include "tovo/images/ImageAdjuster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tovo::Images {

QImage ImageAdjuster::Brightness(const QImage& picture, int percent)
{
    return percent == 0 ? picture.copy() : Apply(picture, percent, KindBrightness);
}

QImage ImageAdjuster::Contrast(const QImage& picture, int percent)
{
    return percent == 100 ? picture.copy() : Apply(picture, percent, KindContrast);
}

QImage ImageAdjuster::Gamma(const QImage& picture, int percent)
{
    return percent == 100 ? picture.copy() : Apply(picture, percent, KindGamma);
}

// Integer division truncates towards zero: contrast 150 takes channel 100 to 127 - 40 = 87. Gamma
// 200 takes 64 to 127. A gamma of 0 leaves the channel as it is, since the exponent divides by the
// value.
int ImageAdjuster::Tone(int channel, int value, int kind)
{
    int result = channel;
    if (kind == KindBrightness)
        result = channel + value * 255 / 100;
    else if (kind == KindContrast)
        result = 127 + value * (channel - 127) / 100;
    else if (kind == KindGamma && value != 0)
        result = static_cast<int>(255.0 * std::pow(channel / 255.0, 100.0 / value));
    return std::clamp(result, 0, 255);
}

QImage ImageAdjuster::Apply(const QImage& picture, int value, int kind)
{
    QImage result = picture.copy();
    if (result.isNull())
        return result;
    if (result.colorCount() > 0) {
        QVector<QRgb> table = result.colorTable();
        for (QRgb& entry : table)
            entry = qRgba(Tone(qRed(entry), value, kind), Tone(qGreen(entry), value, kind),
                          Tone(qBlue(entry), value, kind), 255);
        result.setColorTable(table);
        return result;
    }
    // Computing the 256 levels once spares a pow call per channel of every pixel.
    std::array<int, 256> tone{};
    for (int c = 0; c < 256; ++c)
        tone[static_cast<std::size_t>(c)] = Tone(c, value, kind);
    // Asked of the argument, because the converted result has an alpha channel in any case.
    const bool hadAlpha = picture.hasAlphaChannel();
    if (result.format() != QImage::Format_ARGB32)
        result = result.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = line[x];
            const auto t = [&tone](int c) { return tone[static_cast<std::size_t>(c)]; };
            line[x] = qRgba(t(qRed(p)), t(qGreen(p)), t(qBlue(p)), hadAlpha ? t(qAlpha(p)) : 255);
        }
    }
    return result;
}

} // namespace Tovo::Images
