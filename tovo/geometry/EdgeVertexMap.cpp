/*
 * Gives undirected edges consecutive ids: with firstId 10, GetId(3, 7) stores 10 both ways, so
 * GetId(7, 3) finds 10.
 */
#include "tovo/geometry/EdgeVertexMap.h"

namespace Tovo::Geometry {

EdgeVertexMap::EdgeVertexMap(int firstId)
    : m_NextId(firstId)
{
}

int EdgeVertexMap::GetId(int a, int b)
{
    auto& row = m_Ids[a];
    auto found = row.find(b);
    if (found != row.end())
        return found->second;
    const int id = m_NextId++;
    row[b] = id;
    m_Ids[b][a] = id;
    return id;
}

} // namespace Tovo::Geometry
