// The wall that closes a clipped crown's open side toward a neighbouring tooth: an advancing front
// that grows from the contact chain of the crown's border toward the plane between the two teeth.
#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshGrowth.h"
#include "tovo/contours/WorkMeshMeasures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Tovo::Contours {

namespace {

using Geometry::WorkFace;
using Geometry::WorkVertex;
using Math::MeshEdge;
using Math::PlaneD;
using Math::VectorD;
using WorkMeshGrowth::AddVertex;

constexpr double WallTolerance = 2.220446049250313e-16;
// Share of the way to the separation plane that each row covers, cycle by cycle.
constexpr std::array<double, 13> RowFactors{0.2, 0.2, 0.2, 0.2, 0.3, 0.3, 0.3, 0.3, 0.3, 0.4, 0.4, 0.4, 0.5};
// Front corners no wider than 130 degrees are filled before a row.
const double CornerLimit = std::cos(2.2689280275926285);
// A corner gap up to this is closed by one triangle, up to GapStep by two.
constexpr double EarGap = 0.3;
// Also the longest stretch that a row leaves unfanned between two neighbouring row vertices.
constexpr double GapStep = 0.4;
// A front edge shorter than this takes no row vertex at its end.
constexpr double ShortEdge = 0.18;
// AdvanceFrontRow drops a front with fewer edges than this without building a row.
constexpr size_t MinimumFront = 5;
// A row that leaves fewer edges than this ends the growth.
constexpr size_t CompleteFront = 6;
// An area: a row vertex whose triangle on the front edge is smaller is stopped.
constexpr double SmallTriangle = 0.003;
// Room kept from the wall's bounding planes.
constexpr double ClearanceR = 0.02;
constexpr double ClearanceS = 0.08;
// Length of one step along a side before it is placed on the plane nearer the target.
constexpr double SideStep = 0.15;
// A step toward the target shorter than this leaves the point on it.
constexpr double OnTarget = 1e-6;
// A point farther than this from a plane is kept clear of it.
constexpr double KeepClearFrom = 0.5;
// Vertex link of a row vertex whose growth stopped.
constexpr int StoppedLink = 1;

double EdgeLength(const std::vector<WorkVertex>& vertices, const MeshEdge& edge)
{
    return (WorkMeshGrowth::Position(vertices, edge.secondVertex) - WorkMeshGrowth::Position(vertices, edge.firstVertex)).Length();
}

// Half the straight distance between the open ends of the front, against which StepAlongSide
// weighs a point's distance from plane s.
double HalfChord(const std::vector<WorkVertex>& vertices, const std::vector<MeshEdge>& front)
{
    if (front.empty())
        return 0.0;
    return 0.5 * (WorkMeshGrowth::Position(vertices, front.back().secondVertex) - WorkMeshGrowth::Position(vertices, front.front().firstVertex)).Length();
}

// The reflection of d in a plane of normal n (the component along n turned round).
VectorD Reflected(const VectorD& d, const VectorD& n)
{
    // Needs n of unit length: d = (1, 0, 2) with n = (0, 0, 1) gives (1, 0, -2).
    return d - n.Scale(2.0 * d.Dot(n));
}

VectorD Unitised(VectorD v)
{
    v.Normalize();
    return v;
}

} // namespace

