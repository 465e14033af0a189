#pragma once
// Finding the vertices of a mesh that share a position.

#include "tovo/geometry/Vertex.h"

#include <cstdint>
#include <memory>

namespace Tovo::Geometry {

/// Maps every vertex to the vertex it is welded to: positions equal within FLT_EPSILON per
/// component (Math::Point::operator==) join the group of the lowest-numbered vertex found for
/// them, which maps to itself. Near-linear: vertices are bucketed by a grid of cells a little
/// wider than FLT_EPSILON through one radix sort of flat arrays, and only vertices of one cell,
/// or lying within FLT_EPSILON of a cell face, are compared. target gets count places; false
/// (target untouched) when the working arrays cannot be had.
bool WeldVertices(const Vertex* vertices, int count, std::unique_ptr<int32_t[]>& target);

} // namespace Tovo::Geometry
