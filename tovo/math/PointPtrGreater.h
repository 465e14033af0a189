#pragma once
// Sort order of pointers to points, greatest first.
#include "tovo/math/Point.h"

namespace Tovo::Math {

/// Orders pointers to Points by x, then y, then z, the greater first. The order is exact
/// (lexicographic) so that it is a strict weak order that std::sort may rely on; points equal
/// within FLT_EPSILON (Point::operator==) are found after sorting, by comparing neighbours.
struct PointPtrGreater {
  /// True when *a comes before *b.
  bool operator()(const Point* a, const Point* b) const {
    if (a->x != b->x)
      return a->x > b->x;
    if (a->y != b->y)
      return a->y > b->y;
    return a->z > b->z;
  }
};

} // namespace Tovo::Math
