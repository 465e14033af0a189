#pragma once
// Per-vertex connection lists of a working jaw mesh.

#include "tovo/geometry/VertexConnections.h"
#include "tovo/geometry/WorkFace.h"

#include <vector>

namespace Tovo::Contours {

/// Builders of the per-vertex lists that the contour engine walks, over the faces of a working
/// mesh. The caller sizes the lists to the vertex count and gives them one memory pool.
class WorkMeshConnections
{
public:
    /// Block size of the memory pools that serve the lists.
    static constexpr int PoolBlockSize = 10000000;

    /// Pairs (other vertex, face) of the edges of the faces with label 0; faces with another
    /// label get their split flag set and add nothing. One way: each edge under its smaller vertex
    /// as (larger vertex, face), once per face that has it. Both ways: each directed face edge
    /// (a, b) under a as (b, f) and under b as (a, f). False when a list cannot grow.
    static bool BuildVertexEdges(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::VertexConnections>& lists,
                                 bool bothWays);
};

} // namespace Tovo::Contours