// Side 0 closes the right contact chain and side 1 the left one. True also covers a side that
// needs no wall and a wall whose rows ran out before they met the plane. False comes from another
// side value, a missing separation plane or edge planes that could not be built; in that last case
// the faces already added stay.
bool ToothContour::FillToothSide(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                 std::vector<int>& faceList, const Math::VectorD& centre, int side)
{
    if (side != 0 && side != 1)
        return false;
    if (!NeedsSideWall(vertices, centre, side))
        return true;
    // A copy, since each cycle replaces the front and the contour's own contact chain must
    // survive.
    std::vector<MeshEdge> front = side == 0 ? m_RightContactEdges : m_LeftContactEdges;
    const std::optional<PlaneD>& separation = side == 0 ? m_RightPlane : m_LeftPlane;
    if (!separation)
        return false;
    const PlaneD q = *separation;
    // These references hold only while no vertex is added, so everything taken from them is worked
    // out before the loop.
    const VectorD& first = WorkMeshGrowth::Position(vertices, front.front().firstVertex);
    const VectorD& last = WorkMeshGrowth::Position(vertices, front.back().secondVertex);
    const VectorD middle = (first + last).Scale(0.5);
    const VectorD onSeparation = q.ProjectPoint(middle);
    VectorD mean;
    for (const MeshEdge& edge : front)
        mean += WorkMeshGrowth::Position(vertices, edge.firstVertex);
    // The edges' first vertices leave out the chain's far end; adding it gives one more point than
    // edges, hence the divisor below.
    mean += last;
    mean = mean.Scale(1.0 / static_cast<double>(front.size() + 1));
    // Plane r holds the chord between the chain's ends and runs from it to the separation plane.
    PlaneD r;
    r.SetFromPoints(first, last, onSeparation);
    // Plane s shares with r the line from the chord's middle to its foot on the separation plane,
    // and leans with the chain's mean. It divides the wall between the two ends.
    PlaneD s;
    s.SetFromPoints(middle, mean, onSeparation);

    std::vector<VectorD> directions;
    std::vector<PlaneD> edgePlanes;
    // The factors apply to the way still left, not to the whole. If each row moved by just its
    // factor, 0.8^4 * 0.7^5 * 0.6^3 * 0.5, or about 0.7 percent of the first distance, would
    // remain after the last one.
    for (double factor : RowFactors) {
        // The row before has replaced the front, so the directions and planes must be rebuilt to
        // match it edge by edge.
        if (!BuildEdgePlanes(faces, vertices, front, directions, edgePlanes, false))
            return false;
        // Corners go first: a row grown from both arms of a narrow corner would run into itself.
        CloseFrontCorners(faces, vertices, faceList, front, directions, edgePlanes, q, r, s, CornerLimit, factor);
        if (AdvanceFrontRow(faces, vertices, faceList, front, directions, edgePlanes, q, r, s, centre, factor))
            break;
    }
    return true;
}

