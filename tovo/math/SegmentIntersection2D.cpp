/*
 * Intersects two lines in slope-intercept form, then accepts the crossing only if it fits both
 * segments' x and y ranges.
 */
#include "tovo/math/SegmentIntersection2D.h"

namespace Tovo::Math {

namespace {

constexpr double VerticalSlope = 1e10;
// Slightly negative because rounding in a coordinate that both ends share, such as y on a
// horizontal segment, makes the product −(error)².
constexpr double OnSegmentTolerance = -1e-4;

double Slope(const Point& a, const Point& b) {
  const double run = static_cast<double>(b.x) - a.x;
  return run == 0.0 ? VerticalSlope : (static_cast<double>(b.y) - a.y) / run;
}

// (a − v)(v − b) is ≥ 0 exactly when v lies between a and b.
bool Between(double a, double v, double b) { return (a - v) * (v - b) >= OnSegmentTolerance; }

} // namespace

bool SegmentIntersection2D(const Point& p1, const Point& p2, const Point& p3, const Point& p4,
                           float out[2]) {
  const double m1 = Slope(p1, p2);
  const double m2 = Slope(p3, p4);
  // Equal slopes make x infinite or NaN, which fails Between, so the result is false.
  const double x = -((p1.y - m1 * p1.x) - (p3.y - m2 * p3.x)) / (m1 - m2);
  const double y = p1.y - m1 * p1.x + x * m1;
  out[0] = static_cast<float>(x);
  out[1] = static_cast<float>(y);
  return Between(p1.x, x, p2.x) && Between(p3.x, x, p4.x) && Between(p1.y, y, p2.y) &&
         Between(p3.y, y, p4.y);
}

} // namespace Tovo::Math
