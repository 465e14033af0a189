#pragma once
// The double-precision plane arithmetic that Plane and PlaneD share.
#include "tovo/math/VectorD.h"

#include <cfloat>
#include <cmath>

namespace Tovo::Math {

/// Plane a·x + b·y + c·z + d = 0; (a, b, c) is not normalised. Base of Plane and PlaneD.
struct PlaneCoefficients {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  double d = 0.0;

  /// Line parameter used when a line is parallel to the plane.
  static constexpr double ParallelLineParameter = 100000.0;

  /// (a, b, c).
  VectorD Coefficients() const { return VectorD(a, b, c); }
  /// a·x + b·y + c·z + d.
  double Evaluate(const VectorD& p) const { return a * p.x + b * p.y + c * p.z + d; }
  /// Evaluate(p) / |(a, b, c)|; NaN for the zero plane.
  double SignedDistance(const VectorD& p) const { return Evaluate(p) / Coefficients().Length(); }
  /// |SignedDistance(p)|.
  double Distance(const VectorD& p) const { return std::fabs(SignedDistance(p)); }
  /// True unless the signed distance is below −tolerance (so also true for the zero plane).
  bool IsInFront(const VectorD& p, double tolerance) const {
    return !(SignedDistance(p) < -tolerance);
  }
  /// 0 behind (signed distance < −tolerance), 2 in front (> tolerance), else 1.
  int Classify(const VectorD& p, double tolerance) const {
    const double distance = SignedDistance(p);
    if (distance < -tolerance)
      return 0;
    if (distance > tolerance)
      return 2;
    return 1;
  }
  /// p2 + (p1 − p2)·t where the line through p1 and p2 meets the plane; a line parallel to the
  /// plane (|n·(p1 − p2)| ≤ DBL_EPSILON) takes t = ±100000 by the sign of the numerator.
  VectorD IntersectLine(const VectorD& p1, const VectorD& p2) const {
    const VectorD n = Coefficients();
    const VectorD direction = p1 - p2;
    const double numerator = -(n.Dot(p2) + d);
    const double denominator = n.Dot(direction);
    double t;
    if (std::fabs(denominator) <= DBL_EPSILON)
      t = numerator > 0.0 ? ParallelLineParameter : -ParallelLineParameter;
    else
      t = numerator / denominator;
    return p2 + direction.Scale(t);
  }

protected:
  /// (a, b, c) = (r − p) × (q − p), d = −(a, b, c)·p.
  void SetFromPointsD(const VectorD& p, const VectorD& q, const VectorD& r) {
    const VectorD n = (r - p).Cross(q - p);
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.Dot(p);
  }
  /// (a, b, c) = normal, d = −(point·normal).
  void SetFromPointAndNormalD(const VectorD& point, const VectorD& normal) {
    a = normal.x;
    b = normal.y;
    c = normal.z;
    d = -point.Dot(normal);
  }
  /// The unit (a, b, c); zero for the zero plane.
  VectorD UnitNormal() const {
    VectorD n = Coefficients();
    n.Normalize();
    return n;
  }
};

} // namespace Tovo::Math
