#pragma once
// One sample of a jaw-motion recording.

#include "tovo/math/Point.h"

namespace Tovo::Zebris {

/// One data row of a recording: its frame number, the eight tracked marker positions and three
/// trailing values. Points 0-2 are the markers of reference points 6-8, points 3-4 those of
/// points 9-10, points 5-7 those of points 13-15 (see Zebris).
struct ZebrisFrame {
    /// Number of tracked positions of a frame.
    static constexpr int PointCount = 8;
    /// Number of trailing values of a frame.
    static constexpr int ValueCount = 3;

    int number = 0;
    Math::Point points[PointCount];
    float values[ValueCount] = {0.0f, 0.0f, 0.0f};
};

} // namespace Tovo::Zebris
