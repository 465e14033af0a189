// The smallest distance between two triangles: the closest points of two triangles that do not
// cross lie on a corner of one and the other's face, or on an edge of each.
#include "tovo/math/TriangleDistance.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Math {

namespace {

// The squared distance from p to triangle t (the closest point by the Voronoi region of p).
double PointTriangleSquared(const VectorD& p, const TriangleD& t)
{
    const VectorD& a = t[0];
    const VectorD& b = t[1];
    const VectorD& c = t[2];
    const VectorD ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    if (d1 <= 0.0 && d2 <= 0.0)
        return ap.SquaredLength();
    const VectorD bp = p - b;
    const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    if (d3 >= 0.0 && d4 <= d3)
        return bp.SquaredLength();
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return (p - (a + ab.Scale(d1 / (d1 - d3)))).SquaredLength();
    const VectorD cp = p - c;
    const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    if (d6 >= 0.0 && d5 <= d6)
        return cp.SquaredLength();
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return (p - (a + ac.Scale(d2 / (d2 - d6)))).SquaredLength();
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
        return (p - (b + (c - b).Scale((d4 - d3) / ((d4 - d3) + (d5 - d6))))).SquaredLength();
    const double sum = va + vb + vc;
    if (sum <= 0.0)
        return std::min({ap.SquaredLength(), bp.SquaredLength(), cp.SquaredLength()});
    return (p - (a + ab.Scale(vb / sum) + ac.Scale(vc / sum))).SquaredLength();
}

// The squared distance between segments p1-q1 and p2-q2.
double SegmentSegmentSquared(const VectorD& p1, const VectorD& q1, const VectorD& p2, const VectorD& q2)
{
    const VectorD d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = d1.SquaredLength(), e = d2.SquaredLength(), f = d2.Dot(r);
    double s = 0.0, t = 0.0;
    if (a <= 0.0 && e <= 0.0)
        return r.SquaredLength();
    if (a <= 0.0) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = d1.Dot(r);
        if (e <= 0.0) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = d1.Dot(d2);
            const double denominator = a * e - b * b;
            s = denominator > 0.0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return ((p1 + d1.Scale(s)) - (p2 + d2.Scale(t))).SquaredLength();
}

// Whether segment p-q passes through triangle t (its inside or border).
bool SegmentCrossesTriangle(const VectorD& p, const VectorD& q, const TriangleD& t)
{
    const VectorD normal = (t[1] - t[0]).Cross(t[2] - t[0]);
    const double dp = normal.Dot(p - t[0]);
    const double dq = normal.Dot(q - t[0]);
    if ((dp > 0.0 && dq > 0.0) || (dp < 0.0 && dq < 0.0) || dp == dq)
        return false;
    const VectorD x = p + (q - p).Scale(dp / (dp - dq));
    // Inside when x lies on the same side of the three edges as the normal says.
    for (int i = 0; i < 3; ++i)
        if ((t[(i + 1) % 3] - t[i]).Cross(x - t[i]).Dot(normal) < 0.0)
            return false;
    return true;
}

} // namespace

double TriangleDistance(const TriangleD& a, const TriangleD& b)
{
    for (int i = 0; i < 3; ++i)
        if (SegmentCrossesTriangle(a[i], a[(i + 1) % 3], b) || SegmentCrossesTriangle(b[i], b[(i + 1) % 3], a))
            return 0.0;
    double best = PointTriangleSquared(a[0], b);
    for (int i = 0; i < 3; ++i) {
        best = std::min({best, PointTriangleSquared(a[i], b), PointTriangleSquared(b[i], a)});
        for (int j = 0; j < 3; ++j)
            best = std::min(best, SegmentSegmentSquared(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3]));
    }
    return std::sqrt(best);
}

} // namespace Tovo::Math
