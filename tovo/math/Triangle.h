#pragma once
// Triangle of three points with three corner indices.
#include "tovo/math/Point.h"

namespace Tovo::Math {

/// Three corner points and their indices; default all zero.
struct Triangle {
  Point points[3];
  int indices[3] = {0, 0, 0};

  /// Zero points, indices 0.
  Triangle() = default;
  /// Triangle from its corners and their indices.
  Triangle(const Point& p0, const Point& p1, const Point& p2, int i0, int i1, int i2)
      : points{p0, p1, p2}, indices{i0, i1, i2} {}
};

} // namespace Tovo::Math
