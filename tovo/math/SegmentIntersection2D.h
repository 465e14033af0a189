#pragma once
// Crossing of two segments in the xy plane.
#include "tovo/math/Point.h"

namespace Tovo::Math {

/// Crossing point of the lines through p1p2 and p3p4 (x and y only) into out[0], out[1]; true
/// when it lies on both segments within 1e-4. A segment with a run of exactly 0 gets slope 1e10.
bool SegmentIntersection2D(const Point& p1, const Point& p2, const Point& p3, const Point& p4,
                           float out[2]);

} // namespace Tovo::Math
