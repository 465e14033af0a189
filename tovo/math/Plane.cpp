/*
 * Each setter writes the double coefficients first and then derives the float unit normal from
 * them, so the two agree; the homogeneous queries project along that normal.
 */
#include "tovo/math/Plane.h"

#include <cfloat>

namespace Tovo::Math {

void Plane::SetFromPoints(const Point& p, const Point& q, const Point& r) {
  SetFromPointsD(VectorD(p), VectorD(q), VectorD(r));
  normal = Point::FromVectorD(UnitNormal());
}

void Plane::SetFromPointAndNormal(const Point& point, const Vector& normalVector) {
  SetFromPointAndNormalD(VectorD(point), VectorD(normalVector));
  normal = Point::FromVectorD(UnitNormal());
}

void Plane::SetCoefficients(double pa, double pb, double pc, double pd) {
  a = pa;
  b = pb;
  c = pc;
  d = pd;
  normal = Point::FromVectorD(UnitNormal());
}

Point4 Plane::IntersectLine(const Point4& p1, const Point4& p2) const {
  const VectorD from(p2.x, p2.y, p2.z);
  const VectorD direction = VectorD(p1.x, p1.y, p1.z) - from;
  const VectorD n = Coefficients();
  // The parameter t runs from 0 at p2 to 1 at p1: for the plane z = 2 with p1.z = 5 and p2.z = 1,
  // t = 1 / 4 and z = 1 + 4 · 0.25 = 2.
  double t = -(n.Dot(from) + d);
  const double denominator = n.Dot(direction);
  if (denominator != 0.0)
    t /= denominator;
  const VectorD result = from + direction.Scale(t);
  return Point4(static_cast<float>(result.x), static_cast<float>(result.y),
                static_cast<float>(result.z), 1.0f);
}

double Plane::SignedDistance(const Point4& p) const {
  const Point4 foot = ProjectPoint(p);
  const double length = VectorD(p.x - foot.x, p.y - foot.y, p.z - foot.z).Length();
  // The qualified call reaches the VectorD overload, which Plane::Evaluate hides; its value
  // decides only the sign.
  const double value = PlaneCoefficients::Evaluate(VectorD(p.x, p.y, p.z));
  return value > -DBL_EPSILON ? length : -length;
}

} // namespace Tovo::Math
