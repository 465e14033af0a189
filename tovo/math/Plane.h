#pragma once
// Plane with a single-precision unit normal; computes in double.
#include "tovo/math/PlaneCoefficients.h"
#include "tovo/math/Point4.h"

namespace Tovo::Math {

/// Plane a·x + b·y + c·z + d = 0 with normal = (a, b, c) normalised, in floats. Default all zero.
struct Plane : PlaneCoefficients {
  Point normal;

  /// Plane through P, Q, R: (a, b, c) = (R − P) × (Q − P) (not normalised), d = −(a, b, c)·P.
  void SetFromPoints(const Point& p, const Point& q, const Point& r);
  /// (a, b, c) = normal unchanged, d = −(point·normal); the stored normal is normalised.
  void SetFromPointAndNormal(const Point& point, const Vector& normalVector);
  /// Stores the coefficients and the normalised (a, b, c).
  void SetCoefficients(double pa, double pb, double pc, double pd);

  /// a·x + b·y + c·z + d.
  double Evaluate(const Point& p) const { return PlaneCoefficients::Evaluate(VectorD(p)); }
  /// Evaluate(p) / |(a, b, c)|.
  double SignedDistance(const Point& p) const {
    return PlaneCoefficients::SignedDistance(VectorD(p));
  }
  /// |SignedDistance(p)|.
  double Distance(const Point& p) const { return PlaneCoefficients::Distance(VectorD(p)); }
  /// Signed distance ≥ −tolerance (callers pass DBL_EPSILON).
  bool IsInFront(const Point& p, double tolerance) const {
    return PlaneCoefficients::IsInFront(VectorD(p), tolerance);
  }
  /// 0 behind, 1 on the plane, 2 in front, within tolerance.
  int Classify(const Point& p, double tolerance) const {
    return PlaneCoefficients::Classify(VectorD(p), tolerance);
  }
  /// Where the line through p1 and p2 meets the plane (±100000 as parameter when parallel).
  Point IntersectLine(const Point& p1, const Point& p2) const {
    return Point::FromVectorD(PlaneCoefficients::IntersectLine(VectorD(p1), VectorD(p2)));
  }
  /// Foot of the perpendicular from p: IntersectLine(p, p + normal).
  Point ProjectPoint(const Point& p) const { return IntersectLine(p, p + Vector(normal)); }

  /// Homogeneous form of IntersectLine with w = 1; the parameter is divided only when the
  /// denominator is not exactly 0 (otherwise the numerator itself is the parameter).
  Point4 IntersectLine(const Point4& p1, const Point4& p2) const;
  /// IntersectLine(p, p + normal) in homogeneous form.
  Point4 ProjectPoint(const Point4& p) const { return IntersectLine(p, p.Add(Vector(normal))); }
  /// |p − ProjectPoint(p)|, positive when Evaluate(p) > −DBL_EPSILON, else negative.
  double SignedDistance(const Point4& p) const;
  /// SignedDistance(p) ≥ −tolerance.
  bool IsInFront(const Point4& p, double tolerance) const { return SignedDistance(p) >= -tolerance; }
};

} // namespace Tovo::Math
