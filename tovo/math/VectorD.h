#pragma once
// Double-precision point or direction.
#include "tovo/math/Point.h"

#include <cmath>

namespace Tovo::Math {

/// Three doubles; zero by default.
struct VectorD {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  /// Zero vector.
  VectorD() = default;
  /// Vector from its three components.
  VectorD(double px, double py, double pz) : x(px), y(py), z(pz) {}
  /// Widening copy of a Point.
  explicit VectorD(const Point& p) : x(p.x), y(p.y), z(p.z) {}
  /// Widening copy of a Point.
  [[nodiscard]] static VectorD FromPoint(const Point& p) { return VectorD(p); }

  /// Component-wise sum.
  VectorD operator+(const VectorD& v) const { return VectorD(x + v.x, y + v.y, z + v.z); }
  /// Component-wise difference.
  VectorD operator-(const VectorD& v) const { return VectorD(x - v.x, y - v.y, z - v.z); }
  /// Adds v.
  VectorD& operator+=(const VectorD& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  /// Subtracts v.
  VectorD& operator-=(const VectorD& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  /// Scales by f.
  VectorD& operator*=(double f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
  }
  /// Copy scaled by f.
  VectorD Scale(double f) const { return VectorD(x * f, y * f, z * f); }
  /// Negated copy.
  VectorD operator-() const { return VectorD(-x, -y, -z); }

  /// Dot product.
  double Dot(const VectorD& v) const { return x * v.x + y * v.y + z * v.z; }
  /// This × other.
  VectorD Cross(const VectorD& v) const {
    return VectorD(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }
  /// Sets this to a × b.
  void SetCross(const VectorD& a, const VectorD& b) { *this = a.Cross(b); }
  /// Sets this to a − b.
  void SetDifference(const VectorD& a, const VectorD& b) { *this = a - b; }
  /// Squared length.
  double SquaredLength() const { return Dot(*this); }
  /// Euclidean length.
  double Length() const { return std::sqrt(SquaredLength()); }
  /// Divides by the length; a zero vector stays zero.
  void Normalize() {
    const double length = Length();
    if (length != 0.0) {
      x /= length;
      y /= length;
      z /= length;
    }
  }
  /// True when the distance to other is below limit.
  bool IsNear(const VectorD& o, double limit) const { return (*this - o).Length() < limit; }

  /// M·(x, y, z, 1) with x', y', z', w' rounded to float before the division by w'; the zero
  /// vector when w' is 0.
  VectorD Transform(const Matrix& matrix) const {
    const double* m = matrix.m;
    const float tx = static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]);
    const float ty = static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]);
    const float tz = static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]);
    const float tw = static_cast<float>(m[3] * x + m[7] * y + m[11] * z + m[15]);
    if (tw == 0.0f)
      return VectorD();
    return VectorD(double(tx) / tw, double(ty) / tw, double(tz) / tw);
  }
};

} // namespace Tovo::Math
