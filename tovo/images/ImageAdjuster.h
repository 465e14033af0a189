#pragma once
// The three tone operations a picture goes through when the user adjusts it.

#include <QImage>

namespace Tovo::Images {

/// Brightness, contrast and gamma of a picture; each returns a new picture and leaves its
/// argument alone. Pictures apply them in that order, each on the previous result.
class ImageAdjuster {
public:
    /// Tone kinds of Apply.
    enum Kind { KindBrightness = 0, KindContrast = 1, KindGamma = 2 };

    /// c + percent x 255 / 100; a copy for 0.
    static QImage Brightness(const QImage& picture, int percent);
    /// 127 + percent x (c - 127) / 100; a copy for 100.
    static QImage Contrast(const QImage& picture, int percent);
    /// 255 x (c / 255) ^ (100 / percent); a copy for 100.
    static QImage Gamma(const QImage& picture, int percent);
    /// The tone function of the kind over every colour-table entry (made opaque) of an indexed
    /// picture, else over blue, green and red (alpha 255) of a picture without alpha, or all four
    /// channels of one with alpha; the result is ARGB32 unless indexed.
    static QImage Apply(const QImage& picture, int value, int kind);
    /// The tone function of the kind on one 8-bit channel, clamped to 0..255.
    static int Tone(int channel, int value, int kind);
};

} // namespace Tovo::Images
