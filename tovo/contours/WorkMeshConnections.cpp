/*
 * Fills per-vertex lists from a face array in two passes: the first adds up a worst-case size per
 * vertex in the list counts and allocates once, the second resets the counts and appends the
 * entries. Corner indices address the lists unchecked, so the lists must cover the highest corner
 * of the faces. The split flag carries state between calls and has two meanings: set by the edge
 * builder it marks a skipped face, while the edge collapse reads it as alive.
 */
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
        // The count serves as a size request here. A face puts at most two pairs, so four ints, at
        // a corner; a vertex on 6 unlabelled faces reserves 24.
        for (int corner : face.corners)
            lists[static_cast<size_t>(corner)].SetCount(lists[static_cast<size_t>(corner)].GetCount() + 4);
    }
    bool allocated = true;
    for (Geometry::VertexConnections& list : lists) {
        // MemoryAlloc stands first in the condition so that later lists are still allocated and
        // reset after one has failed.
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
                // Face 7 with corners (2, 5, 9) leaves (5, 7) and (9, 7) in list 2.
                lists[static_cast<size_t>(a)].AddConnection(b, index);
                lists[static_cast<size_t>(b)].AddConnection(a, index);
            } else {
                // The same face leaves (5, 7) and (9, 7) in list 2, (9, 7) in list 5 and nothing
                // in list 9.
                lists[static_cast<size_t>(std::min(a, b))].AddConnection(std::max(a, b), index);
            }
        }
    }
    return true;
}

namespace {

// Sizes every list for perCorner entries per face at each corner, counts reset to 0.
bool Reserve(const std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::VertexConnections>& lists,
             int perCorner)
{
    for (Geometry::VertexConnections& list : lists)
        list.SetCount(0);
    for (const Geometry::WorkFace& face : faces) {
        for (int corner : face.corners)
            lists[static_cast<size_t>(corner)].SetCount(lists[static_cast<size_t>(corner)].GetCount() + perCorner);
    }
    bool allocated = true;
    for (Geometry::VertexConnections& list : lists) {
        allocated = list.MemoryAlloc() && allocated;
        list.SetCount(0);
    }
    return allocated;
}

// Linear search, which suits the short list of one vertex.
bool Holds(const Geometry::VertexConnections& list, int value)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list[i] == value)
            return true;
    }
    return false;
}

bool HasCorner(const Geometry::WorkFace& face, int vertex)
{
    return face.corners[0] == vertex || face.corners[1] == vertex || face.corners[2] == vertex;
}

// Takes dead faces and the live faces on edge (kept, removed) out of the list; the latter die.
void PruneCollapsedFaces(std::vector<Geometry::WorkFace>& faces, Geometry::VertexConnections& list, int kept,
                         int removed)
{
    for (int i = 0; i < list.GetCount();) {
        Geometry::WorkFace& face = faces[static_cast<size_t>(list[i])];
        // Once the first of the two lists is pruned, the faces on the edge are already dead, so
        // the second pass drops them by their flag alone.
        if (face.split && !(HasCorner(face, kept) && HasCorner(face, removed))) {
            ++i;
            continue;
        }
        face.split = false;
        // The next entry moves into position i, so i stays where it is.
        list.RemoveAt(i, 1);
    }
}

} // namespace

bool WorkMeshConnections::BuildVertexNeighbours(const std::vector<Geometry::WorkFace>& faces,
                                                std::vector<Geometry::VertexConnections>& lists)
{
    if (!Reserve(faces, lists, 2))
        return false;
    for (const Geometry::WorkFace& face : faces) {
        for (int k = 0; k < 3; ++k) {
            Geometry::VertexConnections& list = lists[static_cast<size_t>(face.corners[k])];
            // Neighbouring faces share a vertex, hence the search before adding. A closed fan of 6
            // faces reserves 12 entries and fills 6.
            for (int other : {face.corners[(k + 1) % 3], face.corners[(k + 2) % 3]}) {
                if (!Holds(list, other) && !list.AddConnection(other))
                    return false;
            }
        }
    }
    return true;
}

bool WorkMeshConnections::BuildVertexFaces(const std::vector<Geometry::WorkFace>& faces,
                                           std::vector<Geometry::VertexConnections>& lists)
{
    if (!Reserve(faces, lists, 2))
        return false;
    for (size_t f = 0; f < faces.size(); ++f) {
        for (int corner : faces[f].corners) {
            if (!lists[static_cast<size_t>(corner)].AddConnection(static_cast<int>(f)))
                return false;
        }
    }
    return true;
}

// Belongs after BuildVertexEdges; after a collapse, where a set flag means alive, it would drop
// the live faces.
void WorkMeshConnections::RemoveSkippedFaces(std::vector<Geometry::WorkFace>& faces)
{
    faces.erase(std::remove_if(faces.begin(), faces.end(), [](const Geometry::WorkFace& face) { return face.split; }),
                faces.end());
}

void WorkMeshConnections::RemoveLabelledFaces(std::vector<Geometry::WorkFace>& faces)
{
    faces.erase(
        std::remove_if(faces.begin(), faces.end(), [](const Geometry::WorkFace& face) { return face.label != 0; }),
        faces.end());
}

// The third corner of a dead face keeps that face in its list until a later collapse prunes it, so
// readers of the lists must check the split flag.
void WorkMeshConnections::CollapseEdgeConnections(std::vector<Geometry::WorkFace>& faces,
                                                  std::vector<Geometry::VertexConnections>& lists, int kept,
                                                  int removed)
{
    Geometry::VertexConnections& keptList = lists[static_cast<size_t>(kept)];
    Geometry::VertexConnections& removedList = lists[static_cast<size_t>(removed)];
    PruneCollapsedFaces(faces, keptList, kept, removed);
    PruneCollapsedFaces(faces, removedList, kept, removed);
    for (int i = 0; i < removedList.GetCount(); ++i) {
        Geometry::WorkFace& face = faces[static_cast<size_t>(removedList[i])];
        for (int& corner : face.corners) {
            if (corner == removed)
                corner = kept;
        }
        // Keeps a face from standing twice in the kept list.
        if (!Holds(keptList, removedList[i]))
            keptList.AddConnection(removedList[i]);
    }
    removedList.SetCount(0);
    for (int i = 0; i < keptList.GetCount(); ++i)
        faces[static_cast<size_t>(keptList[i])].sideCode = 1;
}

} // namespace Tovo::Contours