// Looks for the first narrow corner, fills it and searches again from the start, because the new
// edges can form a corner with their neighbours. The entries at one index of front, directions and
// edgePlanes describe the same edge, so each repair changes all three alike. True is returned in
// both cases, whether no corner is left or the repair limit was reached.
bool ToothContour::CloseFrontCorners(std::vector<Geometry::WorkFace>& faces,
                                     std::vector<Geometry::WorkVertex>& vertices, std::vector<int>& faceList,
                                     std::vector<Math::MeshEdge>& front, std::vector<Math::VectorD>& directions,
                                     std::vector<Math::PlaneD>& edgePlanes, const Math::PlaneD& q,
                                     const Math::PlaneD& r, const Math::PlaneD& s, double angleLimit,
                                     double rowFactor)
{
    // data marks the edges made by repairs within this call.
    for (MeshEdge& edge : front)
        edge.data = 0;
    // A repair keeps the outer vertices a and c, so the ends of the front do not move and one
    // measurement serves all repairs.
    const double halfChord = HalfChord(vertices, front);
    // Every repair adds a face; a front that keeps offering corners is left after this many.
    const size_t maximumRepairs = 4 * front.size() + 16;
    for (size_t repair = 0; repair < maximumRepairs && front.size() > 1; ++repair) {
        size_t i = 0;
        for (; i + 1 < front.size(); ++i) {
            const VectorD& a = WorkMeshGrowth::Position(vertices, front[i].firstVertex);
            const VectorD& b = WorkMeshGrowth::Position(vertices, front[i].secondVertex);
            const VectorD& c = WorkMeshGrowth::Position(vertices, front[i + 1].secondVertex);
            VectorD toA = a - b;
            VectorD toC = c - b;
            // An edge without length has no direction, so its corner has no angle and is passed
            // over.
            if (!(toA.Length() > 0.0) || !(toC.Length() > 0.0))
                continue;
            toA.Normalize();
            toC.Normalize();
            // The cosine falls as the angle widens: the limit is about -0.64, so a straight front
            // at -1 is skipped and a right angle at 0 goes on.
            if (toA.Dot(toC) < angleLimit)
                continue;
            // The wall stands on edge a-b and holds the edge's plane normal. Growth runs against
            // the wall's normal, as StepAlongSide subtracts the direction, so a c in front of the
            // wall bends away from the open side and leaves nothing to fill.
            PlaneD wall;
            wall.SetFromPoints(a, b, a + edgePlanes[i].normal);
            if (!wall.IsInFront(c, WallTolerance))
                break;
        }
        if (i + 1 >= front.size())
            return true;

        const int a = front[i].firstVertex;
        const int b = front[i].secondVertex;
        const int c = front[i + 1].secondVertex;
        // Copies: the repairs below add vertices, which may move the list.
        const VectorD pa = WorkMeshGrowth::Position(vertices, a);
        const VectorD pb = WorkMeshGrowth::Position(vertices, b);
        const VectorD pc = WorkMeshGrowth::Position(vertices, c);
        const VectorD joinedNormal = edgePlanes[i].normal + edgePlanes[i + 1].normal;
        const VectorD joinedDirection = Unitised(directions[i] + directions[i + 1]);
        // If either edge comes from a repair in this call, new points stay on the line from a to
        // c. Stepping again would carry them more than one row ahead within a single cycle.
        const bool untouched = front[i].data == 0 && front[i + 1].data == 0;
        const double gap = (pc - pa).Length();
        const size_t erased = i + 1;
        // One face takes b out of the front, and edge a-c replaces the two edges.
        if (!(gap > EarGap)) {
            WorkMeshGrowth::AddListedFace(faces, vertices, faceList, a, b, c);
            front[i] = MeshEdge(a, c);
            front[i].data = 1;
            directions[i] = joinedDirection;
            edgePlanes[i].SetFromPointAndNormal(pa, joinedNormal);
            front.erase(front.begin() + static_cast<std::ptrdiff_t>(erased));
            directions.erase(directions.begin() + static_cast<std::ptrdiff_t>(erased));
            edgePlanes.erase(edgePlanes.begin() + static_cast<std::ptrdiff_t>(erased));
            continue;
        }
        // The row from a to c of new vertices, each with a face to b.
        std::vector<int> row{a};
        if (!(gap > GapStep)) {
            VectorD placed = (pa + pc).Scale(0.5);
            if (untouched) {
                // A copy, because StepAlongSide may turn the direction it is given.
                VectorD direction = joinedDirection;
                const VectorD stepped = StepAlongSide(q, r, s, halfChord, pb, direction, rowFactor);
                // A stepped point in front of the edge's wall would fold the faces back, so the
                // middle of a and c is kept instead.
                if (!IsInFrontOfEdgeWall(vertices, front[i], edgePlanes[i], stepped))
                    placed = stepped;
            }
            row.push_back(AddVertex(vertices, placed));
        } else {
            // m new points make m + 1 pieces, each shorter than GapStep: a gap of 1.0 gives m = 2
            // and three pieces of 0.33.
            const int m = static_cast<int>(gap / GapStep);
            const VectorD step = (pc - pa).Scale(1.0 / (m + 1));
            for (int k = 1; k <= m; ++k) {
                VectorD placed = pa + step.Scale(k);
                if (untouched) {
                    // Each point starts with a fresh copy, so a turn made for one does not carry
                    // over to the next.
                    VectorD direction = directions[i];
                    placed = StepAlongSide(q, r, s, halfChord, placed, direction, rowFactor);
                }
                row.push_back(AddVertex(vertices, placed));
            }
        }
        row.push_back(c);
        std::vector<MeshEdge> edges;
        std::vector<VectorD> newDirections;
        std::vector<PlaneD> newPlanes;
        for (size_t k = 0; k + 1 < row.size(); ++k) {
            // Row a, x, y, c yields the faces (a, b, x), (x, b, y) and (y, b, c), and the front
            // then runs a-x, x-y, y-c in its old sense.
            WorkMeshGrowth::AddListedFace(faces, vertices, faceList, row[k], b, row[k + 1]);
            PlaneD made;
            const WorkFace& face = faces.back();
            made.SetFromPoints(WorkMeshGrowth::Position(vertices, face.corners[0]), WorkMeshGrowth::Position(vertices, face.corners[1]),
                               WorkMeshGrowth::Position(vertices, face.corners[2]));
            const VectorD& v = WorkMeshGrowth::Position(vertices, row[k]);
            const VectorD& w = WorkMeshGrowth::Position(vertices, row[k + 1]);
            PlaneD edgePlane;
            // Blending the corner's old normals with the new face's lets the surface turn
            // gradually from the old edges to the new ones.
            edgePlane.SetFromPointAndNormal(v, joinedNormal + made.normal);
            PlaneD across;
            // Built like the wall in the corner test, so the direction is square to the edge and
            // has the sense that the later steps expect.
            across.SetFromPoints(v, w, v + edgePlane.normal);
            edges.emplace_back(row[k], row[k + 1]);
            edges.back().data = 1;
            newDirections.push_back(across.normal);
            newPlanes.push_back(edgePlane);
        }
        const auto at = static_cast<std::ptrdiff_t>(i);
        // Two entries go and one for each new edge comes in, at the same place in all three lists.
        front.erase(front.begin() + at, front.begin() + at + 2);
        front.insert(front.begin() + at, edges.begin(), edges.end());
        directions.erase(directions.begin() + at, directions.begin() + at + 2);
        directions.insert(directions.begin() + at, newDirections.begin(), newDirections.end());
        edgePlanes.erase(edgePlanes.begin() + at, edgePlanes.begin() + at + 2);
        edgePlanes.insert(edgePlanes.begin() + at, newPlanes.begin(), newPlanes.end());
    }
    return true;
}

