// Separating a clipped tooth from the jaw: the face adjacency is cut along the edges the clipping
// left, and the second biggest piece of the jaw becomes the tooth.
#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshConnections.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/MemoryPool.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Tovo::Contours {

namespace {

// A piece counts as the tooth or the jaw only with more faces than this.
constexpr int MinimumPieceFaces = 100;

// Removes every pair of the smaller vertex's list that leads to the larger one.
void RemoveEdge(std::vector<Geometry::VertexConnections>& lists, int a, int b)
{
    // The smaller index picks the list, so testing the larger one against the size covers both.
    if (a < 0 || b < 0 || static_cast<size_t>(std::max(a, b)) >= lists.size())
        return;
    Geometry::VertexConnections& list = lists[static_cast<size_t>(std::min(a, b))];
    const int larger = std::max(a, b);
    // The list holds pairs of a larger vertex and a face. After a removal i stays, because the
    // next pair has moved into its place: cutting edge 7-3 in list 3 with (7,12), (7,15), (9,12)
    // leaves (9,12).
    for (int i = 0; i + 1 < list.GetCount();) {
        if (list[i] == larger)
            list.RemoveAt(i, 2);
        else
            i += 2;
    }
}

} // namespace

// Builds the edge lists, takes the cut edges out, numbers the connected pieces and relabels the
// faces by piece size. Each return of false comes before the relabelling, so labels and side codes
// are then as the list building left them.
bool ToothContour::FindClipedTeeth(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                   int toothCode)
{
    if (m_ClipStates.empty()) {
        Utils::WriteLog("FaileedContoursClipPlane");
        return false;
    }
    for (Geometry::WorkFace& face : faces)
        face.split = false;
    // Declared before the lists that draw on it, so that it is destroyed after them on an early
    // return.
    Utils::MemoryPool pool(WorkMeshConnections::PoolBlockSize);
    std::vector<Geometry::VertexConnections> lists;
    std::vector<int> component;
    bool built = false;
    try {
        lists.resize(vertices.size());
        for (Geometry::VertexConnections& list : lists)
            list.SetPool(&pool);
        // -1 means that no piece has reached the face.
        component.assign(faces.size(), -1);
        built = WorkMeshConnections::BuildVertexEdges(faces, lists, false);
    } catch (const std::bad_alloc&) {
        built = false;
    }
    if (!built) {
        for (Geometry::WorkFace& face : faces)
            face.split = false;
        Utils::WriteLog("ToothContour::FindClipedTeeth Failed 1");
        return false;
    }
    for (const ToothContourClipState& state : m_ClipStates) {
        for (const Math::MeshEdge& edge : state.GetCutEdges())
            RemoveEdge(lists, edge.firstVertex, edge.secondVertex);
    }

    // Pieces of the jaw's faces (label 0) joined across the edges left, walked without recursion.
    std::vector<int> sizes;
    std::vector<int> stack;
    for (size_t seed = 0; seed < faces.size(); ++seed) {
        if (faces[seed].split || component[seed] >= 0)
            continue;
        const int number = static_cast<int>(sizes.size());
        int count = 0;
        // A face is numbered when it is pushed, not when it is popped; otherwise two neighbours
        // could push it twice and the piece's count would be too high.
        component[seed] = number;
        stack.assign(1, static_cast<int>(seed));
        while (!stack.empty()) {
            const int f = stack.back();
            stack.pop_back();
            ++count;
            const int32_t* c = faces[static_cast<size_t>(f)].corners;
            for (int k = 0; k < 3; ++k) {
                // The lists are keyed by the smaller vertex, as in RemoveEdge: corners 8 and 3 are
                // looked up in list 3 for partner 8.
                const int a = std::min(c[k], c[(k + 1) % 3]);
                const int b = std::max(c[k], c[(k + 1) % 3]);
                const Geometry::VertexConnections& list = lists[static_cast<size_t>(a)];
                for (int i = 0; i + 1 < list.GetCount(); i += 2) {
                    const int other = list[i + 1];
                    if (list[i] == b && other != f && component[static_cast<size_t>(other)] < 0) {
                        component[static_cast<size_t>(other)] = number;
                        stack.push_back(other);
                    }
                }
            }
        }
        sizes.push_back(count);
    }
    for (Geometry::WorkFace& face : faces)
        face.split = false;
    // The lists go before the pool's memory is released, since they were given that pool to work
    // with.
    lists.clear();
    pool.FreeAll();

    // The strict comparison keeps the earlier piece on a tie. Sizes 5000, 300, 100 and 900 make
    // piece 0 the jaw and piece 3 the tooth; 100 faces are too few for either.
    int jaw = -1;
    for (size_t p = 0; p < sizes.size(); ++p) {
        if (sizes[p] > MinimumPieceFaces && (jaw < 0 || sizes[p] > sizes[static_cast<size_t>(jaw)]))
            jaw = static_cast<int>(p);
    }
    int tooth = -1;
    for (size_t p = 0; p < sizes.size(); ++p) {
        if (static_cast<int>(p) != jaw && sizes[p] > MinimumPieceFaces &&
            (tooth < 0 || sizes[p] > sizes[static_cast<size_t>(tooth)]))
            tooth = static_cast<int>(p);
    }
    // A cut that does not close leaves one big piece, which is taken as the jaw, and so ends here.
    if (tooth < 0) {
        Utils::WriteLog("ToothContour::FindClipedTeeth Failed 2");
        return false;
    }
    for (size_t f = 0; f < faces.size(); ++f) {
        const int piece = component[f];
        // The jaw's faces and those the walk never reached keep their label.
        if (piece < 0 || piece == jaw)
            continue;
        Geometry::WorkFace& face = faces[f];
        if (piece == tooth) {
            face.sideCode = toothCode;
            // The label holds eight bits of the code, while sideCode takes it as it is.
            face.label = static_cast<uint8_t>(toothCode);
        } else {
            // Every further piece lands here whatever its size, even one above the minimum.
            face.label = CutOffLabel;
        }
    }
    return true;
}

} // namespace Tovo::Contours
