#include "tovo/math/BoundingBox.h"

#include "tovo/math/Plane.h"

#include <cfloat>

namespace Tovo::Math {

namespace {

// The six face planes of a transformed box, as three pairs of opposite faces.
struct FacePlanes {
  Plane pairs[3][2];

  explicit FacePlanes(const Point c[8]) {
    pairs[0][0].SetFromPoints(c[0], c[1], c[2]);
    pairs[0][1].SetFromPoints(c[4], c[5], c[6]);
    pairs[1][0].SetFromPoints(c[0], c[3], c[4]);
    pairs[1][1].SetFromPoints(c[1], c[2], c[5]);
    pairs[2][0].SetFromPoints(c[0], c[1], c[4]);
    pairs[2][1].SetFromPoints(c[3], c[2], c[7]);
  }

  // True when all eight corners lie on the same side of both planes of some pair, i.e. the
  // corners lie wholly outside the slab between them.
  bool Separates(const Point corners[8]) const {
    for (const auto& pair : pairs) {
      int inFront = 0, behind = 0;
      for (int k = 0; k < 8; ++k) {
        const bool first = pair[0].IsInFront(corners[k], DBL_EPSILON);
        const bool second = pair[1].IsInFront(corners[k], DBL_EPSILON);
        if (first != second)
          continue;
        if (first)
          ++inFront;
        else
          ++behind;
      }
      if (inFront == 8 || behind == 8)
        return true;
    }
    return false;
  }
};

void TransformedCorners(const BoundingBox& box, const Matrix& matrix, Point out[8]) {
  box.GetCorners(out);
  for (int k = 0; k < 8; ++k)
    out[k] = out[k].Transform(matrix);
}

} // namespace

void BoundingBox::GetCorners(Point corners[8]) const {
  corners[0] = Point(min.x, min.y, min.z);
  corners[1] = Point(max.x, min.y, min.z);
  corners[2] = Point(max.x, max.y, min.z);
  corners[3] = Point(min.x, max.y, min.z);
  corners[4] = Point(min.x, min.y, max.z);
  corners[5] = Point(max.x, min.y, max.z);
  corners[6] = Point(max.x, max.y, max.z);
  corners[7] = Point(min.x, max.y, max.z);
}

bool BoundingBox::Intersects(const Matrix& thisMatrix, const BoundingBox& other,
                             const Matrix& otherMatrix) const {
  Point thisCorners[8], otherCorners[8];
  TransformedCorners(*this, thisMatrix, thisCorners);
  TransformedCorners(other, otherMatrix, otherCorners);
  if (FacePlanes(thisCorners).Separates(otherCorners))
    return false;
  return !FacePlanes(otherCorners).Separates(thisCorners);
}

} // namespace Tovo::Math