// Lays one row of vertices beyond the front and joins it to the front with faces, one or two front
// edges at a time. True tells the caller to stop growing; a front that is too short is cleared and
// reported as false.
bool ToothContour::AdvanceFrontRow(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                   std::vector<int>& faceList, std::vector<Math::MeshEdge>& front,
                                   const std::vector<Math::VectorD>& directions,
                                   const std::vector<Math::PlaneD>& edgePlanes, const Math::PlaneD& q,
                                   const Math::PlaneD& r, const Math::PlaneD& s, const Math::VectorD& centre,
                                   double rowFactor)
{
    const size_t n = front.size();
    if (n < MinimumFront) {
        front.clear();
        return false;
    }
    const double halfChord = HalfChord(vertices, front);
    size_t stoppedCount = 0;
    // Collected apart, because the old front is read until the end of the pass.
    std::vector<MeshEdge> newFront;
    // The position is read and the new point worked out before AddVertex runs, so a growing vertex
    // list cannot spoil the reference.
    auto place = [&](int from, size_t direction) {
        return AddVertex(vertices,
                         PlaceSideVertex(q, r, s, halfChord, WorkMeshGrowth::Position(vertices, from), directions[direction], rowFactor));
    };
    // A stopped vertex stays in the list, but no face of this row uses it; the count decides at
    // the end whether growth goes on.
    auto stop = [&](int v, bool stops) {
        if (stops) {
            vertices[static_cast<size_t>(v)].link = StoppedLink;
            ++stoppedCount;
        }
    };
    auto stopped = [&](int v) { return vertices[static_cast<size_t>(v)].link == StoppedLink; };
    auto area = [&](int x, int y, int z) { return WorkMeshMeasures::TriangleArea(vertices, x, y, z); };
    auto below = [&](int v) { return IsBelowShiftedPlane(WorkMeshGrowth::Position(vertices, v), r, centre); };
    auto face = [&](int x, int y, int z) { WorkMeshGrowth::AddListedFace(faces, vertices, faceList, x, y, z); };
    // Closes the gap between row vertices ra and rn toward apex: one face, or a fan over a long gap.
    auto closeGap = [&](int ra, int rn, int apex) {
        if ((WorkMeshGrowth::Position(vertices, rn) - WorkMeshGrowth::Position(vertices, ra)).Length() > GapStep) {
            FanGapToApex(faces, vertices, faceList, newFront, ra, rn, apex, GapStep);
        } else {
            newFront.emplace_back(ra, rn);
            face(ra, apex, rn);
        }
    };

    // The row has one vertex more than it has steps, so the first is placed before the loop; each
    // step then begins at the vertex where the last one ended.
    int previous = place(front[0].firstVertex, 0);
    stop(previous, IsInFrontOfEdgeWall(vertices, front[0], edgePlanes[0], WorkMeshGrowth::Position(vertices, previous)) ||
                       below(previous) ||
                       SegmentCrossesEdgeWalls(vertices, front, edgePlanes, directions,
                                               WorkMeshGrowth::Position(vertices, front[0].firstVertex), WorkMeshGrowth::Position(vertices, previous), 0));
    // Whether ra, the row vertex of a, lies behind front edge `edge` (a face from ra to that
    // edge would fold back over the faces already on it). Where part of the front rests on the
    // plane and the rest grows on, the row climbs back to the resting vertices, and the row
    // vertex before the climb lies behind the climbing edge. Such a row vertex is passed over:
    // the new front steps back from it to a (the edge its last face left open) and goes on as
    // from a stopped row vertex.
    auto foldsOver = [&](int ra, size_t edge) {
        return IsInFrontOfEdgeWall(vertices, front[edge], edgePlanes[edge], WorkMeshGrowth::Position(vertices, ra));
    };
    auto passOver = [&](int ra, int a, size_t i) {
        // At the first edge no earlier face has left an edge from ra to a open, so there is
        // nothing to step back along.
        if (i != 0)
            newFront.emplace_back(ra, a);
        // The constant result lets the call stand in the conditions below, where a vertex passed
        // over then counts as stopped.
        return true;
    };
    for (size_t i = 0; i < n;) {
        const int a = front[i].firstVertex;
        const int b = front[i].secondVertex;
        const bool lastEdge = i + 1 == n;
        const int ra = previous;
        // With edge lengths 0.5 and 0.1 the two edges are taken together and b gets no row vertex,
        // which thins out a crowded front. The last edge is tested first because it has no
        // successor to measure.
        if (lastEdge || (EdgeLength(vertices, front[i]) >= ShortEdge && EdgeLength(vertices, front[i + 1]) >= ShortEdge)) {
            // The row vertex of b uses the direction of the edge that starts there; the last edge
            // has only its own.
            const int rn = place(b, lastEdge ? i : i + 1);
            const VectorD& p = WorkMeshGrowth::Position(vertices, rn);
            // Growth stops at b when the new point folds back over the edge, passes the shifted
            // plane or the wall at ra, makes too small a triangle, or is reached only by crossing
            // another edge's wall. p must not be used after closeGap, which may add vertices.
            stop(rn, IsInFrontOfEdgeWall(vertices, front[i], edgePlanes[i], p) || below(rn) ||
                         IsBehindPointWall(vertices, WorkMeshGrowth::Position(vertices, ra), p, front[i], edgePlanes[i]) ||
                         area(a, b, rn) < SmallTriangle || area(a, b, ra) < SmallTriangle ||
                         SegmentCrossesEdgeWalls(vertices, front, edgePlanes, directions, WorkMeshGrowth::Position(vertices, b), p, i));
            // The order matters: passOver changes the new front, so it may run only for a vertex
            // that is not stopped already and does fold over.
            const bool raStopped = stopped(ra) || (foldsOver(ra, i) && passOver(ra, a, i));
            const bool rnStopped = stopped(rn);
            // The old edge stays on the front between growing parts. While nothing has grown yet,
            // and at the last edge, it is left out, so resting edges at the ends fall away.
            if (raStopped && rnStopped) {
                if (!newFront.empty() && !lastEdge)
                    newFront.emplace_back(a, b);
            } else if (raStopped) {
                // A single triangle leads from the resting vertex a to rn, and the front climbs
                // along a-rn. At the first edge the new front simply begins at rn.
                face(a, b, rn);
                if (i != 0)
                    newFront.emplace_back(a, rn);
            } else if (rnStopped) {
                // The mirrored case: the front comes down from ra to b, except at the last edge,
                // where it ends at ra.
                face(ra, a, b);
                if (!lastEdge)
                    newFront.emplace_back(ra, b);
            } else if ((WorkMeshGrowth::Position(vertices, b) - WorkMeshGrowth::Position(vertices, ra)).Length() >
                       (WorkMeshGrowth::Position(vertices, a) - WorkMeshGrowth::Position(vertices, rn)).Length()) {
                // The four-sided patch a, b, rn, ra is cut along its shorter diagonal to avoid
                // slivers. With b-ra at 0.7 and a-rn at 0.5 the cut runs from a to rn, so a is the
                // apex of the gap.
                closeGap(ra, rn, a);
                face(a, b, rn);
            } else {
                closeGap(ra, rn, b);
                face(a, b, ra);
            }
            previous = rn;
            i += 1;
            continue;
        }
        const int c = front[i + 1].secondVertex;
        // Here the step covers two edges, so the direction comes from the edge after both, or from
        // the second one when the front ends there.
        const int rn = place(c, i + 2 == n ? i + 1 : i + 2);
        const VectorD& p = WorkMeshGrowth::Position(vertices, rn);
        // The walls of both edges are tested, and the areas are taken over the span from a to c,
        // since no row vertex stands over b.
        stop(rn, IsInFrontOfEdgeWall(vertices, front[i], edgePlanes[i], p) ||
                     IsInFrontOfEdgeWall(vertices, front[i + 1], edgePlanes[i + 1], p) || below(rn) ||
                     IsBehindPointWall(vertices, WorkMeshGrowth::Position(vertices, ra), p, front[i], edgePlanes[i]) ||
                     area(a, c, rn) < SmallTriangle || area(a, c, ra) < SmallTriangle ||
                     SegmentCrossesEdgeWalls(vertices, front, edgePlanes, directions, WorkMeshGrowth::Position(vertices, c), p, i + 1));
        const bool raStopped = stopped(ra) || ((foldsOver(ra, i) || foldsOver(ra, i + 1)) && passOver(ra, a, i));
        const bool rnStopped = stopped(rn);
        if (raStopped && rnStopped) {
            if (!newFront.empty()) {
                newFront.emplace_back(a, b);
                newFront.emplace_back(b, c);
            }
        } else if (raStopped) {
            // rn serves both old edges, and b drops out of the front.
            face(rn, b, c);
            face(rn, a, b);
            if (i != 0)
                newFront.emplace_back(a, rn);
        } else if (rnStopped) {
            face(ra, a, b);
            face(ra, b, c);
            newFront.emplace_back(ra, c);
        } else {
            // The five-sided patch a, b, c, rn, ra is closed around b, which has no row vertex of
            // its own: a face on each old edge and the gap between them.
            face(a, b, ra);
            closeGap(ra, rn, b);
            face(b, c, rn);
        }
        previous = rn;
        i += 2;
    }
    front = newFront;
    // The stops are weighed against the n + 1 vertices of the old front: with 10 edges, 6 stopped
    // vertices end the growth and 5 do not.
    return 2 * stoppedCount >= n + 1 || front.size() < CompleteFront;
}

