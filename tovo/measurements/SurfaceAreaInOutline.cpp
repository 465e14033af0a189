/*
 * Finds how much of a triangle mesh lies inside a closed outline by looking at both along the
 * outline's mean normal. The constructor fits a plane to the outline and stores its axes, the
 * projected points and their bounding box. Measure then projects the faces with the same axes,
 * weights each one's area in space by its share inside, joins the faces found into connected
 * pieces and sums the piece that the outline points lie nearest to. Measure changes no member, so
 * one object can measure several meshes given in the same coordinates.
 */
#include "tovo/measurements/SurfaceAreaInOutline.h"

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/math/VectorD.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace Tovo::Measurements {

namespace {

// Below this share of its own area a face's projection counts as edge-on.
const double EdgeOnCosine = 1e-6;
// Outlines whose vector area is below this share of the squared perimeter enclose nothing.
const double FlatOutline = 1e-7;

// Needs a vector of non-zero length. The constructor ensures this through the flatness test for
// the normal and through the choice of axis for u.
Math::VectorD Unit(const Math::VectorD& v)
{
    return v.Scale(1.0 / v.Length());
}

// Twice the signed area of a polygon.
template <class P>
double TwiceSignedArea(const std::vector<P>& polygon)
{
    // Shoelace sum, positive for a counter-clockwise polygon; the modulo closes it. (0,0), (2,0),
    // (0,2) give 0 + 4 + 0 = 4, twice the area of 2.
    double sum = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const P& a = polygon[i];
        const P& b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum;
}

// Union-find over the candidate faces.
int Root(std::vector<int>& parent, int i)
{
    // A root is its own parent. Each step points the visited entry at its grandparent, which
    // shortens the chain for later lookups without changing any root.
    while (parent[static_cast<std::size_t>(i)] != i) {
        parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        i = parent[static_cast<std::size_t>(i)];
    }
    return i;
}

} // namespace

// An early return leaves m_Bounded false, and Measure then yields 0 without using the unset axes.
SurfaceAreaInOutline::SurfaceAreaInOutline(const std::vector<Math::Point>& outline)
    : m_Outline(outline)
{
    const std::size_t count = outline.size();
    if (count < 3)
        return;
    // The cross products are taken from the mean point. This does not change the sum for a closed
    // outline, but it keeps the terms small when the mesh lies far from the origin.
    Math::VectorD origin;
    for (const Math::Point& p : outline)
        origin += Math::VectorD(p);
    origin = origin.Scale(1.0 / double(count));
    Math::VectorD normal;
    double perimeter = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const Math::VectorD a = Math::VectorD(outline[i]) - origin;
        const Math::VectorD b = Math::VectorD(outline[(i + 1) % count]) - origin;
        normal += a.Cross(b);
        perimeter += (b - a).Length();
    }
    // Both sides are areas, so the test does not depend on the size of the outline: a 10 by 10
    // square compares 100 with 1e-7 * 40 * 40 = 0.00016. Coincident points compare 0 with 0 and
    // return, and the negated form also returns on NaN.
    if (!(normal.Length() * 0.5 > FlatOutline * perimeter * perimeter))
        return;
    normal = Unit(normal);
    // u, v and the normal are right-handed, so the outline runs counter-clockwise in (u, v).
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    // Taking the axis of the normal's smallest component keeps the two well away from parallel, so
    // their cross product cannot vanish. A normal of (0,0,1) picks (1,0,0), which gives u =
    // (0,-1,0) and v = (1,0,0).
    const Math::VectorD axis = ax <= ay && ax <= az ? Math::VectorD(1, 0, 0)
                               : ay <= az           ? Math::VectorD(0, 1, 0)
                                                    : Math::VectorD(0, 0, 1);
    const Math::VectorD u = Unit(axis.Cross(normal));
    const Math::VectorD v = normal.Cross(u);
    m_Origin[0] = origin.x, m_Origin[1] = origin.y, m_Origin[2] = origin.z;
    m_U[0] = u.x, m_U[1] = u.y, m_U[2] = u.z;
    m_V[0] = v.x, m_V[1] = v.y, m_V[2] = v.z;
    // Project reads m_Origin, m_U and m_V, so they have to be filled in before this loop.
    for (const Math::Point& p : outline)
        m_Projected.push_back(Project(p));
    m_Min = m_Max = m_Projected.front();
    for (const Point2& q : m_Projected) {
        m_Min.x = std::min(m_Min.x, q.x), m_Min.y = std::min(m_Min.y, q.y);
        m_Max.x = std::max(m_Max.x, q.x), m_Max.y = std::max(m_Max.y, q.y);
    }
    m_Bounded = true;
}

