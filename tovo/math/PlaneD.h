#pragma once
// Plane in double precision throughout.
#include "tovo/math/PlaneCoefficients.h"

namespace Tovo::Math {

/// Plane a·x + b·y + c·z + d = 0 with normal = (a, b, c) normalised. Default all zero.
struct PlaneD : PlaneCoefficients {
  VectorD normal;

  /// Plane through P, Q, R: (a, b, c) = (R − P) × (Q − P) (not normalised), d = −(a, b, c)·P.
  void SetFromPoints(const VectorD& p, const VectorD& q, const VectorD& r) {
    SetFromPointsD(p, q, r);
    normal = UnitNormal();
  }
  /// (a, b, c) = normal unchanged, d = −(point·normal); the stored normal is normalised.
  void SetFromPointAndNormal(const VectorD& point, const VectorD& normalVector) {
    SetFromPointAndNormalD(point, normalVector);
    normal = UnitNormal();
  }
  /// −tolerance ≤ signed distance ≤ tolerance.
  bool IsOnPlane(const VectorD& p, double tolerance) const {
    const double distance = SignedDistance(p);
    return distance >= -tolerance && distance <= tolerance;
  }
  /// Foot of the perpendicular from p: IntersectLine(p, p + normal).
  VectorD ProjectPoint(const VectorD& p) const { return IntersectLine(p, p + normal); }
};

} // namespace Tovo::Math