// Takes a row's step from position and then applies the clearance to r and, on that result, to s.
// The direction is copied because StepAlongSide may turn it, while the caller's directions must
// stay as they are for the rest of the row.
Math::VectorD ToothContour::PlaceSideVertex(const Math::PlaneD& q, const Math::PlaneD& r, const Math::PlaneD& s,
                                            double halfChord, const Math::VectorD& position,
                                            const Math::VectorD& direction, double rowFactor)
{
    VectorD way = direction;
    const VectorD stepped = StepAlongSide(q, r, s, halfChord, position, way, rowFactor);
    return KeepDistanceFromPlane(s, position, KeepDistanceFromPlane(r, position, stepped, ClearanceR), ClearanceS);
}

// Splits the gap into equal pieces and joins each to the apex, adding the pieces to the new front
// in order from one end to the other. A gap of 1.0 with step 0.4 gets two new vertices and three
// faces.
void ToothContour::FanGapToApex(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                std::vector<int>& faceList, std::vector<Math::MeshEdge>& newFront, int from, int to,
                                int apex, double step)
{
    // Start and gap are values, not references, since the loop adds vertices.
    const VectorD start = WorkMeshGrowth::Position(vertices, from);
    const VectorD gap = WorkMeshGrowth::Position(vertices, to) - start;
    const int k = static_cast<int>(gap.Length() / step);
    const VectorD offset = gap.Scale(1.0 / (k + 1));
    int last = from;
    for (int g = 1; g <= k; ++g) {
        const int added = AddVertex(vertices, start + offset.Scale(g));
        newFront.emplace_back(last, added);
        WorkMeshGrowth::AddListedFace(faces, vertices, faceList, last, apex, added);
        last = added;
    }
    newFront.emplace_back(last, to);
    WorkMeshGrowth::AddListedFace(faces, vertices, faceList, last, apex, to);
}