// Drops the component along the normal. The outline's mean point maps to (0,0), which InsideShare
// uses as the apex of its fan.
SurfaceAreaInOutline::Point2 SurfaceAreaInOutline::Project(const Math::Point& p) const
{
    const double d[3] = {double(p.x) - m_Origin[0], double(p.y) - m_Origin[1], double(p.z) - m_Origin[2]};
    return Point2{d[0] * m_U[0] + d[1] * m_U[1] + d[2] * m_U[2], d[0] * m_V[0] + d[1] * m_V[1] + d[2] * m_V[2]};
}

// Casts a ray towards +x and flips on each edge it crosses. Comparing with > on both ends counts a
// corner at the ray's height once and skips horizontal edges, so the division never meets b.y ==
// a.y. For (1,1) in the square from (0,0) to (2,2) only the edge at x = 2 flips, which makes it
// inside.
bool SurfaceAreaInOutline::Encloses(const Point2& p) const
{
    bool inside = false;
    for (std::size_t i = 0, j = m_Projected.size() - 1; i < m_Projected.size(); j = i++) {
        const Point2& a = m_Projected[i];
        const Point2& b = m_Projected[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double SurfaceAreaInOutline::InsideShare(const Point2 triangle[3]) const
{
    // The outline's indicator is the sum of the signed indicators of the fan triangles from the
    // origin over its edges, so the triangle's share inside is the sum of the fan triangles'
    // signed overlaps with it; each overlap is a convex clip.
    Point2 t[3] = {triangle[0], triangle[1], triangle[2]};
    // The clip below keeps what lies to the left of each edge, which is the inside only for a
    // counter-clockwise triangle. The area is not 0 here, because Measure calls this only for
    // faces whose projection passes the edge-on test.
    double twiceArea = TwiceSignedArea(std::vector<Point2>(t, t + 3));
    if (twiceArea < 0.0) {
        std::swap(t[1], t[2]);
        twiceArea = -twiceArea;
    }
    Point2 lo = t[0], hi = t[0];
    for (const Point2& q : t) {
        lo.x = std::min(lo.x, q.x), lo.y = std::min(lo.y, q.y);
        hi.x = std::max(hi.x, q.x), hi.y = std::max(hi.y, q.y);
    }
    if (hi.x < m_Min.x || hi.y < m_Min.y || lo.x > m_Max.x || lo.y > m_Max.y)
        return 0.0;
    double overlap = 0.0;
    std::vector<Point2> polygon, clipped;
    for (std::size_t i = 0; i < m_Projected.size(); ++i) {
        const Point2& a = m_Projected[i];
        const Point2& b = m_Projected[(i + 1) % m_Projected.size()];
        // The 0.0 in each bound is the fan's apex at the origin, which belongs to every fan
        // triangle.
        if (std::max({0.0, a.x, b.x}) < lo.x || std::min({0.0, a.x, b.x}) > hi.x ||
            std::max({0.0, a.y, b.y}) < lo.y || std::min({0.0, a.y, b.y}) > hi.y)
            continue;
        polygon = {Point2{0.0, 0.0}, a, b};
        // Each pass cuts the polygon with one edge of t and feeds the result to the next. Clipping
        // keeps the direction of travel, so a fan triangle that runs clockwise adds a negative
        // overlap; this is how outlines with dents come out right.
        for (int e = 0; e < 3 && !polygon.empty(); ++e) {
            const Point2& p = t[e];
            const Point2& q = t[(e + 1) % 3];
            const auto side = [&](const Point2& r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
            clipped.clear();
            for (std::size_t k = 0; k < polygon.size(); ++k) {
                const Point2& c = polygon[k];
                const Point2& d = polygon[(k + 1) % polygon.size()];
                const double sc = side(c), sd = side(d);
                if (sc >= 0.0)
                    clipped.push_back(c);
                if ((sc >= 0.0) != (sd >= 0.0)) {
                    // The fraction of the way from c to d at which side becomes 0: values 3 and -1
                    // give 3 / 4 = 0.75. The signs differ here, so the divisor is not 0.
                    const double s = sc / (sc - sd);
                    clipped.push_back(Point2{c.x + (d.x - c.x) * s, c.y + (d.y - c.y) * s});
                }
            }
            polygon.swap(clipped);
        }
        if (polygon.size() >= 3)
            overlap += TwiceSignedArea(polygon);
    }
    // Both terms are twice an area, so the factor cancels. The clamp takes up rounding and the
    // parts that a self-crossing outline winds round twice or backwards.
    return std::clamp(overlap / twiceArea, 0.0, 1.0);
}

double SurfaceAreaInOutline::Measure(const Geometry::Vertex* vertices, const Geometry::Face* faces,
                                     int faceCount) const
{
    if (!m_Bounded)
        return 0.0;
    // The faces with a part inside, their area inside and their centres.
    std::vector<int> candidates;
    std::vector<double> areas;
    std::vector<Math::VectorD> centres;
    for (int f = 0; f < faceCount; ++f) {
        Math::VectorD corner[3];
        Point2 projected[3];
        for (int k = 0; k < 3; ++k) {
            const Math::Point& p = vertices[faces[f].corners[k]].position;
            corner[k] = Math::VectorD(p);
            projected[k] = Project(p);
        }
        // The area is taken in space and the projection serves only for the share, so a slanted
        // face is not foreshortened: a face of area 10 that projects to 5 and lies half inside
        // counts 5, not 2.5.
        const double area = (corner[1] - corner[0]).Cross(corner[2] - corner[0]).Length() * 0.5;
        const double projectedArea =
            std::fabs(TwiceSignedArea(std::vector<Point2>(projected, projected + 3))) * 0.5;
        const Math::VectorD centre = (corner[0] + corner[1] + corner[2]).Scale(1.0 / 3.0);
        double share = 0.0;
        // A projection this thin gives no dependable ratio, so an edge-on face counts wholly or
        // not at all, depending on its centre.
        if (projectedArea > EdgeOnCosine * area)
            share = InsideShare(projected);
        else if (area > 0.0)
            share = Encloses(Project(Math::Point(float(centre.x), float(centre.y), float(centre.z)))) ? 1.0 : 0.0;
        if (share <= 0.0)
            continue;
        candidates.push_back(f);
        areas.push_back(area * share);
        centres.push_back(centre);
    }
    if (candidates.empty())
        return 0.0;
    // Pieces joined through shared edges.
    std::vector<int> parent(candidates.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Maps an edge to the first candidate that has it. Only faces with a share inside take part,
    // so two pieces that join only outside the outline stay separate.
    std::unordered_map<uint64_t, int> firstAtEdge;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        const auto& corners = faces[candidates[c]].corners;
        for (int k = 0; k < 3; ++k) {
            // Ordering the indices gives both faces the same key: 7 to 3 and 3 to 7 both become (3
            // << 32) | 7. Edges match by vertex index, not by position.
            const uint32_t a = static_cast<uint32_t>(std::min(corners[k], corners[(k + 1) % 3]));
            const uint32_t b = static_cast<uint32_t>(std::max(corners[k], corners[(k + 1) % 3]));
            // emplace keeps an existing entry, so each later face at the edge is joined to the
            // first one, also when more than two share it.
            const auto found = firstAtEdge.emplace((uint64_t(a) << 32) | b, int(c));
            if (!found.second)
                parent[static_cast<std::size_t>(Root(parent, int(c)))] = Root(parent, found.first->second);
        }
    }
    // Each outline point votes for the piece of the face nearest to it.
    std::vector<int> votes(candidates.size(), 0);
    // Nearness is measured to the face centres in space, not in the projection, since stacked
    // surfaces coincide there. On equal distance the earlier candidate stays.
    for (const Math::Point& p : m_Outline) {
        const Math::VectorD q(p);
        std::size_t nearest = 0;
        for (std::size_t c = 1; c < candidates.size(); ++c)
            if ((centres[c] - q).SquaredLength() < (centres[nearest] - q).SquaredLength())
                nearest = c;
        ++votes[static_cast<std::size_t>(Root(parent, int(nearest)))];
    }
    // Votes are counted at roots and at least three are cast, so chosen is itself a root and can
    // be compared with Root below. A tie goes to the lower index.
    const int chosen = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
    double total = 0.0;
    for (std::size_t c = 0; c < candidates.size(); ++c)
        if (Root(parent, int(c)) == chosen)
            total += areas[c];
    return total;
}

} // namespace Tovo::Measurements
