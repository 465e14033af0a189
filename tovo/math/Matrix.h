#pragma once
// 4x4 transform of doubles in OpenGL (column-major) order.

namespace Tovo::Math {

struct Point;
struct Vector;
struct VectorD;

/// 4x4 matrix of doubles, column-major: element k lies in column k / 4, row k % 4, the
/// translation in elements 12, 13, 14. Every operation that composes a transform multiplies
/// it onto the right (this = this × T), as OpenGL does.
struct Matrix {
  double m[16];

  /// Identity.
  Matrix() { SetIdentity(); }

  /// Sets the identity.
  void SetIdentity();
  /// this = this × other.
  void Multiply(const Matrix& other);
  /// Element-wise sum.
  void Add(const Matrix& other);
  /// Multiplies all 16 elements by f.
  void MultiplyScalar(double f);

  /// this = this × Rx(angle); angle in degrees.
  void RotateX(float angle);
  /// this = this × Ry(angle); angle in degrees.
  void RotateY(float angle);
  /// this = this × Rz(angle); angle in degrees.
  void RotateZ(float angle);
  /// this = this × S(sx, sy, sz).
  void Scale(double sx, double sy, double sz);
  /// this = this × T(x, y, z).
  void Translate(float x, float y, float z);
  /// this = this × T(v).
  void TranslateByVector(const VectorD& v);

  /// Elements 12, 13, 14.
  Point GetTranslation() const;
  /// Lengths of the upper three elements of columns 0, 1 and 2.
  Point GetScale() const;
  /// Full 4x4 determinant.
  double Determinant() const;
  /// Inverts in place; false (matrix unchanged) when |determinant| < 1e-10.
  bool Invert();
  /// Identity with the rows of the upper 3x3 set to unit(â × b̂), â and b̂ (â, b̂ the unit a, b).
  void SetRotationFromAxes(const Vector& a, const Vector& b);
  /// Euler angles (x, y, z) in degrees of the rotation part.
  Point GetRotationAngles() const;
};

} // namespace Tovo::Math