// Moves p a share of its way to the target, against the given direction, and changes that
// direction in the caller's variable when a limit plane turns it.
Math::VectorD ToothContour::StepAlongSide(const Math::PlaneD& target, const Math::PlaneD& l2, const Math::PlaneD& l1,
                                          double limit, const Math::VectorD& p, Math::VectorD& direction, double step)
{
    const double fromL1 = l1.Distance(p);
    // Points far out from l1 take shorter steps, so the ends of a wide front lag behind its
    // middle. With limit 2 and distance 1.2 the ratio is 0.6 and the step shrinks to 0.8 of
    // itself; from 0.98 on it is 0.42.
    if (limit > 1.0 && fromL1 > limit * 0.5)
        step = (1.4 - std::max(0.4, std::min(0.98, fromL1 / limit))) * step;
    // A way that leads farther from a limit plane is turned back toward it.
    if (fromL1 > 1.0 && l1.Distance(p - direction) > fromL1)
        direction = Reflected(direction, l1.normal);
    // Tested with the direction as the l1 check left it, and only for a step that ends in front of
    // l2.
    if (l2.IsInFront(p - direction, WallTolerance) && l2.Distance(p - direction) > l2.Distance(p))
        direction = Reflected(direction, l2.normal);
    const VectorD towardTarget = (target.ProjectPoint(p) - p).Scale(step);
    // A point on the target has no way across to it: it stays where it is.
    if (!(towardTarget.Length() > OnTarget))
        return p;
    PlaneD across;
    // This plane lies parallel to the target at the share of the way: for p at distance 2 and a
    // step of 0.2 it stands 0.4 from p.
    across.SetFromPointAndNormal(p + towardTarget, towardTarget);
    const VectorD crossing = across.IntersectLine(p, p - direction);
    // The final projection fixes the advance at that share whatever the direction; the direction
    // only shifts the point sideways, by no more than SideStep.
    return across.ProjectPoint(p + Unitised(crossing - p).Scale(SideStep));
}

Math::VectorD ToothContour::KeepDistanceFromPlane(const Math::PlaneD& plane, const Math::VectorD& p,
                                                  const Math::VectorD& candidate, double minimum)
{
    // The clearance depends on where the step began: a point that starts near the plane may go on
    // along it.
    if (!(plane.Distance(p) > KeepClearFrom))
        return candidate;
    const bool pInFront = plane.SignedDistance(p) > 0.0;
    const double candidateSide = plane.SignedDistance(candidate);
    // A candidate on the plane is also its own foot and would leave no direction for the shift
    // below.
    if ((candidateSide > 0.0) != pInFront || candidateSide == 0.0)
        return candidate;
    const VectorD foot = plane.ProjectPoint(candidate);
    if (!((plane.ProjectPoint(p) - foot).Length() < minimum))
        return candidate;
    return p + Unitised(foot - candidate).Scale(minimum);
}

} // namespace Tovo::Contours
