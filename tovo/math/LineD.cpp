/*
 * Projects points onto lines and finds where two lines pass closest; ClosestPointsWithParameters
 * does the solving for both other two-line queries. Parameters count multiples of the unnormalised
 * direction, not distances.
 */
#include "tovo/math/LineD.h"

#include "tovo/geometry/Vertex.h"

#include <cfloat>

namespace Tovo::Math {

LineD::LineD(const Tovo::Geometry::Vertex& axis)
    : point(axis.position), direction(axis.normal) {}

Point LineD::ProjectPoint(const Point& p) const {
  // Dividing by the squared length allows any non-zero direction: direction (2,0,0) and offset
  // (4,1,0) give t = 8/4 = 2, a foot 4 along x.
  const double t = (VectorD(p) - point).Dot(direction) / direction.Dot(direction);
  return Point::FromVectorD(point + direction.Scale(t));
}

bool LineD::ClosestPointsWithParameters(const LineD& other, VectorD& out1, VectorD& out2,
                                        double& t1, double& t2) const {
  const VectorD& r = direction;
  const VectorD& s = other.direction;
  const VectorD w = point - other.point;
  const double a = r.Dot(r), b = r.Dot(s), c = s.Dot(s), d = r.Dot(w), e = s.Dot(w);
  const double den = a * c - b * b;
  // den equals |r|²·|s|²·sin² of the angle between the lines, so the cutoff depends on the
  // direction lengths too.
  if (den >= -FLT_EPSILON && den <= FLT_EPSILON)
    return false;
  t1 = (e * b - d * c) / den;
  t2 = (e * a - d * b) / den;
  out1 = point + r.Scale(t1);
  out2 = other.point + s.Scale(t2);
  return true;
}

bool LineD::ClosestPoints(const LineD& other, VectorD& out1, VectorD& out2) const {
  double t1, t2;
  return ClosestPointsWithParameters(other, out1, out2, t1, t2);
}

int LineD::NearestApproach(const LineD& other, VectorD& out, double& t1, double& t2,
                           double limit) const {
  out = VectorD();
  VectorD p1, p2;
  if (!ClosestPointsWithParameters(other, p1, p2, t1, t2))
    return 0;
  // From here on t1 and t2 are set, even when the result is 1.
  if (!p1.IsNear(p2, limit))
    return 1;
  out = (p1 + p2).Scale(0.5);
  return 2;
}

} // namespace Tovo::Math
