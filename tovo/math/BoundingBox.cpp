#include "tovo/math/BoundingBox.h"

namespace Tovo::Math {

namespace {

// True when all eight corners lie on the same side of both planes of the pair, i.e. wholly
// outside the slab between them. Stops at the first corner that shows otherwise.
bool SlabSeparates(const PlaneFrontTest pair[2], const Point corners[8]) {
  const bool side = pair[0].IsInFront(corners[0]);
  for (int k = 0; k < 8; ++k) {
    if ((k > 0 && pair[0].IsInFront(corners[k]) != side) || pair[1].IsInFront(corners[k]) != side)
      return false;
  }
  return true;
}

// True when some pair of face planes of the placed box separates the corners.
bool FacesSeparate(const BoundingBox::Placement& box, const Point corners[8]) {
  for (const auto& pair : box.faces) {
    if (SlabSeparates(pair, corners))
      return true;
  }
  return false;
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

BoundingBox::Placement BoundingBox::Place(const Matrix& matrix) const {
  Placement placed;
  Point* c = placed.corners;
  GetCorners(c);
  for (int k = 0; k < 8; ++k)
    c[k] = c[k].Transform(matrix);
  // The face planes through three corners each: z = min, z = max; x = min, x = max;
  // y = min, y = max (a flat box gives zero planes, which count every corner in front).
  const int planeCorners[3][2][3] = {{{0, 1, 2}, {4, 5, 6}},
                                     {{0, 3, 4}, {1, 2, 5}},
                                     {{0, 1, 4}, {3, 2, 7}}};
  for (int p = 0; p < 3; ++p) {
    for (int s = 0; s < 2; ++s) {
      const int* i = planeCorners[p][s];
      Plane plane;
      plane.SetFromPoints(c[i[0]], c[i[1]], c[i[2]]);
      placed.faces[p][s] = PlaneFrontTest(plane);
    }
  }
  return placed;
}

bool BoundingBox::Placement::Intersects(const Placement& other) const {
  return !FacesSeparate(*this, other.corners) && !FacesSeparate(other, corners);
}

bool BoundingBox::Intersects(const Matrix& thisMatrix, const BoundingBox& other,
                             const Matrix& otherMatrix) const {
  return Place(thisMatrix).Intersects(other.Place(otherMatrix));
}

} // namespace Tovo::Math
