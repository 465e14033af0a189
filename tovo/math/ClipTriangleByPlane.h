#pragma once
#include "tovo/math/Plane.h"
#include "tovo/math/Triangle.h"

#include <vector>

namespace Tovo::Geometry {
class EdgeVertexMap;
}

namespace Tovo::Math {

/// The part of the triangle in front of the plane: the triangle itself, nothing, or one or
/// two triangles whose new corners lie where the plane cuts the edges. A new corner's index
/// comes from edgeIds for the pair of the edge's corner indices, so triangles sharing an edge
/// share the cut point's index. A corner lying exactly on the plane gives nothing.
std::vector<Triangle> ClipTriangleByPlane(const Triangle& triangle, const Plane& plane,
                                          Geometry::EdgeVertexMap& edgeIds);

} // namespace Tovo::Math
