#pragma once
#include <utility>

namespace Tovo::Math {

/// Edge record of a mesh: two vertex indices, a data word and a flag.
struct MeshEdge
{
    /// All zero, flag false.
    MeshEdge() = default;
    /// Edge from first to second; data 0, flag false.
    MeshEdge(int first, int second)
        : firstVertex(first)
        , secondVertex(second)
    {
    }
    /// Edge of a vertex pair with a data word; flag false.
    MeshEdge(const std::pair<int, int>& vertices, int edgeData)
        : firstVertex(vertices.first)
        , secondVertex(vertices.second)
        , data(edgeData)
    {
    }

    int firstVertex = 0;
    int secondVertex = 0;
    int data = 0;
    bool flag = false;
};

} // namespace Tovo::Math
