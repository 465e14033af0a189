#pragma once
// Single-precision direction with the layout and constructor of Point.
#include "tovo/math/Point.h"

namespace Tovo::Math {

/// Single-precision direction; same layout and constructor as Point.
struct Vector : Point {
  using Point::Point;
  /// Zero vector.
  Vector() = default;
  /// The vector a - b.
  Vector(const Point& a, const Point& b) : Point(a.x - b.x, a.y - b.y, a.z - b.z) {}
  /// The vector from the origin to p.
  explicit Vector(const Point& p) : Point(p) {}

  /// Component-wise sum.
  Vector operator+(const Vector& v) const { return Vector(x + v.x, y + v.y, z + v.z); }
  /// Component-wise difference.
  Vector operator-(const Vector& v) const { return Vector(x - v.x, y - v.y, z - v.z); }
  /// Copy scaled by f.
  Vector operator*(float f) const { return Vector(x * f, y * f, z * f); }
  /// Scales this vector by f.
  Vector& operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
  }
  /// Copy with the sign bits of all components flipped.
  Vector operator-() const { return Vector(-x, -y, -z); }
  /// Makes every component its absolute value.
  void Abs() {
    x = std::fabs(x);
    y = std::fabs(y);
    z = std::fabs(z);
  }

  /// Dot product (summed in double, rounded to float).
  float Dot(const Vector& v) const {
    return static_cast<float>(static_cast<double>(x) * v.x + static_cast<double>(y) * v.y +
                              static_cast<double>(z) * v.z);
  }
  /// This × other.
  Vector Cross(const Vector& v) const {
    return Vector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }
  /// Sets this to a × b.
  void SetCross(const Vector& a, const Vector& b) { *this = a.Cross(b); }
  /// Euclidean length (square root taken in double, rounded to float).
  float Length() const {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x +
                                        static_cast<double>(y) * y +
                                        static_cast<double>(z) * z));
  }
  /// Divides by the length; a zero vector stays zero.
  void Normalize() {
    const float length = Length();
    if (length != 0.0f) {
      x /= length;
      y /= length;
      z /= length;
    }
  }
};

/// v divided by its length (a copy); the zero vector stays zero.
inline Vector Normalized(Vector v) {
  v.Normalize();
  return v;
}

inline Point Point::operator+(const Vector& v) const { return Point(x + v.x, y + v.y, z + v.z); }
inline Vector Point::operator-(const Point& o) const { return Vector(x - o.x, y - o.y, z - o.z); }
inline Point& Point::operator+=(const Vector& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}
inline Point& Point::operator-=(const Vector& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}

} // namespace Tovo::Math

Q_DECLARE_METATYPE(Tovo::Math::Vector)
