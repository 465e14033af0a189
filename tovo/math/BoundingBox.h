#pragma once
// Axis-aligned box; its lists carry the bounding-box hierarchy of meshes.
#include "tovo/math/PlaneFrontTest.h"
#include "tovo/math/Point.h"

#include <cstdint>
#include <vector>

namespace Tovo::Math {

/// Axis-aligned box with the child boxes, vertex indices and face indices of a hierarchy node.
/// Copies copy tag, corners and all three lists.
struct BoundingBox {
  int tag = 0;
  Point min;
  Point max;
  std::vector<BoundingBox> children;
  std::vector<std::int32_t> vertices;
  std::vector<std::int32_t> faces;

  /// Zero box, empty lists.
  BoundingBox() = default;
  /// Box from its corners and tag, empty lists.
  BoundingBox(const Point& minCorner, const Point& maxCorner, int boxTag = 0)
      : tag(boxTag), min(minCorner), max(maxCorner) {}

  /// min = max = p; tag and lists unchanged.
  void Reset(const Point& p) { min = max = p; }
  /// Grows the box to hold p.
  void IncludePoint(const Point& p) {
    if (p.x < min.x)
      min.x = p.x;
    if (p.y < min.y)
      min.y = p.y;
    if (p.z < min.z)
      min.z = p.z;
    if (p.x > max.x)
      max.x = p.x;
    if (p.y > max.y)
      max.y = p.y;
    if (p.z > max.z)
      max.z = p.z;
  }
  /// Grows the box to hold other.
  void IncludeBox(const BoundingBox& other) {
    IncludePoint(other.min);
    IncludePoint(other.max);
  }
  /// min −= (margin, margin, margin), max += the same.
  void Expand(float margin) {
    min -= Vector(margin, margin, margin);
    max += Vector(margin, margin, margin);
  }
  /// Multiplies min and max by f.
  void Scale(float f) {
    min = Point(min.x * f, min.y * f, min.z * f);
    max = Point(max.x * f, max.y * f, max.z * f);
  }
  /// (min + max) × 0.5.
  Point GetCenter() const {
    return Point((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
  }
  /// The eight corners: face z = min in (x, y) order (min, min), (max, min), (max, max),
  /// (min, max), then face z = max in the same order.
  void GetCorners(Point corners[8]) const;
  /// min − FLT_EPSILON ≤ p ≤ max + FLT_EPSILON in each component.
  bool Contains(const Point& p) const {
    return p.x >= min.x - FLT_EPSILON && p.x <= max.x + FLT_EPSILON &&
           p.y >= min.y - FLT_EPSILON && p.y <= max.y + FLT_EPSILON &&
           p.z >= min.z - FLT_EPSILON && p.z <= max.z + FLT_EPSILON;
  }
  /// False when all three vertices lie beyond the same face of the box (strictly).
  bool MayIntersectTriangle(const Point& p0, const Point& p1, const Point& p2) const {
    if ((p0.x < min.x && p1.x < min.x && p2.x < min.x) ||
        (p0.x > max.x && p1.x > max.x && p2.x > max.x))
      return false;
    if ((p0.y < min.y && p1.y < min.y && p2.y < min.y) ||
        (p0.y > max.y && p1.y > max.y && p2.y > max.y))
      return false;
    if ((p0.z < min.z && p1.z < min.z && p2.z < min.z) ||
        (p0.z > max.z && p1.z > max.z && p2.z > max.z))
      return false;
    return true;
  }
  /// Face-plane separation test of this box under thisMatrix against other under
  /// otherMatrix; false only when one box's face planes separate the other box's corners
  /// (other separating directions are not tested, so some separated boxes give true).
  bool Intersects(const Matrix& thisMatrix, const BoundingBox& other,
                  const Matrix& otherMatrix) const;

  /// A box placed by a matrix: its transformed corners and face planes, made once for a box
  /// that is tested against many others.
  struct Placement {
    /// The corners in GetCorners order, each transformed by the matrix.
    Point corners[8];
    /// The face planes as three pairs of opposite faces.
    PlaneFrontTest faces[3][2];

    /// Intersects of the two boxes under their matrices.
    bool Intersects(const Placement& other) const;
  };
  /// This box placed by matrix.
  Placement Place(const Matrix& matrix) const;
};

} // namespace Tovo::Math
