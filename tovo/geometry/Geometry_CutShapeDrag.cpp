// The handles of the cut shape in the 3D view: its corners, its front and back faces and the
// three rings that turn it about the corners' centroid. A press on a handle records the scene's
// parameters as the drag's one undo step; the moves follow the pick ray under the cursor.

#include "tovo/geometry/Geometry.h"

#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <cmath>
#include <vector>

namespace Tovo::Geometry {

namespace {

using Math::Matrix;
using Math::Point;
using Math::Vector;

// A cursor this near (view plane) to a projected corner, centroid or face handle hits it.
constexpr float CutHandleHitRadius = 0.01f;
// A cursor this near to a ring's chord hits the ring.
constexpr float CutRingHitDistance = 0.03f;
// Radius of the rotation rings (mm) and the step of their chords (degrees).
constexpr float CutRingRadius = 5.0f;
constexpr int CutRingChordDegrees = 10;
// Degrees to radians as the rings are drawn.
constexpr double CutRingPi = 3.1415;
// Ring codes: rotation about x, y and z.
constexpr int RingX = 8;
constexpr int RingY = 16;
constexpr int RingZ = 32;
// Side test of the edge-crossing check.
constexpr double CutSideTolerance = 2.220446049250313e-16;

Point OnViewPlane(const Point& p, const Matrix& view)
{
    Point q = p.Transform(view);
    q.z = 0.0f;
    return q;
}

Point Centroid(const std::vector<Point>& points)
{
    Vector sum(0.0f, 0.0f, 0.0f);
    for (const Point& p : points)
        sum += Vector(p);
    return Point(0.0f, 0.0f, 0.0f) + sum * (1.0f / static_cast<float>(points.size()));
}

// The point of ring code at degrees around centre.
Point CutRingPoint(int ring, const Point& centre, int degrees)
{
    const double a = degrees * CutRingPi / 180.0;
    const auto s = static_cast<float>(CutRingRadius * std::sin(a));
    const auto c = static_cast<float>(CutRingRadius * std::cos(a));
    if (ring == RingX)
        return centre + Vector(0.0f, s, c);
    if (ring == RingY)
        return centre + Vector(s, 0.0f, c);
    return centre + Vector(s, c, 0.0f);
}

// Whether cursor lies within CutRingHitDistance of the projected chord a-b and between its ends.
bool HitsChord(const Point& a, const Point& b, const Point& cursor)
{
    const Vector chord = b - a;
    const float length = chord.Length();
    if (!(length > 0.0f))
        return false;
    const float distance = (cursor - a).Cross(chord).Length() / length;
    return distance < CutRingHitDistance && (cursor - a).Length() < length && (cursor - b).Length() < length;
}

// The ring (RingX, RingY, RingZ) one of whose chords lies under cursor; 0 for none.
int RingUnderCursor(const Point& centre, const Matrix& view, const Point& cursor)
{
    for (const int ring : {RingX, RingY, RingZ})
        for (int a = 0; a < 360; a += CutRingChordDegrees)
            if (HitsChord(OnViewPlane(CutRingPoint(ring, centre, a), view),
                          OnViewPlane(CutRingPoint(ring, centre, a + CutRingChordDegrees), view), cursor))
                return ring;
    return 0;
}

// The angle (degrees, 0 to 360) of the cursor around centre on the plane of ring: the cursor's
// ray through the view meets the ring's plane; the angle runs from the ring's second axis
// towards its first.
float RingAngle(int ring, const Point& centre, const Matrix& view, const Point& cursor)
{
    Matrix inverse = view;
    if (!inverse.Invert())
        return 0.0f;
    Vector normal(0.0f, 0.0f, 1.0f), first(1.0f, 0.0f, 0.0f), second(0.0f, 1.0f, 0.0f);
    if (ring == RingX) {
        normal = Vector(-1.0f, 0.0f, 0.0f);
        first = Vector(0.0f, 1.0f, 0.0f);
        second = Vector(0.0f, 0.0f, 1.0f);
    } else if (ring == RingY) {
        normal = Vector(0.0f, -1.0f, 0.0f);
        second = Vector(0.0f, 0.0f, 1.0f);
    }
    Math::Plane plane;
    plane.SetFromPointAndNormal(centre, normal);
    const Point h = plane.IntersectLine(Point(cursor.x, cursor.y, -0.75f).Transform(inverse),
                                        Point(cursor.x, cursor.y, -0.5f).Transform(inverse));
    const Vector d = Math::Normalized(h - centre);
    const double dot = d.Dot(second);
    double angle = dot > 1.0 ? 0.0 : dot < -1.0 ? 3.141592653589793 : std::acos(dot);
    angle = angle * 180.0 / CutRingPi;
    if (d.Dot(first) < 0.0f)
        angle = 360.0 - angle;
    return static_cast<float>(angle);
}

// Whether moving the corner at index to q makes one of its two edges cross another edge of the
// polyline (the edges seen along the depth direction e).
bool CornerMoveCrosses(const std::vector<Point>& points, int index, const Point& q, const Vector& e)
{
    const int n = static_cast<int>(points.size());
    const auto crosses = [&](const Point& a, const Point& b) {
        const Vector along = b - a;
        Math::Plane edgePlane, startPlane, endPlane;
        edgePlane.SetFromPointAndNormal(a, along.Cross(e));
        startPlane.SetFromPointAndNormal(a, along);
        endPlane.SetFromPointAndNormal(b, along);
        for (int i = 0; i + 1 < n; ++i) {
            if (i == index || i + 1 == index)
                continue;
            const Point& p0 = points[i];
            const Point& p1 = points[i + 1];
            const int s0 = edgePlane.Classify(p0, CutSideTolerance);
            const int s1 = edgePlane.Classify(p1, CutSideTolerance);
            if (s0 == 1 || s1 == 1 || s0 == s1)
                continue;
            const Point x = edgePlane.IntersectLine(p0, p1);
            if (startPlane.Classify(x, CutSideTolerance) != 0 && endPlane.Classify(x, CutSideTolerance) != 2)
                return true;
        }
        return false;
    };
    return (index > 0 && crosses(points[index - 1], q)) || (index < n - 1 && crosses(q, points[index + 1]));
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::PickCutPolylineHandle(const Matrix& view, const Point& rayOrigin, const Vector& rayDirection, bool grab)
{
    m_Drag.cutRing = 0;
    const std::vector<Point>& points = m_Parameters.cutPolylinePoints;
    const int n = static_cast<int>(points.size());
    int handle = -1;
    if (n > 0) {
        const Vector e(m_Parameters.cutDirection);
        const Point rayEnd = rayOrigin + rayDirection;
        Math::Plane front, back;
        front.SetFromPointAndNormal(points.front(), e);
        back.SetFromPointAndNormal(points.front() + e, e);
        const Point onFront = OnViewPlane(front.IntersectLine(rayOrigin, rayEnd), view);
        const Point onBack = OnViewPlane(back.IntersectLine(rayOrigin, rayEnd), view);
        const auto under = [&](const Point& p, const Point& cursor) {
            return (OnViewPlane(p, view) - cursor).Length() < CutHandleHitRadius;
        };
        for (int i = 0; i < n && handle < 0; ++i)
            if (under(points[i], onFront))
                handle = i;
        // The faces and rings are shown only from two corners on.
        if (handle < 0 && n >= 2) {
            const Point c = Centroid(points);
            const Point cursor = OnViewPlane(rayOrigin, view);
            if (under(c, onFront)) {
                handle = n;
            } else if (const int ring = RingUnderCursor(c, view, cursor)) {
                handle = n + 2;
                m_Drag.cutRing = ring;
                if (grab) {
                    m_Drag.cutStartAngle = RingAngle(ring, c, view, cursor);
                    m_Drag.cutAngle = m_Drag.cutStartAngle;
                    m_Drag.cutAppliedAngle = 0.0f;
                    m_Drag.cutRotating = true;
                }
            } else if (under(c + e, onBack)) {
                handle = n + 1;
            }
        }
    }
    if (!grab)
        return handle >= 0;
    m_CutPolylineGrabbed = handle >= 0;
    if (handle < 0)
        return false;
    RecordParameters(nullptr, nullptr);
    m_Drag.cutHandle = handle;
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::MouseDragCutShape(const Matrix& view, const Point& rayStart, const Vector& rayDirection)
{
    std::vector<Point>& points = m_Parameters.cutPolylinePoints;
    const int n = static_cast<int>(points.size());
    if (!m_CutPolylineGrabbed || n == 0)
        return;
    const int h = m_Drag.cutHandle;
    Vector e(m_Parameters.cutDirection);
    if (h < n) {
        Math::Plane plane;
        plane.SetFromPointAndNormal(points.front(), e);
        const Point q = plane.IntersectLine(rayStart, rayStart + rayDirection);
        if (CornerMoveCrosses(points, h, q, e))
            return;
        points[h] = q;
    } else if (h == n || h == n + 1) {
        // The grabbed face goes where the cursor lies along the depth as seen on the screen;
        // the other face stays.
        const Point c = Centroid(points);
        const Point front = OnViewPlane(c, view);
        const Vector depth = OnViewPlane(c + e, view) - front;
        const float squared = depth.Dot(depth);
        if (!(squared > 0.0f))
            return;
        const Point cursor = OnViewPlane(rayStart, view);
        const Point face = h == n ? front : front + depth;
        const Vector move = e * ((cursor - face).Dot(depth) / squared);
        if (h == n) {
            for (Point& p : points)
                p += move;
            e = e - move;
        } else {
            e = e + move;
        }
    } else if (h == n + 2 && m_Drag.cutRing != 0) {
        const Point c = Centroid(points);
        float angle = RingAngle(m_Drag.cutRing, c, view, OnViewPlane(rayStart, view));
        if (angle < m_Drag.cutStartAngle)
            angle += 360.0f;
        m_Drag.cutAngle = angle;
        const float step = (angle - m_Drag.cutStartAngle) - m_Drag.cutAppliedAngle;
        m_Drag.cutAppliedAngle = angle - m_Drag.cutStartAngle;
        Matrix turn;
        turn.Translate(c.x, c.y, c.z);
        if (m_Drag.cutRing == RingX)
            turn.RotateX(-step);
        else if (m_Drag.cutRing == RingY)
            turn.RotateY(step);
        else
            turn.RotateZ(-step);
        turn.Translate(-c.x, -c.y, -c.z);
        for (Point& p : points)
            p = p.Transform(turn);
        e = (c + e).Transform(turn) - c.Transform(turn);
    } else {
        return;
    }
    m_Parameters.cutDirection = Point(e.x, e.y, e.z);
    UpdateDrawing();
    StateModified();
}

// ----------------------------------------------------------------------------------------------
void Geometry::MouseDragCutShapeEnd()
{
    m_CutPolylineGrabbed = false;
    if (m_Drag.cutRotating) {
        m_Drag.cutRotating = false;
        UpdateDrawing();
    }
}

} // namespace Tovo::Geometry
