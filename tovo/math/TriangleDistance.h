#pragma once
// The smallest distance between two triangles in space.

#include "tovo/math/VectorD.h"

#include <array>

namespace Tovo::Math {

/// A triangle given by its three corners.
using TriangleD = std::array<VectorD, 3>;

/// The smallest distance between a point of triangle a and a point of triangle b: 0 when they
/// cross or touch, else the least of the corner-to-triangle and edge-to-edge distances.
double TriangleDistance(const TriangleD& a, const TriangleD& b);

} // namespace Tovo::Math
