// Moving contour points over the surface of their mesh: the walk of one point toward a target,
// and the drag of a point that its neighbours follow.

#include "tovo/contours/ToothContour.h"

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/contours/HistoryCommandToothContourPoint.h"
#include "tovo/math/PlaneD.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cfloat>
#include <new>

namespace Tovo::Contours {

namespace {

using Math::VectorD;
using PointCommand = History::Contours::HistoryCommandToothContourPoint;

// The three edges of a face as corner slots, in the order they are tested.
constexpr int EdgeCorners[3][2] = {{0, 1}, {0, 2}, {1, 2}};

// Sides of a plane: in front within the tolerance of the plane tests.
bool InFront(const Math::PlaneD& plane, const VectorD& p)
{
    return plane.IsInFront(p, DBL_EPSILON);
}

VectorD CornerOf(const Geometry::Vertex* vertices, const Geometry::Face& face, int slot)
{
    return VectorD(vertices[face.corners[slot]].position);
}

// Whether the face has the edge (a, b) in either direction.
bool HasEdge(const Geometry::Face& face, int a, int b)
{
    // Vertex indices are compared, not positions, so faces holding their own copies of a vertex do
    // not count as joined.
    for (const auto& edge : EdgeCorners) {
        const int u = face.corners[edge[0]], v = face.corners[edge[1]];
        if ((u == a && v == b) || (u == b && v == a))
            return true;
    }
    return false;
}

// The index of a point g places before or after i on the closed contour of count points.
int Wrapped(int index, int count)
{
    // Corrects by one lap only, so index must lie between -count and 2 * count - 1. Of 10 points,
    // the one 3 before point 1 is 1 - 3 + 10 = 8.
    if (index < 0)
        return index + count;
    if (index >= count)
        return index - count;
    return index;
}

} // namespace

// Walks the point along the faces for as far as the straight distance from start to target, so on
// a curved surface it need not end at the target itself. Position and face are written only after
// a full walk; a false return leaves the point unchanged, and so does the true returned when there
// is no owner or mesh.
bool ToothContour::MovePointOnSurface(Math::GeometryObjectPoint& point, const VectorD& target) const
{
    const Geometry::GeometryObject* mesh = m_Owner ? m_Owner->GetGeometryObject(point.objectId) : nullptr;
    if (!mesh)
        return true;
    const Geometry::Face* faces = mesh->GetFaces();
    const Geometry::Vertex* vertices = mesh->GetVertices();
    const int faceCount = mesh->GetFaceCount();
    if (!faces || !vertices || point.index < 0 || point.index >= faceCount)
        return false;

    const VectorD start(point.point);
    const VectorD normal(faces[point.index].normal);
    const VectorD below = start - normal.Scale(5.0);
    // Plane A holds the direction of travel and the surface normal; B keeps the walk forward.
    Math::PlaneD cut;
    cut.SetFromPoints(start, target, below);
    Math::PlaneD forward;
    forward.SetFromPoints(start, below, start + cut.normal);

    const double length = (target - start).Length();
    if (length == 0.0)
        return false;

    // The edge of the start face that the cut crosses ahead of the point.
    int face = point.index;
    int crossedA = -1, crossedB = -1;
    VectorD at;
    for (const auto& edge : EdgeCorners) {
        const VectorD p = CornerOf(vertices, faces[face], edge[0]);
        const VectorD q = CornerOf(vertices, faces[face], edge[1]);
        if (InFront(cut, p) == InFront(cut, q))
            continue;
        const VectorD crossing = cut.IntersectLine(p, q);
        // The cut usually crosses two edges of the start face; this drops the one behind the
        // point, which would send the walk the opposite way.
        if (!InFront(forward, crossing))
            continue;
        at = crossing;
        crossedA = faces[face].corners[edge[0]];
        crossedB = faces[face].corners[edge[1]];
    }
    if (crossedA < 0)
        return false;

    // If the first crossing is already farther than length, the loop is skipped and the point ends
    // within the start face.
    double walked = (at - start).Length();
    VectorD previous = start;
    while (walked <= length) {
        int next = -1;
        // Searches the whole face list at each step for the face across the crossed edge. At an
        // open border there is none, and the walk fails.
        for (int f = 0; f < faceCount && next < 0; ++f)
            if (f != face && HasEdge(faces[f], crossedA, crossedB))
                next = f;
        if (next < 0)
            return false;
        face = next;
        int edgeA = -1, edgeB = -1;
        VectorD crossing;
        for (const auto& edge : EdgeCorners) {
            const int u = faces[face].corners[edge[0]], v = faces[face].corners[edge[1]];
            // The cut crosses the entry edge too; taking it again would turn the walk back into
            // the face it came from.
            if ((u == crossedA && v == crossedB) || (u == crossedB && v == crossedA))
                continue;
            const VectorD p = CornerOf(vertices, faces[face], edge[0]);
            const VectorD q = CornerOf(vertices, faces[face], edge[1]);
            if (InFront(cut, p) == InFront(cut, q))
                continue;
            crossing = cut.IntersectLine(p, q);
            edgeA = u;
            edgeB = v;
        }
        if (edgeA < 0)
            return false;
        walked += (crossing - at).Length();
        previous = at;
        at = crossing;
        crossedA = edgeA;
        crossedB = edgeB;
    }
    // Back along the last segment by what was walked too far.
    VectorD back = previous - at;
    back.Normalize();
    // With length 2.0 and crossings at 0.7, 1.5 and 2.4, the point ends 0.4 back from the last
    // one, on the face entered at 1.5, which is the one that face still names.
    const VectorD end = at + back.Scale(walked - length);
    point.point = Math::Point::FromVectorD(end);
    point.index = face;
    return true;
}

int ToothContour::DragSpan(unsigned count) const
{
    // At most all the other points can follow. m_Points must not be empty, or size() - 1 wraps to
    // a huge limit; both callers check index first, which rules that out.
    return static_cast<int>(std::min<unsigned>(count, static_cast<unsigned>(m_Points.size() - 1)));
}

// Records into the caller's set; the flag then keeps DragPoint from pushing a set of its own.
void ToothContour::BeginPointDrag(int index, unsigned count, History::HistorySet* set)
{
    if (!set || index < 0 || index >= static_cast<int>(m_Points.size()))
        return;
    RecordMovedPoints(index, DragSpan(count), set);
    m_DragRecorded = true;
}

bool ToothContour::DragPoint(int index, unsigned count, const Math::GeometryObjectPoint& point)
{
    const int size = static_cast<int>(m_Points.size());
    if (index < 0 || index >= size)
        return false;
    const int span = DragSpan(count);
    // Must come before the points change below, so that the set gets their old positions. The flag
    // is set ahead of the allocation, so a failure is logged once and not retried at each step.
    if (!m_DragRecorded) {
        m_DragRecorded = true;
        if (auto* set = new (std::nothrow) History::HistorySet()) {
            RecordMovedPoints(index, span, set);
            History::HistoryManager::GetInstance()->PushSet(set);
        } else {
            Utils::WriteLog("ToothContour::DragPoint memory error");
        }
    }
    const VectorD old(m_Points[static_cast<size_t>(index)].point);
    const VectorD now(point.point);
    const double moved = (old - now).Length();
    m_Points[static_cast<size_t>(index)] = point;

    bool result = false;
    VectorD direction = old - now;
    direction.Normalize();
    const double share = 1.0 / (span + 1);
    for (int g = 1; g <= span; ++g) {
        // Followers move the same way as the dragged point, but less with each step: with span 3
        // and moved 2.0 the shifts are 1.5, 1.0 and 0.5. direction runs from now to old, hence the
        // subtraction.
        const VectorD shift = direction.Scale((1.0 - g * share) * moved);
        for (const int neighbour : {Wrapped(index - g, size), Wrapped(index + g, size)}) {
            Math::GeometryObjectPoint& follower = m_Points[static_cast<size_t>(neighbour)];
            result = MovePointOnSurface(follower, VectorD(follower.point) - shift);
        }
    }
    if (m_Owner) {
        m_Owner->StateModified();
        m_Owner->UpdateDrawing();
        m_Owner->UpdateState();
    }
    return result;
}

// Adds a command for the point and for up to count neighbours on each side, each built from the
// point's current value, so call it before moving them. A command that cannot be allocated is left
// out.
void ToothContour::RecordMovedPoints(int index, int count, History::HistorySet* set)
{
    const int size = static_cast<int>(m_Points.size());
    if (!set || index < 0 || index >= size)
        return;
    const auto record = [&](int at) {
        if (auto* command = new (std::nothrow)
                PointCommand(set, PointCommand::Moved, this, at, m_Points[static_cast<size_t>(at)]))
            set->AddCommand(command);
    };
    record(index);
    for (int g = 1; g <= std::min(count, size - 1); ++g) {
        record(Wrapped(index - g, size));
        record(Wrapped(index + g, size));
    }
    if (m_Owner)
        m_Owner->UpdateDrawing();
}

} // namespace Tovo::Contours
