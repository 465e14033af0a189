// Editing and hit tests of the drill-guide outline.

#include "tovo/geometry/DrillGuideRegion.h"

#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <algorithm>
#include <cfloat>

namespace Tovo::Geometry {

namespace {

// Index of the first outline point.
constexpr int FirstOutlinePoint = 3;
// Distance in the normalised view plane within which a point is under the cursor.
constexpr float HandleRadius = 0.01f;

// The working plane through points 0-2.
Math::Plane WorkingPlane(const std::vector<Math::Point>& points)
{
    // The order of the three points decides which way the normal faces, and with it the side to
    // which the outline plane is moved. At least three points must be there; the callers check
    // this first.
    Math::Plane plane;
    plane.SetFromPoints(points[0], points[1], points[2]);
    return plane;
}

// The outline plane: the working plane moved by additionalHeight against its normal.
Math::Plane OutlinePlane(const std::vector<Math::Point>& points, float additionalHeight)
{
    // All three points move by the same vector, so the new plane stays parallel to the working
    // plane and faces the same way.
    const Math::Vector shift = Math::Vector(WorkingPlane(points).normal) * -additionalHeight;
    Math::Plane plane;
    plane.SetFromPoints(points[0] + shift, points[1] + shift, points[2] + shift);
    return plane;
}

// Whether (x, y) is within the handle radius of p placed by view, depth ignored.
bool IsUnderCursor(const Math::Point& p, float x, float y, const Math::Matrix& view)
{
    Math::Point q = p.Transform(view);
    q.z = 0.0f;
    return (q - Math::Point(x, y, 0.0f)).Length() < HandleRadius;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool DrillGuideRegion::SegmentCrosses(const Math::Point& a, const Math::Point& b, const Math::Vector& normal,
                                      const Math::Point& c, const Math::Point& d)
{
    // This plane contains normal, so the heights of c and d along the normal do not affect the
    // side they are on. That lets points that were picked off the working plane be compared as if
    // flat.
    Math::Plane across;
    across.SetFromPoints(a, b, b + normal);
    if (across.IsInFront(c, DBL_EPSILON) == across.IsInFront(d, DBL_EPSILON))
        return false;
    // c and d are known to be on different sides here, so the line through them is not parallel to
    // the plane and the intersection exists.
    const Math::Point x = across.IntersectLine(c, d);
    Math::Plane atA;
    atA.SetFromPointAndNormal(a, b - a);
    Math::Plane atB;
    atB.SetFromPointAndNormal(b, a - b);
    // The two planes face each other. With a at 0 and b at 4 along the segment, a crossing at 1 is
    // in front of both and counts; one at 6 is in front of the plane at a but behind the one at b,
    // so the answers differ and it does not.
    return atA.IsInFront(x, DBL_EPSILON) == atB.IsInFront(x, DBL_EPSILON);
}

// ----------------------------------------------------------------------------------------------
void DrillGuideRegion::Clear()
{
    *this = DrillGuideRegion();
}

// ----------------------------------------------------------------------------------------------
bool DrillGuideRegion::AppendPoint(const Math::Point& p)
{
    const int n = static_cast<int>(points.size());
    // The three plane points have to be put into points directly; this method adds outline points
    // only.
    if (n < FirstOutlinePoint)
        return false;
    if (n >= 5) {
        const Math::Vector normal(WorkingPlane(points).normal);
        // The last edge ends in the point the new edge starts from, so it is left out. With n = 6
        // only edge 3-4 is tested against the edge from point 5 to p; with n = 5 there is nothing
        // to test.
        for (int k = FirstOutlinePoint; k + 1 < n - 1; ++k)
            if (SegmentCrosses(points[n - 1], p, normal, points[k], points[k + 1]))
                return false;
    }
    points.push_back(p);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool DrillGuideRegion::IsOutlineClosable() const
{
    const int n = static_cast<int>(points.size());
    // Three plane points and three outline points are the least that enclose an area.
    if (n < 6)
        return false;
    const Math::Vector normal(WorkingPlane(points).normal);
    // The first and last edges touch the ends of the closing edge and are skipped. With n = 7 the
    // closing edge 6-3 is tested against 4-5 only; with n = 6 no edge remains, so a triangle can
    // be closed.
    for (int k = FirstOutlinePoint + 1; k + 1 < n - 1; ++k)
        if (SegmentCrosses(points[n - 1], points[FirstOutlinePoint], normal, points[k], points[k + 1]))
            return false;
    return true;
}

// ----------------------------------------------------------------------------------------------
int DrillGuideRegion::FindOutlinePoint(float x, float y, const Math::Matrix& view) const
{
    const int n = static_cast<int>(points.size());
    if (n <= FirstOutlinePoint)
        return -1;
    // The stored points may lie off the outline plane. Testing their projections matches the
    // places where Paint draws them.
    const Math::Plane outline = OutlinePlane(points, additionalHeight);
    // Where handles overlap, the lowest index wins.
    for (int i = FirstOutlinePoint; i < n; ++i)
        if (IsUnderCursor(outline.ProjectPoint(points[i]), x, y, view))
            return i;
    return -1;
}

// ----------------------------------------------------------------------------------------------
int DrillGuideRegion::FindPlanePoint(float x, float y, const Math::Matrix& view) const
{
    const int n = std::min(static_cast<int>(points.size()), FirstOutlinePoint);
    for (int i = 0; i < n; ++i)
        if (IsUnderCursor(points[i], x, y, view))
            return i;
    return -1;
}

// ----------------------------------------------------------------------------------------------
void DrillGuideRegion::MoveOutlinePoint(int index, const Math::Point& p)
{
    const int n = static_cast<int>(points.size());
    if (index < FirstOutlinePoint || index >= n)
        return;
    // With at most two outline points there is a single edge and nothing it could cross.
    if (n > 5) {
        const Math::Vector normal(WorkingPlane(points).normal);
        // Whether the segment (from, p) crosses an outline edge that does not touch skip1 or skip2.
        auto crosses = [&](int from, int skip1, int skip2) {
            // Edges touching the moved point are skipped because they move as well, and those
            // touching from because they share an end with the tested segment. With n = 8 and
            // index = 5, the edge from 4 is tested against 6-7 and the edge from 6 against 3-4.
            for (int k = FirstOutlinePoint; k <= n - 2; ++k) {
                if (k == skip1 || k == skip2 || k + 1 == skip1 || k + 1 == skip2)
                    continue;
                if (SegmentCrosses(points[from], p, normal, points[k], points[k + 1]))
                    return true;
            }
            return false;
        };
        // An end point of the open outline has one neighbour, so just one of these two tests
        // applies to it. A refused move leaves the point where it was.
        if (index > FirstOutlinePoint && crosses(index - 1, index, index - 1))
            return;
        if (index < n - 1 && crosses(index + 1, index, index + 1))
            return;
    }
    points[index] = p;
}

// ----------------------------------------------------------------------------------------------
void DrillGuideRegion::MovePlanePoint(int index, const Math::Point& p)
{
    const int n = static_cast<int>(points.size());
    if (index < 0 || index >= FirstOutlinePoint || index >= n)
        return;
    // The point has to be stored before the plane is computed, since the outline is projected onto
    // the new plane.
    points[index] = p;
    if (n <= FirstOutlinePoint)
        return;
    const Math::Plane plane = WorkingPlane(points);
    // The projection overwrites the picked positions, so from here on the stored outline points
    // lie in the working plane.
    for (int i = FirstOutlinePoint; i < n; ++i)
        points[i] = plane.ProjectPoint(points[i]);
}

} // namespace Tovo::Geometry
