#pragma once
#include <map>

namespace Tovo::Geometry {

/// Numbers the points where a plane cuts mesh edges, so that the triangles on both sides of
/// an edge get the same id for the same cut point.
class EdgeVertexMap
{
public:
    /// Starts handing out ids at firstId.
    explicit EdgeVertexMap(int firstId);

    /// The id stored for the edge (a, b); a new id (stored for both directions) when none is.
    int GetId(int a, int b);
    /// The id the next new edge will get.
    int GetNextId() const { return m_NextId; }

private:
    std::map<int, std::map<int, int>> m_Ids;
    int m_NextId;
};

} // namespace Tovo::Geometry
