#pragma once
// How much of each half of a view's picture shows something: the pixels of the left and of the
// right half that differ clearly from the picture's top-left corner (its background).

#include <QImage>

#include <cstdlib>
#include <utility>

namespace Tovo::Test {

/// Pixels of each half (left, right) of the frame that differ from its top-left corner.
inline std::pair<int, int> LitHalves(const QImage& frame)
{
    const QRgb background = frame.pixel(0, 0);
    std::pair<int, int> lit{0, 0};
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            const int difference = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                                   std::abs(qBlue(p) - qBlue(background));
            if (difference > 30)
                ++(x < frame.width() / 2 ? lit.first : lit.second);
        }
    return lit;
}

} // namespace Tovo::Test
