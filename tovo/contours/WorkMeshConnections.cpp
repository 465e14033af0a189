#include "tovo/contours/WorkMeshConnections.h"

#include <algorithm>

namespace Tovo::Contours {

bool WorkMeshConnections::BuildVertexEdges(std::vector<Geometry::WorkFace>& faces,
                                           std::vector<Geometry::VertexConnections>& lists, bool bothWays)
{
    for (Geometry::VertexConnections& list : lists)
        list.SetCount(0);
    for (Geometry::WorkFace& face : faces) {
        if (face.label != 0) {
            face.split = true;
            continue;
        }
        for (int corner : face.corners)
            lists[static_cast<size_t>(corner)].SetCount(lists[static_cast<size_t>(corner)].GetCount() + 4);
    }
    bool allocated = true;
    for (Geometry::VertexConnections& list : lists) {
        allocated = list.MemoryAlloc() && allocated;
        list.SetCount(0);
    }
    if (!allocated)
        return false;
    for (size_t f = 0; f < faces.size(); ++f) {
        const Geometry::WorkFace& face = faces[f];
        if (face.label != 0)
            continue;
        const int index = static_cast<int>(f);
        for (int k = 0; k < 3; ++k) {
            const int a = face.corners[k];
            const int b = face.corners[(k + 1) % 3];
            if (bothWays) {
                lists[static_cast<size_t>(a)].AddConnection(b, index);
                lists[static_cast<size_t>(b)].AddConnection(a, index);
            } else {
                lists[static_cast<size_t>(std::min(a, b))].AddConnection(std::max(a, b), index);
            }
        }
    }
    return true;
}

} // namespace Tovo::Contours
