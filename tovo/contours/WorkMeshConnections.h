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
    /// Each vertex's neighbours through the faces (every face counts), each once. False when a
    /// list cannot grow.
    static bool BuildVertexNeighbours(const std::vector<Geometry::WorkFace>& faces,
                                      std::vector<Geometry::VertexConnections>& lists);
    /// Each vertex's faces, in face order. False when a list cannot grow.
    static bool BuildVertexFaces(const std::vector<Geometry::WorkFace>& faces,
                                 std::vector<Geometry::VertexConnections>& lists);
    /// Drops the faces whose split flag is set, keeping the order of the others.
    static void RemoveSkippedFaces(std::vector<Geometry::WorkFace>& faces);
    /// Drops the faces with a label (the teeth), keeping the order of the jaw's faces.
    static void RemoveLabelledFaces(std::vector<Geometry::WorkFace>& faces);
    /// The face lists after edge (kept, removed) collapsed into kept, with the split flag meaning
    /// alive: the faces on the edge die, removed's live faces take kept as corner and join kept's
    /// list, removed's list empties; kept's faces get side code 1 (touched).
    static void CollapseEdgeConnections(std::vector<Geometry::WorkFace>& faces,
                                        std::vector<Geometry::VertexConnections>& lists, int kept, int removed);
};

} // namespace Tovo::Contours
