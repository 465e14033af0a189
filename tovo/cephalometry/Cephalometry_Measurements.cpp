// The geometry of an analysis: where its derived points lie, which segment each line stands for,
// and the values of its functions. Computed in double on the picture plane; a value that cannot be
// computed (a reference out of range, points that depend on themselves, parallel lines crossing,
// a direction of zero length, a division by zero) is NaN, which the results show as undefined.
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/Plane.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace Tovo::Cephalometry {

namespace {

// NaN needs no special handling downstream: it passes through the sums, products, roots and
// clamping below, so one missing input makes the whole result undefined.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

/// A point or direction in double.
struct D3 {
    double x = 0.0, y = 0.0, z = 0.0;
    D3() = default;
    D3(double px, double py, double pz) : x(px), y(py), z(pz) {}
    explicit D3(const Math::Point& p) : x(p.x), y(p.y), z(p.z) {}
    D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double f) const { return {x * f, y * f, z * f}; }
    double Dot(const D3& o) const { return x * o.x + y * o.y + z * o.z; }
    D3 Cross(const D3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double Length() const { return std::sqrt(Dot(*this)); }
    Math::Point ToPoint() const
    {
        return Math::Point(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
};

const Math::Point Undefined(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::quiet_NaN());

/// The foot of the perpendicular from x to the infinite line through a and b; undefined when
/// a and b coincide.
D3 Foot(const D3& a, const D3& b, const D3& x)
{
    const D3 u = b - a;
    const double uu = u.Dot(u);
    if (uu == 0.0)
        return {Nan, Nan, Nan};
    // The factor is the share of a-b at which the foot lies, and it is not limited to 0..1, so the
    // foot may fall beyond either end. With a (0,0,0), b (0,10,0) and x (0,4,3) it is 40 / 100 =
    // 0.4, giving (0,4,0).
    return a + u * ((x - a).Dot(u) / uu);
}

/// The unit vector along v; undefined for a vector of zero length.
D3 Unit(const D3& v)
{
    const double length = v.Length();
    return length == 0.0 ? D3(Nan, Nan, Nan) : v * (1.0 / length);
}

// Rounding can push the dot product of two unit vectors just past 1, where acos would return NaN,
// hence the clamp. A NaN argument passes through the clamp unchanged and stays undefined.
double ClampedAcosDegrees(double c) { return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / 3.141592653589793; }

/// Shortest distance between the segments p0-p1 and q0-q1.
double SegmentDistance(const D3& p0, const D3& p1, const D3& q0, const D3& q1)
{
    // Minimises the length of w + u * s - v * t with s and t held in 0..1. Both are carried as
    // numerator and denominator (sN/sD, tN/tD) so that they can be limited before any division.
    // For p from (0,0,0) to (0,1,0) and q from (0,3,0) to (0,3,1), sN = 3 exceeds sD = 1, s
    // becomes 1 and the distance is 2.
    const D3 u = p1 - p0, v = q1 - q0, w = p0 - q0;
    const double a = u.Dot(u), b = u.Dot(v), c = v.Dot(v), d = u.Dot(w), e = v.Dot(w);
    const double D = a * c - b * b;
    double sN, sD = D, tN, tD = D;
    // D approaches zero for parallel segments, where dividing by it would be meaningless; s is
    // pinned to the start of p and t follows as e / c.
    if (D < 1e-7) {
        sN = 0.0;
        sD = 1.0;
        tN = e;
        tD = c;
    } else {
        sN = b * e - c * d;
        tN = a * e - b * d;
        // Once s is forced to an end of p, the t found for the unlimited lines no longer fits and
        // is derived again for that end: e / c at s = 0, (e + b) / c at s = 1.
        if (sN < 0.0) {
            sN = 0.0;
            tN = e;
            tD = c;
        } else if (sN > sD) {
            sN = sD;
            tN = e + b;
            tD = c;
        }
    }
    // Limiting t in turn invalidates s, so s is derived again for the chosen end of q and limited
    // itself: -d / a at t = 0, (b - d) / a at t = 1. Setting sN to sD stands for s = 1.
    if (tN < 0.0) {
        tN = 0.0;
        if (-d < 0.0) {
            sN = 0.0;
        } else if (-d > a) {
            sN = sD;
        } else {
            sN = -d;
            sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        if (-d + b < 0.0) {
            sN = 0.0;
        } else if (-d + b > a) {
            sN = sD;
        } else {
            sN = -d + b;
            sD = a;
        }
    }
    // A zero-length segment can leave zero over zero here; taking a tiny numerator as 0 keeps that
    // from turning into NaN.
    const double sc = std::fabs(sN) < 1e-7 ? 0.0 : sN / sD;
    const double tc = std::fabs(tN) < 1e-7 ? 0.0 : tN / tD;
    return (w + u * sc - v * tc).Length();
}

} // namespace

bool Cephalometry::IsDefined(float value) { return std::isfinite(value); }

// One coordinate that is NaN or infinite is enough to make the point undefined.
bool Cephalometry::IsDefined(const Math::Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

Math::Point Cephalometry::GetPointPosition(int index) const
{
    // Each call starts with a fresh walk, so positions are remembered only within one call and an
    // edit between two calls cannot leave a stale result.
    PositionWalk walk;
    return PointPosition(index, walk);
}

Math::Point Cephalometry::GetStoredPosition(int index) const
{
    PositionWalk walk;
    return StoredPosition(index, walk);
}

// Resolves a point that another point is built from. Unlike PointPosition, it takes the position
// field of a kind 0 point as it stands, even when isToothPoint is set.
Math::Point Cephalometry::StoredPosition(int index, PositionWalk& walk) const
{
    const CephalometryPoint* point = GetPoint(index);
    if (!point)
        return Undefined;
    return point->kind != 0 ? PointPosition(index, walk) : point->position;
}

// Depth-first evaluation with memory: ComputePointPosition comes back here for derived inputs, and
// the shared walk makes sure that each point is worked out once per request.
Math::Point Cephalometry::PointPosition(int index, PositionWalk& walk) const
{
    const CephalometryPoint* point = GetPoint(index);
    if (!point)
        return Undefined;
    if (walk.state.empty()) {
        walk.state.assign(points.size(), PositionWalk::NotYet);
        walk.known.resize(points.size());
    }
    const auto i = static_cast<size_t>(index);
    if (walk.state[i] == PositionWalk::Known)
        return walk.known[i];
    // Met again while it is being worked out: the point depends on itself.
    if (walk.state[i] == PositionWalk::Computing)
        return Undefined;
    // The mark must be set before the inputs are evaluated, since it is what ends the recursion.
    // If points 4 and 5 are each a midpoint using the other, asking for 4 computes 5, which meets
    // 4 still in progress, gets NaN, and so both are undefined.
    walk.state[i] = PositionWalk::Computing;
    walk.known[i] = ComputePointPosition(*point, walk);
    walk.state[i] = PositionWalk::Known;
    return walk.known[i];
}

// Lists the points that ComputePointPosition would read for this point, with a line replaced by
// its two end points. The two must be kept in step: a kind added there but not here would escape
// ComputedFromItself.
std::vector<int> Cephalometry::PointReferences(const CephalometryPoint& point) const
{
    std::vector<int> references;
    const auto linePoints = [&](int index) {
        if (const CephalometryLine* line = GetLine(index))
            references.insert(references.end(), {line->p1, line->p2});
    };
    if (point.isToothPoint)
        return references;
    if (point.kind == 1) {
        linePoints(point.arg1);
        references.push_back(point.arg2);
    } else if (point.kind == 2) {
        references.insert(references.end(), {point.arg1, point.arg2});
    } else if (point.kind == 3) {
        linePoints(point.arg1);
        linePoints(point.arg2);
    }
    return references;
}

bool Cephalometry::ComputedFromItself(int index) const
{
    const CephalometryPoint* start = GetPoint(index);
    if (!start)
        return false;
    std::vector<char> seen(points.size(), 0);
    std::vector<int> pending = PointReferences(*start);
    while (!pending.empty()) {
        const int next = pending.back();
        pending.pop_back();
        // Tested before the seen check, and the start is not marked as seen at the outset, so any
        // path back to it is found.
        if (next == index)
            return true;
        const CephalometryPoint* point = GetPoint(next);
        // Skipping seen points ends the search when it runs into a loop that does not contain the
        // start: if 3 uses 4, and 4 and 5 use each other, the answer for 3 is false.
        if (!point || seen[static_cast<size_t>(next)])
            continue;
        seen[static_cast<size_t>(next)] = 1;
        const std::vector<int> further = PointReferences(*point);
        pending.insert(pending.end(), further.begin(), further.end());
    }
    return false;
}

Math::Point Cephalometry::ComputePointPosition(const CephalometryPoint& point, PositionWalk& walk) const
{
    if (point.isToothPoint) {
        if (!owner)
            return Undefined;
        Math::Matrix matrix;
        owner->GetObjectMatrix(matrix, point.toothPoint.objectId);
        const Math::Point world = point.toothPoint.point.Transform(matrix);
        // The tooth point is carried along by its object's current matrix, then flattened onto the
        // picture plane x = 0.
        return Math::Point(0.0f, world.y, world.z);
    }
    // Takes P1 and P2 directly, whatever the kind of the line. It fails only for a missing line;
    // undefined ends come through as NaN and spoil the result by themselves.
    const auto lineEnds = [&](int line, D3& a, D3& b) {
        const CephalometryLine* l = GetLine(line);
        if (!l)
            return false;
        a = D3(StoredPosition(l->p1, walk));
        b = D3(StoredPosition(l->p2, walk));
        return true;
    };
    switch (point.kind) {
    case 1: {
        D3 a, b;
        if (!lineEnds(point.arg1, a, b))
            return Undefined;
        return Foot(a, b, D3(StoredPosition(point.arg2, walk))).ToPoint();
    }
    case 2: {
        const D3 p(StoredPosition(point.arg1, walk)), q(StoredPosition(point.arg2, walk));
        return (p + (q - p) * 0.5).ToPoint();
    }
    // Crossing of the two infinite lines in y and z, which may lie outside both segments. For A
    // (0,0), B (4,4), C (0,4), D (4,0) as (y,z): d1 = 0, d2 = 16, den = 32, and the crossing is
    // (2,2).
    case 3: {
        D3 A, B, C, D;
        if (!lineEnds(point.arg1, A, B) || !lineEnds(point.arg2, C, D))
            return Undefined;
        const double d1 = A.z * B.y - A.y * B.z;
        const double d2 = D.y * C.z - C.y * D.z;
        const double den = (C.y - D.y) * (A.z - B.z) - (A.y - B.y) * (C.z - D.z);
        if (den == 0.0)
            return Undefined;
        return D3(0.0, ((C.y - D.y) * d1 - (A.y - B.y) * d2) / den, ((C.z - D.z) * d1 - (A.z - B.z) * d2) / den)
            .ToPoint();
    }
    default:
        return point.position;
    }
}

bool Cephalometry::GetLineEnds(int index, Math::Point& first, Math::Point& second) const
{
    const CephalometryLine* line = GetLine(index);
    if (!line)
        return false;
    const D3 e1(GetPointPosition(line->p1)), e2(GetPointPosition(line->p2));
    if (line->kind == 1 || line->kind == 2) {
        // Perpendicular to P1-P2 within the picture: a segment of 60 centred on the chosen point.
        const D3 h = e1 - e2;
        const D3 axis(0.0, 1.0, 0.0);
        // The double cross product is perpendicular to h and, with both ends at x = 0, stays in
        // the picture. For h = (0,0,10) it is (0,-100,0), which the next steps scale to 30 for
        // each half.
        const D3 across = h.Cross(h.Cross(axis));
        const double length = across.Length();
        const D3 d = length == 0.0 ? D3() : across * (30.0 / length);
        const D3& centre = line->kind == 1 ? e1 : e2;
        // The two kinds run in opposite directions. The order of the ends matters to callers: it
        // decides the sign in task 2 and the angle in task 5.
        first = (line->kind == 1 ? centre - d : centre + d).ToPoint();
        second = (line->kind == 1 ? centre + d : centre - d).ToPoint();
    } else {
        first = e1.ToPoint();
        second = e2.ToPoint();
    }
    return IsDefined(first) && IsDefined(second);
}

float Cephalometry::GetFunctionValue(int task, int arg1, int arg2, int arg3, int arg4, bool angle,
                                     bool signedDistance) const
{
    const auto point = [this](int index) { return D3(GetPointPosition(index)); };
    const auto ends = [this](int index, D3& a, D3& b) {
        Math::Point p, q;
        const bool defined = GetLineEnds(index, p, q);
        a = D3(p);
        b = D3(q);
        return defined;
    };
    // Starting from NaN lets a case leave early with an undefined value when a line is missing or
    // has no usable ends.
    double value = Nan;
    switch (task) {
    case 1:
        value = (point(arg2) - point(arg1)).Length();
        break;
    case 2: {
        D3 e1, e2;
        if (!ends(arg2, e1, e2))
            break;
        // The cross product equals the x axis times the line's direction, so the sign tells the
        // side and flips with the order of the ends. For a line from (0,0,0) to (0,10,0) the
        // normal is (0,0,1), and the point (0,3,5) gives 5.
        const D3 normal = Unit((e2 + D3(1.0, 0.0, 0.0) - e1).Cross(e2 - e1));
        value = normal.Dot(point(arg1) - e1);
        if (!signedDistance)
            value = std::fabs(value);
        break;
    }
    case 3: {
        D3 p0, p1, q0, q1;
        if (ends(arg1, p0, p1) && ends(arg2, q0, q1))
            value = SegmentDistance(p0, p1, q0, q1);
        break;
    }
    case 4: {
        const D3 q = point(arg1), r = point(arg2), s = point(arg3);
        const double plain = ClampedAcosDegrees(Unit(q - r).Dot(Unit(s - r)));
        // s lies behind the plane through q, r and r + (r - q) x (r - s) unless the three points
        // are collinear (the plane is then degenerate and every point counts as in front).
        Math::Plane plane;
        plane.SetFromPoints(q.ToPoint(), r.ToPoint(), (r + (r - q).Cross(r - s)).ToPoint());
        const bool front = plane.IsInFront(s.ToPoint(), DBL_EPSILON);
        // With s behind the plane, front is false: a right angle at r reads 90 when angle is set
        // and 270 when it is not.
        value = front == angle ? 360.0 - plain : plain;
        break;
    }
    case 5: {
        D3 a1, a2, b1, b2;
        if (!ends(arg1, a1, a2) || !ends(arg2, b1, b2))
            break;
        const double plain = ClampedAcosDegrees(Unit(a1 - a2).Dot(Unit(b1 - b2)));
        // Both directions run from second end to first, so 30 degrees between them reads 30 with
        // angle set and 150 without.
        value = angle ? plain : 180.0 - plain;
        break;
    }
    case 6: {
        const CephalometryLine* line = GetLine(arg3);
        if (!line)
            break;
        const D3 a(GetPointPosition(line->p1)), b(GetPointPosition(line->p2));
        // Distance between the two points measured along the line only: for a line along y, the
        // points (0,2,5) and (0,9,-1) are 7 apart.
        value = (Foot(a, b, point(arg2)) - Foot(a, b, point(arg1))).Length();
        break;
    }
    // This task, like an unknown one, yields 0 and not NaN, so it counts as defined.
    case 7:
        value = 0.0;
        break;
    case 8: {
        const double denominator = (point(arg4) - point(arg3)).Length();
        // First distance as a percentage of the second: 30 against 40 gives 75. A zero second
        // distance leaves the value undefined.
        if (denominator != 0.0)
            value = (point(arg2) - point(arg1)).Length() / denominator * 100.0;
        break;
    }
    default:
        value = 0.0;
        break;
    }
    return static_cast<float>(value);
}

float Cephalometry::GetFunctionValue(int index) const
{
    const CephalometryFunction* f = GetFunction(index);
    if (!f)
        return std::numeric_limits<float>::quiet_NaN();
    // Stored functions ask for no sign, so a task 2 distance read this way is never negative.
    return GetFunctionValue(f->task, f->arg1, f->arg2, f->arg3, f->arg4, f->angle, false);
}

} // namespace Tovo::Cephalometry
