/*
 * Implements the 4x4 transform: composing, inverting and reading back its parts. The composing
 * methods work in place on whole columns, which amounts to multiplying on the right, so the
 * transform added last acts first on a point. Determinant and Invert share the 2x2 minors computed
 * by Minors. Angles enter and leave in degrees and are converted to radians for the trigonometry.
 */
#include "tovo/math/Matrix.h"

#include "tovo/math/Point.h"
#include "tovo/math/VectorD.h"

#include <cmath>
#include <cstring>

namespace Tovo::Math {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double SingularLimit = 1e-10;
constexpr double AngleExtractionLimit = 1.9073486328125e-6; // 2^-19

double Radians(float degrees) { return degrees * Pi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / Pi; }

// The twelve 2x2 minors of the upper and lower row pairs, from which both the determinant and
// the cofactors follow. The array is read as rows (the transpose of the column-major matrix):
// det(Aᵀ) = det(A) and (Aᵀ)⁻¹ = (A⁻¹)ᵀ, so inverting the rows in place inverts the matrix.
struct Minors {
  // s comes from elements 0 to 7 and c from 8 to 15. Both index the column pairs in the order 01,
  // 02, 03, 12, 13, 23, so s[k] and c[5 - k] cover complementary columns.
  double s[6];
  double c[6];

  explicit Minors(const double* a) {
    s[0] = a[0] * a[5] - a[4] * a[1];
    s[1] = a[0] * a[6] - a[4] * a[2];
    s[2] = a[0] * a[7] - a[4] * a[3];
    s[3] = a[1] * a[6] - a[5] * a[2];
    s[4] = a[1] * a[7] - a[5] * a[3];
    s[5] = a[2] * a[7] - a[6] * a[3];
    c[5] = a[10] * a[15] - a[14] * a[11];
    c[4] = a[9] * a[15] - a[13] * a[11];
    c[3] = a[9] * a[14] - a[13] * a[10];
    c[2] = a[8] * a[15] - a[12] * a[11];
    c[1] = a[8] * a[14] - a[12] * a[10];
    c[0] = a[8] * a[13] - a[12] * a[9];
  }

  // Laplace expansion along two rows: each minor times its complement, with signs + - + + - +.
  double Determinant() const {
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
  }
};

} // namespace

void Matrix::SetIdentity() {
  // The diagonal elements are 0, 5, 10 and 15, the multiples of 5.
  for (int k = 0; k < 16; ++k)
    m[k] = (k % 5 == 0) ? 1.0 : 0.0;
}

void Matrix::Multiply(const Matrix& other) {
  // The product is built aside because each result needs old elements of m, and other may be this
  // same matrix.
  double result[16];
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k)
        sum += m[k * 4 + row] * other.m[col * 4 + k];
      result[col * 4 + row] = sum;
    }
  }
  std::memcpy(m, result, sizeof(m));
}

void Matrix::Add(const Matrix& other) {
  for (int k = 0; k < 16; ++k)
    m[k] += other.m[k];
}

void Matrix::MultiplyScalar(double f) {
  for (double& value : m)
    value *= f;
}

void Matrix::RotateX(float angle) {
  const double radians = Radians(angle);
  const double cs = std::cos(radians), sn = std::sin(radians);
  for (int row = 0; row < 4; ++row) {
    // Both old values are read before either is written. At 90 degrees the new Y column is the old
    // Z column and the new Z column the negated old Y column.
    const double c1 = m[4 + row], c2 = m[8 + row];
    m[4 + row] = c1 * cs + c2 * sn;
    m[8 + row] = c2 * cs - c1 * sn;
  }
}

void Matrix::RotateY(float angle) {
  const double radians = Radians(angle);
  const double cs = std::cos(radians), sn = std::sin(radians);
  for (int row = 0; row < 4; ++row) {
    const double c0 = m[row], c2 = m[8 + row];
    m[row] = c0 * cs - c2 * sn;
    m[8 + row] = c0 * sn + c2 * cs;
  }
}

void Matrix::RotateZ(float angle) {
  const double radians = Radians(angle);
  const double cs = std::cos(radians), sn = std::sin(radians);
  for (int row = 0; row < 4; ++row) {
    const double c0 = m[row], c1 = m[4 + row];
    m[row] = c0 * cs + c1 * sn;
    m[4 + row] = c1 * cs - c0 * sn;
  }
}

void Matrix::Scale(double sx, double sy, double sz) {
  for (int row = 0; row < 4; ++row) {
    m[row] *= sx;
    m[4 + row] *= sy;
    m[8 + row] *= sz;
  }
}

void Matrix::Translate(float x, float y, float z) { TranslateByVector(VectorD(x, y, z)); }

void Matrix::TranslateByVector(const VectorD& v) {
  // The offset is expressed in the current axes: after Scale(2, 2, 2) on an identity, moving by
  // (1, 0, 0) adds 2 to m[12]. Row 3 is included, so matrices with a projective last row also
  // compose correctly.
  for (int row = 0; row < 4; ++row)
    m[12 + row] += v.x * m[row] + v.y * m[4 + row] + v.z * m[8 + row];
}

