#pragma once
// Hit tests of the arches' polylines in the 3D view.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Arches {

/// A cursor this near (normalised view units) to a projected arch point or segment hits it.
constexpr float ArchHitDistance = 0.01f;

/// Whether (x, y) lies within ArchHitDistance of a segment of the polyline taken through matrix
/// (depth dropped) and between the segment's two ends.
bool IsOnProjectedPolyline(const std::vector<Math::Point>& points, const Math::Matrix& matrix, float x, float y);
/// The first of points whose place through matrix (depth dropped) lies within ArchHitDistance of
/// (x, y); -1 for none.
int FindProjectedPoint(const std::vector<Math::Point>& points, const Math::Matrix& matrix, float x, float y);

} // namespace Tovo::Arches
