#pragma once
// Single-precision position in 3D; the base of Vector (Vector.h, included at the end).
#include "tovo/math/Matrix.h"

#include <QMetaType>
#include <QString>
#include <cfloat>
#include <cmath>

namespace Tovo::Math {

struct Vector;
struct VectorD;

/// Position of three 32-bit floats; a plain value (trivially copyable, no virtual operations).
struct Point {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  /// Zero point.
  Point() = default;
  /// Point from its three components.
  Point(float px, float py, float pz) : x(px), y(py), z(pz) {}

  /// This point moved by a vector.
  inline Point operator+(const Vector& v) const;
  /// The vector from other to this point.
  inline Vector operator-(const Point& other) const;
  /// Moves this point by a vector.
  inline Point& operator+=(const Vector& v);
  /// Moves this point back by a vector.
  inline Point& operator-=(const Vector& v);

  /// True when every component differs by less than FLT_EPSILON.
  bool operator==(const Point& o) const {
    return std::fabs(x - o.x) < FLT_EPSILON && std::fabs(y - o.y) < FLT_EPSILON &&
           std::fabs(z - o.z) < FLT_EPSILON;
  }
  /// True when some component differs by more than FLT_EPSILON (a difference of exactly
  /// FLT_EPSILON makes both == and != false).
  bool operator!=(const Point& o) const {
    return std::fabs(x - o.x) > FLT_EPSILON || std::fabs(y - o.y) > FLT_EPSILON ||
           std::fabs(z - o.z) > FLT_EPSILON;
  }

  /// Squared Euclidean distance to another point.
  float SquaredDistance(const Point& o) const {
    const float dx = x - o.x, dy = y - o.y, dz = z - o.z;
    return dx * dx + dy * dy + dz * dz;
  }
  /// Euclidean distance to another point (square root taken in double).
  float Distance(const Point& o) const {
    return static_cast<float>(std::sqrt(static_cast<double>(SquaredDistance(o))));
  }
  /// True when the distance to other is below limit.
  bool IsNear(const Point& o, float limit) const { return Distance(o) < limit; }

  /// M·(x, y, z, 1) divided by the resulting w; the zero point when w is 0.
  Point Transform(const Matrix& matrix) const {
    const double* m = matrix.m;
    const float tx = static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]);
    const float ty = static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]);
    const float tz = static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]);
    const float tw = static_cast<float>(m[3] * x + m[7] * y + m[11] * z + m[15]);
    if (tw == 0.0f)
      return Point();
    const float inv = 1.0f / tw;
    return Point(tx * inv, ty * inv, tz * inv);
  }

  /// Narrowing copy of a double-precision vector.
  [[nodiscard]] static Point FromVectorD(const VectorD& v);
  /// The components as QString::number(value, 'g', 6), joined by single spaces, x first.
  QString ToString() const;
};

} // namespace Tovo::Math

Q_DECLARE_METATYPE(Tovo::Math::Point)

// Vector derives from Point and defines the inline Point operators that use it.
#include "tovo/math/Vector.h"
