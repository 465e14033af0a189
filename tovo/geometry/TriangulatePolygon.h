#pragma once
#include "tovo/geometry/Face.h"
#include "tovo/math/Vector.h"

#include <list>
#include <vector>

namespace Tovo::Geometry {

/// Fills the planar polygon that outline draws over points by ear clipping, relaxing the
/// corner-angle limit in stages. Each ear appends two faces, (g, l, t) then (g, t, l), and
/// leaves the outline. The normal is normalised in place first. False when an untriangulated
/// remainder is left in outline (the faces appended so far stay).
bool TriangulatePolygon(const std::vector<Math::Point>& points, std::list<int>& outline,
                        std::vector<Face>& faces, Math::Vector& normal);

} // namespace Tovo::Geometry
