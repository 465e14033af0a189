// Cleaning the gum surface after the teeth were clipped out: loose islands dropped, short and
// needle edges collapsed, the hole fillings smoothed.
#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshConnections.h"
#include "tovo/utils/MemoryPool.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace Tovo::Contours {

namespace {

using Geometry::WorkFace;
using Math::VectorD;

using Lists = std::vector<Geometry::VertexConnections>;

// Lists for every vertex, served by one pool.
bool MakeLists(Lists& lists, Utils::MemoryPool& pool, size_t count)
{
    try {
        lists.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each list only takes a pointer to the shared pool, so the pool has to outlive the lists; the
    // callers declare it first, since locals are destroyed in reverse order.
    for (Geometry::VertexConnections& list : lists)
        list.SetPool(&pool);
    return true;
}

bool IsSmooth(const WorkFace& face)
{
    return (face.flags & Geometry::Face::SmoothFlag) != 0;
}

// Value of a plane through p, q and r at x, classed as -1, 0 or 1.
int SideClass(const Math::PlaneD& plane, const VectorD& x)
{
    const double value = plane.Evaluate(x);
    return value < 0.0 ? -1 : (value > 0.0 ? 1 : 0);
}

// The plane that a face's edge (r, h) sweeps along direction d, turned to stand across the face:
// moving the collapsing vertex across it folds the face over.
Math::PlaneD FoldPlane(const VectorD& r, const VectorD& h, const VectorD& d)
{
    // The first plane holds the edge and d, the second holds the edge and the first one's normal.
    // With r at (0, 0, 0), h at (1, 0, 0) and d = (0, 1, 0) the first is the plane z = 0 and the
    // second y = 0, so the value at a point changes sign when the point passes the edge along d.
    Math::PlaneD along;
    along.SetFromPoints(r, h, r + d);
    Math::PlaneD across;
    across.SetFromPoints(r, h, r + along.normal);
    return across;
}

// Whether moving vertex v to target folds one of its live faces that does not hold other.
bool FoldsAFace(const std::vector<WorkFace>& faces, const std::vector<Geometry::WorkVertex>& vertices,
                const Geometry::VertexConnections& list, int v, int other, const VectorD& target, bool signOnly)
{
    const VectorD& p = vertices[static_cast<size_t>(v)].position;
    VectorD d = vertices[static_cast<size_t>(other)].position - p;
    d.Normalize();
    for (int i = 0; i < list.GetCount(); ++i) {
        const WorkFace& face = faces[static_cast<size_t>(list[i])];
        // Live means a set split flag here. Faces that hold other lie on the collapsing edge and
        // lose their area with it, so there is nothing left to fold.
        if (!face.split || face.corners[0] == other || face.corners[1] == other || face.corners[2] == other)
            continue;
        int k = 0;
        while (k < 3 && face.corners[k] != v)
            ++k;
        if (k == 3)
            continue;
        const int r = face.corners[(k + 1) % 3];
        const int h = face.corners[(k + 2) % 3];
        const Math::PlaneD plane = FoldPlane(vertices[static_cast<size_t>(r)].position,
                                             vertices[static_cast<size_t>(h)].position, d);
        // The comparisons with zero have no tolerance. With signOnly a value of 0 counts as
        // positive, so a vertex that moves from 0.2 to 0 passes; without it the classes 1 and 0
        // differ and the move counts as a fold.
        if (signOnly ? (plane.Evaluate(p) < 0.0) != (plane.Evaluate(target) < 0.0)
                     : SideClass(plane, p) != SideClass(plane, target))
            return true;
    }
    return false;
}

// The corners other than v of v's live faces.
std::vector<int> LiveNeighbours(const std::vector<WorkFace>& faces, const Geometry::VertexConnections& list, int v)
{
    std::vector<int> neighbours;
    for (int i = 0; i < list.GetCount(); ++i) {
        const WorkFace& face = faces[static_cast<size_t>(list[i])];
        if (!face.split)
            continue;
        for (int corner : face.corners) {
            if (corner != v)
                neighbours.push_back(corner);
        }
    }
    // Sorted and without repeats, because set_intersection in KeepsManifold needs sorted input and
    // its result is counted, so a vertex shared by two faces must appear once.
    std::sort(neighbours.begin(), neighbours.end());
    neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
    return neighbours;
}

// Whether collapsing edge (a, b) keeps the surface manifold: the vertices next to both a and b
// are only the far corners of the faces on the edge.
bool KeepsManifold(const std::vector<WorkFace>& faces, const Lists& lists, int a, int b)
{
    // An edge inside the surface has two faces on it, so two shared neighbours are expected. A
    // third vertex joined to both ends gives 3 against 2; the collapse would then fold separate
    // parts of the surface onto one edge, so it is refused.
    const std::vector<int> aside = LiveNeighbours(faces, lists[static_cast<size_t>(a)], a);
    const std::vector<int> bside = LiveNeighbours(faces, lists[static_cast<size_t>(b)], b);
    std::vector<int> common;
    std::set_intersection(aside.begin(), aside.end(), bside.begin(), bside.end(), std::back_inserter(common));
    int onEdge = 0;
    const Geometry::VertexConnections& list = lists[static_cast<size_t>(a)];
    for (int i = 0; i < list.GetCount(); ++i) {
        const WorkFace& face = faces[static_cast<size_t>(list[i])];
        if (face.split && (face.corners[0] == b || face.corners[1] == b || face.corners[2] == b))
            ++onEdge;
    }
    return static_cast<int>(common.size()) == onEdge;
}

// Tries the edges of a face that are candidates, shortest first (ties to the lower edge);
// true at the first collapse made.
bool CollapseShortest(std::vector<WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices, Lists& lists,
                      int face, bool onlyShort, float limit)
{
    const WorkFace copy = faces[static_cast<size_t>(face)];
    std::vector<std::pair<double, int>> candidates;
    for (int e = 0; e < 3; ++e) {
        const double length = (vertices[static_cast<size_t>(copy.corners[e])].position -
                               vertices[static_cast<size_t>(copy.corners[(e + 1) % 3])].position)
                                  .Length();
        // The limit is strict and applies only with onlyShort. With a limit of 0.2 and edges of
        // 0.1, 0.3 and 0.15 the tries are edge 0, then edge 2, and edge 1 is left out; without
        // onlyShort edge 1 comes last.
        if (!onlyShort || length < limit)
            candidates.emplace_back(length, e);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& candidate : candidates) {
        const int e = candidate.second;
        if (ToothContour::CollapseEdge(faces, vertices, lists, copy.corners[e], copy.corners[(e + 1) % 3]))
            return true;
    }
    return false;
}

} // namespace

// Merges b into a at the middle of the edge. All the tests come before the first change, so on
// false the faces, lists and positions are as they were. The faces must carry the split flag as
// CollapseShortAndNeedleEdges sets it, and the lists must match the faces.
bool ToothContour::CollapseEdge(std::vector<WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                Lists& lists, int a, int b)
{
    const VectorD middle =
        (vertices[static_cast<size_t>(a)].position + vertices[static_cast<size_t>(b)].position).Scale(0.5);
    if (FoldsAFace(faces, vertices, lists[static_cast<size_t>(a)], a, b, middle, true) ||
        FoldsAFace(faces, vertices, lists[static_cast<size_t>(b)], b, a, middle, false) ||
        !KeepsManifold(faces, lists, a, b))
        return false;
    WorkMeshConnections::CollapseEdgeConnections(faces, lists, a, b);
    vertices[static_cast<size_t>(a)].position = middle;
    return true;
}

// Floods from face to face over shared edges and removes the islands that are too small; two
// islands that touch in a single vertex count as two. Here a set split flag means dropped, and
// flags set before the call are overwritten. When memory for the lists is short, no face is
// removed.
void ToothContour::KeepLargeComponents(std::vector<WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                       unsigned minimum)
{
    Utils::MemoryPool pool(WorkMeshConnections::PoolBlockSize);
    Lists lists;
    std::vector<int> component;
    try {
        component.assign(faces.size(), -1);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!MakeLists(lists, pool, vertices.size()) || !WorkMeshConnections::BuildVertexFaces(faces, lists))
        return;
    for (WorkFace& face : faces)
        face.sideCode = 0;
    std::vector<bool> kept;
    std::vector<int> stack;
    for (size_t seed = 0; seed < faces.size(); ++seed) {
        if (faces[seed].sideCode == 1)
            continue;
        const int number = static_cast<int>(kept.size());
        unsigned count = 0;
        // sideCode marks a face when it is pushed, not when it is popped, so a face reached over
        // two edges enters the stack and the count once.
        faces[seed].sideCode = 1;
        stack.assign(1, static_cast<int>(seed));
        while (!stack.empty()) {
            const int current = stack.back();
            stack.pop_back();
            component[static_cast<size_t>(current)] = number;
            ++count;
            const WorkFace& face = faces[static_cast<size_t>(current)];
            for (int k = 0; k < 3; ++k) {
                // A face found in the lists of both corners holds both of them and so shares this
                // edge.
                const Geometry::VertexConnections& first = lists[static_cast<size_t>(face.corners[k])];
                const Geometry::VertexConnections& second = lists[static_cast<size_t>(face.corners[(k + 1) % 3])];
                for (int i = 0; i < first.GetCount(); ++i) {
                    const int other = first[i];
                    if (faces[static_cast<size_t>(other)].sideCode == 1)
                        continue;
                    for (int j = 0; j < second.GetCount(); ++j) {
                        if (second[j] == other) {
                            faces[static_cast<size_t>(other)].sideCode = 1;
                            stack.push_back(other);
                            break;
                        }
                    }
                }
            }
        }
        // The limit is strict: with a minimum of 10 an island of 10 faces goes and one of 11
        // stays. One entry is pushed for each seed, which keeps the list in step with the number
        // taken from its size.
        kept.push_back(count > minimum);
    }
    for (size_t f = 0; f < faces.size(); ++f)
        faces[f].split = !kept[static_cast<size_t>(component[f])];
    WorkMeshConnections::RemoveSkippedFaces(faces);
}

// Each pass first collapses edges shorter than limit, then the edges of needle faces, working on
// the positions already moved. The helpers above rely on the turned split flag set here. Every
// face starts as alive, so faces to be left out must be gone from the list before the call.
void ToothContour::CollapseShortAndNeedleEdges(std::vector<WorkFace>& faces,
                                               std::vector<Geometry::WorkVertex>& vertices, float limit, int passes)
{
    Utils::MemoryPool pool(WorkMeshConnections::PoolBlockSize);
    Lists lists;
    if (!MakeLists(lists, pool, vertices.size()) || !WorkMeshConnections::BuildVertexFaces(faces, lists))
        return;
    // Here a set split flag means alive.
    for (WorkFace& face : faces) {
        face.label = 0;
        face.split = true;
    }
    // Faces around the corners of a face that is not smooth keep their edges.
    for (const WorkFace& face : faces) {
        if (IsSmooth(face))
            continue;
        for (int corner : face.corners) {
            const Geometry::VertexConnections& list = lists[static_cast<size_t>(corner)];
            for (int i = 0; i < list.GetCount(); ++i)
                faces[static_cast<size_t>(list[i])].label = 1;
        }
    }
    auto open = [&faces](size_t f) {
        const WorkFace& face = faces[f];
        return face.split && face.sideCode == 0 && face.label != 1 && IsSmooth(face);
    };
    // At least one pass runs, also for passes of 0 or less.
    for (int pass = 0; pass < std::max(passes, 1); ++pass) {
        for (WorkFace& face : faces)
            face.sideCode = 0;
        for (size_t f = 0; f < faces.size(); ++f) {
            if (open(f))
                CollapseShortest(faces, vertices, lists, static_cast<int>(f), true, limit);
        }
        for (size_t f = 0; f < faces.size(); ++f) {
            if (!open(f))
                continue;
            const WorkFace& face = faces[f];
            const VectorD& c1 = vertices[static_cast<size_t>(face.corners[1])].position;
            VectorD u = vertices[static_cast<size_t>(face.corners[0])].position - c1;
            VectorD w = vertices[static_cast<size_t>(face.corners[2])].position - c1;
            u.Normalize();
            w.Normalize();
            // The value is the cosine of the angle at corner 1, so the test catches angles up to
            // about 5 degrees and from about 175 on. Sides (1, 0, 0) and (1, 0.05, 0) give 0.9988
            // and are tried; (1, 0, 0) and (1, 0.1, 0) give 0.9950 and are left.
            if (std::fabs(u.Dot(w)) >= 0.99619)
                CollapseShortest(faces, vertices, lists, static_cast<int>(f), false, limit);
        }
    }
    // Turns the flag back, so that split again stands for removed. The early return above comes
    // before the first change of the flags and needs no such step.
    for (WorkFace& face : faces) {
        face.label = 0;
        face.split = !face.split;
    }
}

// Moves the vertices of the filling and of the rings around it toward the mean of their
// neighbours, less far the lower the weight held in link. Faces from firstNewFace on are the
// filling; if there are none, nothing moves. The vertices' link and flag are overwritten and keep
// their last values afterwards.
void ToothContour::SmoothFilledSurface(std::vector<WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                       unsigned firstNewFace, unsigned levels, float limitX, float limitY,
                                       float limitZ, int iterations)
{
    Utils::MemoryPool pool(WorkMeshConnections::PoolBlockSize);
    Lists lists;
    if (!MakeLists(lists, pool, vertices.size()) || !WorkMeshConnections::BuildVertexNeighbours(faces, lists))
        return;
    auto link = [&vertices](int v) -> int32_t& { return vertices[static_cast<size_t>(v)].link; };
    for (WorkFace& face : faces)
        face.label = 0;
    // Faces next to a face that is not smooth stay as they are.
    for (const WorkFace& face : faces) {
        if (!IsSmooth(face))
            for (int corner : face.corners)
                link(corner) = 1;
    }
    for (WorkFace& face : faces) {
        if (link(face.corners[0]) == 1 || link(face.corners[1]) == 1 || link(face.corners[2]) == 1)
            face.label = 1;
    }
    for (Geometry::WorkVertex& vertex : vertices) {
        vertex.link = 0;
        vertex.flag = 0;
    }
    // The filling's corners get weight 100, rings around them less and less.
    auto movable = [](const WorkFace& face) { return !face.split && face.label != 1 && IsSmooth(face); };
    for (size_t f = firstNewFace; f < faces.size(); ++f) {
        if (!faces[f].split && faces[f].label != 1)
            for (int corner : faces[f].corners)
                link(corner) = 100;
    }
    // The step is an integer division: 4 levels give a step of 25 and the weights 100, 75, 50 and
    // 25, while 3 levels give 33 and the weights 100, 67 and 34. A value of 0 counts as 1.
    const int count = static_cast<int>(std::max(levels, 1u));
    const int step = 100 / count;
    for (int r = 0; r + 1 < count; ++r) {
        const int level = 100 - r * step;
        for (size_t v = 0; v < vertices.size(); ++v) {
            if (vertices[v].link != level)
                continue;
            const Geometry::VertexConnections& list = lists[v];
            for (int i = 0; i < list.GetCount(); ++i) {
                // Only a weight of 0 is replaced, so a vertex keeps the weight of the nearest
                // ring.
                if (link(list[i]) == 0)
                    link(list[i]) = 100 - (r + 1) * step;
            }
        }
    }
    auto pin = [&]() {
        for (const WorkFace& face : faces) {
            if (face.label == 1 || !IsSmooth(face))
                for (int corner : face.corners)
                    link(corner) = 0;
        }
    };
    pin();
    for (int r = 0; r + 1 < count; ++r) {
        const int level = 100 - r * step;
        for (const WorkFace& face : faces) {
            if (!movable(face))
                continue;
            for (int k = 0; k < 3; ++k) {
                const int corner = face.corners[k];
                if (link(corner) != level || vertices[static_cast<size_t>(corner)].flag != 0)
                    continue;
                for (int other : {face.corners[(k + 1) % 3], face.corners[(k + 2) % 3]}) {
                    link(other) = level;
                    vertices[static_cast<size_t>(other)].flag = 1;
                }
                break;
            }
        }
    }
    for (int iteration = 0; iteration < iterations; ++iteration) {
        // The spread above can give a weight back to a corner that was pinned, so the pins are set
        // again before a vertex moves.
        pin();
        for (size_t v = 0; v < vertices.size(); ++v) {
            const Geometry::VertexConnections& list = lists[v];
            if (vertices[v].link <= 0 || list.GetCount() == 0)
                continue;
            const double share = vertices[v].link / 100.0;
            VectorD target;
            for (int i = 0; i < list.GetCount(); ++i)
                target += vertices[static_cast<size_t>(list[i])].position;
            target = target.Scale(1.0 / list.GetCount());
            // Positions change in place: a later vertex averages neighbours already moved in this
            // iteration, so the result depends on the vertex order.
            VectorD& p = vertices[v].position;
            // Each axis moves by at most share times its limit. With link 50, limitX 0.2, p.x 1.0
            // and a target of 1.3 the range is 0.9 to 1.1 and the vertex goes to 1.1. The limits
            // must not be negative, as std::clamp needs a low bound that is not above the high
            // one.
            p = VectorD(std::clamp(target.x, p.x - share * limitX, p.x + share * limitX),
                        std::clamp(target.y, p.y - share * limitY, p.y + share * limitY),
                        std::clamp(target.z, p.z - share * limitZ, p.z + share * limitZ));
        }
    }
    for (WorkFace& face : faces)
        face.label = 0;
}

} // namespace Tovo::Contours
