#pragma once
// Infinite line in double precision.
#include "tovo/math/VectorD.h"

namespace Tovo::Geometry {
struct Vertex;
}

namespace Tovo::Math {

/// Line point + t·direction; the direction is not normalised. Default: both zero.
struct LineD {
  VectorD point;
  VectorD direction;

  /// Zero point and direction.
  LineD() = default;
  /// Line from a point and a direction.
  LineD(const VectorD& p, const VectorD& dir) : point(p), direction(dir) {}
  /// Line from a mesh vertex: its position is the point, its normal the direction.
  explicit LineD(const Tovo::Geometry::Vertex& axis);

  /// Line through start with direction end − start.
  void SetThroughPoints(const Point& end, const Point& start) {
    SetThroughPointsD(VectorD(end), VectorD(start));
  }
  /// Line through start with direction end − start.
  void SetThroughPointsD(const VectorD& end, const VectorD& start) {
    point = start;
    direction = end - start;
  }
  /// |direction × (p − point)|² / |direction|².
  double SquaredDistance(const VectorD& p) const {
    return direction.Cross(p - point).SquaredLength() / direction.SquaredLength();
  }
  /// |direction × (p − point)| / |direction|.
  double Distance(const VectorD& p) const {
    return direction.Cross(p - point).Length() / direction.Length();
  }
  /// Foot of p on the line.
  Point ProjectPoint(const Point& p) const;
  /// Closest points of this line and other and their parameters; false (outputs untouched)
  /// when the lines are parallel (|A·C − B²| ≤ FLT_EPSILON).
  bool ClosestPointsWithParameters(const LineD& other, VectorD& out1, VectorD& out2, double& t1,
                                   double& t2) const;
  /// ClosestPointsWithParameters without the parameters.
  bool ClosestPoints(const LineD& other, VectorD& out1, VectorD& out2) const;
  /// 0 when parallel, 1 when the closest points are at least limit apart, else 2 with out the
  /// midpoint of the closest points; out is zero unless 2 is returned.
  int NearestApproach(const LineD& other, VectorD& out, double& t1, double& t2,
                      double limit) const;
};

} // namespace Tovo::Math
