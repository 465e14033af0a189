#pragma once
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/math/BoundingBox.h"

namespace Tovo::Geometry {

/// Upper limit of the grid cells along one axis of a box-hierarchy split. Only the first
/// split of a mesh more than 7 × 40 units long (280 mm, beyond any jaw or skull) reaches it
/// (deeper splits are held at 4 cells); it bounds the cells that faces reaching a stray
/// far-away vertex would fill, and with them the box pairs a collision walk visits (which grow
/// with the square of the cells).
constexpr int MaxBoundBoxGridCells = 8;

/// Number of grid cells along an axis of the given size: 1 + size / cellSize truncated, at
/// least minCells and at most maxCells (minCells when the quotient is not finite).
int BoundBoxGridCellCount(float size, float cellSize, int minCells = 4, int maxCells = MaxBoundBoxGridCells);

/// One split step of a mesh's box hierarchy: divides the grid from gridMin of gridSize into
/// cells of about cellSize, appends a child box to box for each cell that gets a vertex or a
/// face, and hands down box's lists: a vertex moves to the first cell (x index outermost,
/// then y, then z) that contains it; a face whose corners all lie in a cell moves to it, and
/// one that only reaches into a cell is added to it and stays with box. Children are tagged
/// firstTag, firstTag + 1, ... in cell order; returns the tag after the last child. The
/// cells along an axis are counted by BoundBoxGridCellCount with minCells and maxCells.
int SplitBoundBoxIntoGrid(Math::BoundingBox& box, const Math::Point& gridMin,
                          const Math::Vector& gridSize, float cellSize, int firstTag,
                          const Vertex* vertices, const Face* faces, int minCells = 4,
                          int maxCells = MaxBoundBoxGridCells);

} // namespace Tovo::Geometry
