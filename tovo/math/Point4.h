#pragma once
// Homogeneous point with the layout and constructor of Color.
#include "tovo/math/Point.h"

namespace Tovo::Math {

/// Homogeneous point of four floats.
struct Point4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  /// All zero.
  Point4() = default;
  /// Stores the four arguments in order.
  Point4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

  /// (x + v.x, y + v.y, z + v.z, 1).
  Point4 Add(const Vector& v) const { return Point4(x + v.x, y + v.y, z + v.z, 1.0f); }
};

} // namespace Tovo::Math