Point Matrix::GetTranslation() const {
  return Point(static_cast<float>(m[12]), static_cast<float>(m[13]), static_cast<float>(m[14]));
}

Point Matrix::GetScale() const {
  float lengths[3];
  for (int col = 0; col < 3; ++col) {
    const double* c = m + col * 4;
    // The squared length is rounded to float before the root, which affects the last digits. Signs
    // are lost: a column scaled by -2 reports 2.
    const float squared = static_cast<float>(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    lengths[col] = static_cast<float>(std::sqrt(static_cast<double>(squared)));
  }
  return Point(lengths[0], lengths[1], lengths[2]);
}

double Matrix::Determinant() const { return Minors(m).Determinant(); }

bool Matrix::Invert() {
  const double* a = m;
  const Minors minors(a);
  const double det = minors.Determinant();
  // The limit is absolute, so small scales count as singular: a uniform scale of 0.001 has
  // determinant 1e-9 and is inverted, while 0.0001 gives 1e-12 and is refused.
  if (std::fabs(det) < SingularLimit)
    return false;
  const double* s = minors.s;
  const double* c = minors.c;
  const double inv = 1.0 / det;
  // a points at m itself, so every cofactor must be finished in b before the copy back.
  double b[16];
  b[0] = (a[5] * c[5] - a[6] * c[4] + a[7] * c[3]) * inv;
  b[1] = (-a[1] * c[5] + a[2] * c[4] - a[3] * c[3]) * inv;
  b[2] = (a[13] * s[5] - a[14] * s[4] + a[15] * s[3]) * inv;
  b[3] = (-a[9] * s[5] + a[10] * s[4] - a[11] * s[3]) * inv;
  b[4] = (-a[4] * c[5] + a[6] * c[2] - a[7] * c[1]) * inv;
  b[5] = (a[0] * c[5] - a[2] * c[2] + a[3] * c[1]) * inv;
  b[6] = (-a[12] * s[5] + a[14] * s[2] - a[15] * s[1]) * inv;
  b[7] = (a[8] * s[5] - a[10] * s[2] + a[11] * s[1]) * inv;
  b[8] = (a[4] * c[4] - a[5] * c[2] + a[7] * c[0]) * inv;
  b[9] = (-a[0] * c[4] + a[1] * c[2] - a[3] * c[0]) * inv;
  b[10] = (a[12] * s[4] - a[13] * s[2] + a[15] * s[0]) * inv;
  b[11] = (-a[8] * s[4] + a[9] * s[2] - a[11] * s[0]) * inv;
  b[12] = (-a[4] * c[3] + a[5] * c[1] - a[6] * c[0]) * inv;
  b[13] = (a[0] * c[3] - a[1] * c[1] + a[2] * c[0]) * inv;
  b[14] = (-a[12] * s[3] + a[13] * s[1] - a[14] * s[0]) * inv;
  b[15] = (a[8] * s[3] - a[9] * s[1] + a[10] * s[0]) * inv;
  std::memcpy(m, b, sizeof(m));
  return true;
}

void Matrix::SetRotationFromAxes(const Vector& a, const Vector& b) {
  SetIdentity();
  Vector ua = a, ub = b;
  ua.Normalize();
  ub.Normalize();
  Vector uc = ua.Cross(ub);
  // The cross product of two unit vectors is as long as the sine of their angle, 0.5 at 30
  // degrees, hence this extra normalisation.
  uc.Normalize();
  // As rows, perpendicular a and b are turned onto the Y and Z axes; a = Y with b = Z gives the
  // identity.
  const Vector rows[3] = {uc, ua, ub};
  for (int row = 0; row < 3; ++row) {
    m[row] = rows[row].x;
    m[4 + row] = rows[row].y;
    m[8 + row] = rows[row].z;
  }
}

Point Matrix::GetRotationAngles() const {
  // The angles fit Rz·Ry·Rx, that is RotateZ, RotateY, RotateX called in that order on an
  // identity. s is then |cos y|, which keeps y within -90 to 90.
  const double s = std::sqrt(m[0] * m[0] + m[1] * m[1]);
  double x, z;
  if (s > AngleExtractionLimit) {
    x = std::atan2(m[6], m[10]);
    z = std::atan2(m[1], m[0]);
  } else {
    // With y near ±90 degrees, x and z turn about the same axis and only their combination can be
    // found, so z is set to 0 and x carries the whole turn.
    x = std::atan2(-m[9], m[5]);
    z = 0.0;
  }
  const double y = std::atan2(-m[2], s);
  return Point(static_cast<float>(Degrees(x)), static_cast<float>(Degrees(y)),
               static_cast<float>(Degrees(z)));
}

} // namespace Tovo::Math
