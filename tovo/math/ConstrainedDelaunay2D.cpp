/*
 * Triangulates a region bounded by closed rings, holes included, and adds inner points until its
 * triangles meet a shape and size limit. Triangulate drives the work: Build snaps the corners to
 * an integer grid, inserts them one by one into a large enclosing triangle, forces each ring side
 * into the mesh and marks the triangles inside; Refine then adds points there. The steps share the
 * vertex, triangle and free-slot lists, and the order matters, since Refine needs the fixed sides
 * and inside marks that Build leaves. Orientation and circle tests use exact integers, so rounding
 * can't make two of them contradict each other.
 */
#include "tovo/math/ConstrainedDelaunay2D.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace Tovo::Math {

namespace {

// The in-circle products outgrow 64 bits. The __extension__ keyword keeps pedantic builds from
// warning about the 128-bit type.
__extension__ typedef __int128 DelaunayWide;

// The polygon's box spans this many grid steps; the enclosing triangle lies a few boxes out.
// Coordinate differences stay below 2^29, so the in-circle products stay below 2^120.
constexpr int64_t DelaunayGridSteps = int64_t(1) << 26;
// The shape bound: a circumradius at most √2 times the shortest side.
constexpr double DelaunayRatio2 = 2.0;
// Distance of the off-centre from the shortest side's middle, in side lengths, for which the new
// triangle on that side has the bound ratio: √2 + √(2 − 1/4).
constexpr double DelaunayOffCentre = 1.4142135623730951 + 1.3228756555322954;

// Sign of twice the area of a, b, c: 1 for a counter-clockwise turn, -1 for clockwise, 0 on one
// line. For (0,0), (4,0), (0,3) it is 4·3 − 0·0 = 12, so 1.
template <typename P>
int DelaunayOrient(const P& a, const P& b, const P& c)
{
    const DelaunayWide d = DelaunayWide(b.x - a.x) * (c.y - a.y) - DelaunayWide(b.y - a.y) * (c.x - a.x);
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

// Positive when d lies inside the circle through the counter-clockwise a, b, c.
template <typename P>
int DelaunayInCircle(const P& a, const P& b, const P& c, const P& d)
{
    const DelaunayWide adx = a.x - d.x, ady = a.y - d.y;
    const DelaunayWide bdx = b.x - d.x, bdy = b.y - d.y;
    const DelaunayWide cdx = c.x - d.x, cdy = c.y - d.y;
    // With a, b, c = (0,0), (4,0), (0,4), the point d = (1,1) gives 16 + 40 + 40 = 96, inside. The
    // fourth corner (4,4) gives −512 + 256 + 256 = 0, on the circle, which callers treat as not
    // inside.
    const DelaunayWide det = (adx * adx + ady * ady) * (bdx * cdy - bdy * cdx) +
                             (bdx * bdx + bdy * bdy) * (cdx * ady - cdy * adx) +
                             (cdx * cdx + cdy * cdy) * (adx * bdy - ady * bdx);
    return det > 0 ? 1 : (det < 0 ? -1 : 0);
}

// Corner steps within a triangle. Side k lies opposite corner k and runs from corner Next(k) to
// corner Previous(k), so side 0 joins v[1] and v[2]. The n entries and the fixedSides bits use the
// same numbering.
int DelaunayNext(int k) { return k == 2 ? 0 : k + 1; }
int DelaunayPrevious(int k) { return k == 0 ? 2 : k - 1; }

} // namespace

// ----------------------------------------------------------------------------------------------
bool ConstrainedDelaunay2D::Triangulate(const std::vector<Point2>& polygon, double maxCircumradius,
                                        size_t maxInnerPoints)
{
    return Triangulate(std::vector<std::vector<Point2>>{polygon}, maxCircumradius, maxInnerPoints);
}

// On failure both result lists stay empty. On success the points are the ring corners in input
// order, followed by the added inner points, and the triangles index into that list.
bool ConstrainedDelaunay2D::Triangulate(const std::vector<std::vector<Point2>>& rings, double maxCircumradius,
                                        size_t maxInnerPoints)
{
    m_Points.clear();
    m_Triangles.clear();
    const bool built = Build(rings);
    if (built) {
        Refine(maxCircumradius, maxInnerPoints);
        // The corners are returned with their given coordinates, not the snapped ones. Only the
        // inner points are converted back from the grid.
        for (const std::vector<Point2>& ring : rings)
            m_Points.insert(m_Points.end(), ring.begin(), ring.end());
        for (size_t v = 3 + m_Points.size(); v < m_Grid.size(); ++v)
            m_Points.push_back({m_Origin.x + static_cast<double>(m_Grid[v].x) / m_Scale,
                                m_Origin.y + static_cast<double>(m_Grid[v].y) / m_Scale});
        // Slots freed during insertion are still in the list, so alive must be tested. Grid
        // vertices 0 to 2 belong to the enclosing triangle, hence the − 3: grid vertex 3 is output
        // point 0.
        for (const Triangle& t : m_Work) {
            if (t.alive && t.inside)
                m_Triangles.push_back({t.v[0] - 3, t.v[1] - 3, t.v[2] - 3});
        }
    }
    // The next call relies on these lists being empty: Build takes for granted that its first
    // triangle gets number 0.
    m_Grid.clear();
    m_Work.clear();
    m_Free.clear();
    m_VertexTriangle.clear();
    m_Mark.clear();
    m_Created.clear();
    return built;
}

// Returns false for input it can't triangulate: no rings, a ring under three corners, a non-finite
// coordinate, a box without extent, corners that snap to one grid point, or sides that cross or
// touch another corner.
bool ConstrainedDelaunay2D::Build(const std::vector<std::vector<Point2>>& rings)
{
    if (rings.empty())
        return false;
    // An empty first ring has no point to start from; the placeholder isn't used further, as the
    // size test below refuses that ring.
    Point2 low = rings[0].empty() ? Point2() : rings[0][0];
    Point2 high = low;
    for (const std::vector<Point2>& ring : rings) {
        if (ring.size() < 3)
            return false;
        for (const Point2& p : ring) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    // The longer side of the box sets one scale for both axes, so shapes keep their proportions.
    // Finite corners can still lie so far apart that the difference overflows, hence the second
    // test.
    const double extent = std::max(high.x - low.x, high.y - low.y);
    if (!(extent > 0.0) || !std::isfinite(extent))
        return false;
    m_Origin = low;
    m_Scale = static_cast<double>(DelaunayGridSteps) / extent;
    const int64_t g = DelaunayGridSteps;
    // The long side lies on x + y = 4g, while the box reaches at most x + y = 2g, so every corner
    // falls strictly inside. The largest difference is 6g, below the 2^29 that the exact tests
    // allow for.
    m_Grid = {{-g, -g}, {5 * g, -g}, {-g, 5 * g}};
    m_VertexTriangle.assign(3, 0);
    NewTriangle(0, 1, 2);
    m_Work[0].n = {-1, -1, -1};
    // The corners in their order: each lands next to the one before it.
    int last = 0;
    for (const std::vector<Point2>& ring : rings) {
        for (const Point2& p : ring) {
            const GridPoint q{std::llround((p.x - low.x) * m_Scale), std::llround((p.y - low.y) * m_Scale)};
            if (Insert(q, last, false) < 0)
                return false;
            last = m_VertexTriangle.back();
        }
    }
    // Corners were inserted in ring order after the three enclosing ones, so a ring's vertex
    // numbers are consecutive. The modulo joins the last corner to the first.
    int first = 3;
    for (const std::vector<Point2>& ring : rings) {
        const int corners = static_cast<int>(ring.size());
        for (int i = 0; i < corners; ++i) {
            if (!InsertPolygonSide(first + i, first + (i + 1) % corners))
                return false;
        }
        first += corners;
    }
    return MarkInside(rings);
}

// ----------------------------------------------------------------------------------------------
int ConstrainedDelaunay2D::NewTriangle(int a, int b, int c)
{
    int index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
        m_Work[static_cast<size_t>(index)] = Triangle();
    } else {
        index = static_cast<int>(m_Work.size());
        m_Work.emplace_back();
        m_Mark.push_back(0);
    }
    m_Work[static_cast<size_t>(index)].v = {a, b, c};
    return index;
}

// Redirects the link of a triangle from one neighbour to another. A negative number means that
// nothing lies beyond the side, so there is no link to change.
void ConstrainedDelaunay2D::SetNeighbour(int triangle, int from, int to)
{
    if (triangle < 0)
        return;
    Triangle& t = m_Work[static_cast<size_t>(triangle)];
    for (int k = 0; k < 3; ++k) {
        if (t.n[static_cast<size_t>(k)] == from)
            t.n[static_cast<size_t>(k)] = to;
    }
}

// Xorshift generator for the walk in Locate. A state of zero would stay zero.
uint32_t ConstrainedDelaunay2D::Random()
{
    m_Seed ^= m_Seed << 13;
    m_Seed ^= m_Seed >> 17;
    m_Seed ^= m_Seed << 5;
    return m_Seed;
}

// Walks from start towards p, crossing a side that has p on its far side, until no side does; a
// point on a side or corner counts as found. Returns -1 if the walk leaves the enclosing triangle
// or uses up its steps.
int ConstrainedDelaunay2D::Locate(const GridPoint& p, int start)
{
    int t = start;
    // The hint may name a slot that has since been freed; a triangle at the newest vertex replaces
    // it.
    if (t < 0 || static_cast<size_t>(t) >= m_Work.size() || !m_Work[static_cast<size_t>(t)].alive)
        t = m_VertexTriangle.back();
    // A walk that tries the sides in random order ends in every triangulation.
    for (size_t step = 0; step < 4 * m_Work.size() + 64; ++step) {
        const Triangle& tri = m_Work[static_cast<size_t>(t)];
        const int first = static_cast<int>(Random() % 3);
        int next = -2;
        for (int i = 0; i < 3 && next == -2; ++i) {
            const int k = (first + i) % 3;
            const GridPoint& a = m_Grid[static_cast<size_t>(tri.v[static_cast<size_t>(DelaunayNext(k))])];
            const GridPoint& b = m_Grid[static_cast<size_t>(tri.v[static_cast<size_t>(DelaunayPrevious(k))])];
            if (DelaunayOrient(a, b, p) < 0)
                next = tri.n[static_cast<size_t>(k)];
        }
        if (next == -2)
            return t;
        if (next < 0)
            return -1;
        t = next;
    }
    return -1;
}

// Adds p by removing the triangles whose circumcircle holds it and joining p to the rim of the
// gap. Returns the new vertex or -1. All refusals come before the first change to the mesh, so a
// caller can carry on after one, as Refine does. With refine set, p must also land inside the
// region.
int ConstrainedDelaunay2D::Insert(const GridPoint& p, int start, bool refine)
{
    const int t = Locate(p, start);
    if (t < 0)
        return -1;
    const Triangle& first = m_Work[static_cast<size_t>(t)];
    if (refine && !first.inside)
        return -1;
    for (int k = 0; k < 3; ++k) {
        const GridPoint& corner = m_Grid[static_cast<size_t>(first.v[static_cast<size_t>(k)])];
        if (corner.x == p.x && corner.y == p.y)
            return -1;
    }
    // The cavity: the triangles whose circumcircle holds p, reached from t without crossing a
    // side of the polygon; its rim, each side with the triangle beyond it.
    struct Rim {
        int a, b, beyond;
        bool fixed;
    };
    std::vector<int> cavity = {t};
    std::vector<Rim> rim;
    // Raising the stamp unmarks all triangles at once, without clearing m_Mark.
    ++m_Stamp;
    m_Mark[static_cast<size_t>(t)] = m_Stamp;
    for (size_t i = 0; i < cavity.size(); ++i) {
        const Triangle& c = m_Work[static_cast<size_t>(cavity[i])];
        for (int k = 0; k < 3; ++k) {
            const int m = c.n[static_cast<size_t>(k)];
            const int a = c.v[static_cast<size_t>(DelaunayNext(k))];
            const int b = c.v[static_cast<size_t>(DelaunayPrevious(k))];
            const bool fixed = (c.fixedSides >> k) & 1;
            if (!fixed && m >= 0 && m_Mark[static_cast<size_t>(m)] == m_Stamp)
                continue;
            if (!fixed && m >= 0) {
                const Triangle& o = m_Work[static_cast<size_t>(m)];
                if (DelaunayInCircle(m_Grid[static_cast<size_t>(o.v[0])], m_Grid[static_cast<size_t>(o.v[1])],
                                     m_Grid[static_cast<size_t>(o.v[2])], p) > 0) {
                    m_Mark[static_cast<size_t>(m)] = m_Stamp;
                    cavity.push_back(m);
                    continue;
                }
            }
            rim.push_back({a, b, m, fixed});
        }
    }
    // Every new triangle must turn counter-clockwise; a refinement point must lie outside the
    // circle on every polygon side it would see (it would crowd the side).
    for (const Rim& r : rim) {
        const GridPoint& a = m_Grid[static_cast<size_t>(r.a)];
        const GridPoint& b = m_Grid[static_cast<size_t>(r.b)];
        // A zero turn means that p lies on a rim side, which would give a flat triangle; this is
        // how a point exactly on a polygon side is refused.
        if (DelaunayOrient(a, b, p) <= 0)
            return -1;
        // The dot product is zero or negative when p sees a-b at 90° or more. For a = (0,0), b =
        // (10,0), the point (5,4) gives −25 + 16 = −9 and is refused, while (5,6) gives −25 + 36 =
        // 11 and passes.
        if (refine && r.fixed && DelaunayWide(a.x - p.x) * (b.x - p.x) + DelaunayWide(a.y - p.y) * (b.y - p.y) <= 0)
            return -1;
    }
    // Copied now, because first refers to a slot that is about to be reused, in a list that may
    // move. One value serves for the whole cavity, as it did not cross a polygon side.
    const bool inside = first.inside;
    const int vertex = static_cast<int>(m_Grid.size());
    m_Grid.push_back(p);
    m_VertexTriangle.push_back(0);
    // Freed before the new triangles are made, so that these take the same slots. A cavity of k
    // triangles has k + 2 rim sides, so the mesh grows by two per point.
    for (int c : cavity) {
        m_Work[static_cast<size_t>(c)].alive = false;
        m_Free.push_back(c);
    }
    m_Created.clear();
    std::vector<std::pair<int, int>> byFirst;
    std::vector<std::pair<int, int>> bySecond;
    for (const Rim& r : rim) {
        const int n = NewTriangle(r.a, r.b, vertex);
        Triangle& tri = m_Work[static_cast<size_t>(n)];
        tri.inside = inside;
        tri.n[2] = r.beyond;
        tri.fixedSides = r.fixed ? 4 : 0;
        if (r.beyond >= 0) {
            Triangle& beyond = m_Work[static_cast<size_t>(r.beyond)];
            // The side is matched by its corners, not by the old triangle number. That number may
            // already belong to a new triangle, and a triangle with two sides on the rim could
            // then get the wrong link.
            for (int k = 0; k < 3; ++k) {
                if (beyond.v[static_cast<size_t>(DelaunayNext(k))] == r.b &&
                    beyond.v[static_cast<size_t>(DelaunayPrevious(k))] == r.a)
                    beyond.n[static_cast<size_t>(k)] = n;
            }
        }
        // Each rim corner begins one rim side, so this replaces any entry that still named a
        // removed triangle.
        m_VertexTriangle[static_cast<size_t>(r.a)] = n;
        byFirst.emplace_back(r.a, n);
        bySecond.emplace_back(r.b, n);
        m_Created.push_back(n);
    }
    std::sort(byFirst.begin(), byFirst.end());
    std::sort(bySecond.begin(), bySecond.end());
    // Key with -1 sorts before every real pair of that key, so the search lands on the key's
    // entry.
    const auto find = [](const std::vector<std::pair<int, int>>& list, int key) {
        const auto it = std::lower_bound(list.begin(), list.end(), std::make_pair(key, -1));
        return it != list.end() && it->first == key ? it->second : -1;
    };
    for (int n : m_Created) {
        Triangle& tri = m_Work[static_cast<size_t>(n)];
        // New triangles are (a, b, p). Across b-p lies the one whose rim side starts at b, across
        // p-a the one whose rim side ends at a.
        tri.n[0] = find(byFirst, tri.v[1]);
        tri.n[1] = find(bySecond, tri.v[0]);
    }
    m_VertexTriangle[static_cast<size_t>(vertex)] = m_Created.front();
    return vertex;
}

// ----------------------------------------------------------------------------------------------
bool ConstrainedDelaunay2D::FindSide(int a, int b, int& triangle, int& side) const
{
    // Round a one way, and the other way from the start when a lies on the outer rim.
    const int start = m_VertexTriangle[static_cast<size_t>(a)];
    for (int way = 0; way < 2; ++way) {
        int t = start;
        for (size_t guard = 0; guard <= m_Work.size(); ++guard) {
            const Triangle& tri = m_Work[static_cast<size_t>(t)];
            int j = 0;
            while (j < 3 && tri.v[static_cast<size_t>(j)] != a)
                ++j;
            if (j == 3)
                return false;
            if (tri.v[static_cast<size_t>(DelaunayNext(j))] == b) {
                triangle = t;
                side = DelaunayPrevious(j);
                return true;
            }
            t = tri.n[static_cast<size_t>(way == 0 ? DelaunayNext(j) : DelaunayPrevious(j))];
            if (t == start)
                return false;
            if (t < 0)
                break;
        }
    }
    return false;
}

// Sets the bit in the triangles on both sides, because Insert, MakeDelaunay and MarkInside read it
// from whichever triangle they come from.
void ConstrainedDelaunay2D::SetFixed(int a, int b)
{
    int t = -1;
    int k = -1;
    if (FindSide(a, b, t, k))
        m_Work[static_cast<size_t>(t)].fixedSides |= static_cast<uint8_t>(1 << k);
    if (FindSide(b, a, t, k))
        m_Work[static_cast<size_t>(t)].fixedSides |= static_cast<uint8_t>(1 << k);
}

// Replaces the shared side q-r of two triangles by p-w. The caller must make sure that a neighbour
// exists, that the side isn't fixed, since its bit would be lost, and that the four corners form a
// convex shape.
void ConstrainedDelaunay2D::Flip(int triangle, int side)
{
    Triangle& t = m_Work[static_cast<size_t>(triangle)];
    const int neighbour = t.n[static_cast<size_t>(side)];
    Triangle& u = m_Work[static_cast<size_t>(neighbour)];
    int j = 0;
    while (u.n[static_cast<size_t>(j)] != triangle)
        ++j;
    // t = (p, q, r) with the side q-r; u = (w, r, q).
    const int p = t.v[static_cast<size_t>(side)];
    const int q = t.v[static_cast<size_t>(DelaunayNext(side))];
    const int r = t.v[static_cast<size_t>(DelaunayPrevious(side))];
    const int w = u.v[static_cast<size_t>(j)];
    const int acrossRP = t.n[static_cast<size_t>(DelaunayNext(side))];
    const int acrossPQ = t.n[static_cast<size_t>(DelaunayPrevious(side))];
    const int acrossQW = u.n[static_cast<size_t>(DelaunayNext(j))];
    const int acrossWR = u.n[static_cast<size_t>(DelaunayPrevious(j))];
    const bool fixedRP = (t.fixedSides >> DelaunayNext(side)) & 1;
    const bool fixedPQ = (t.fixedSides >> DelaunayPrevious(side)) & 1;
    const bool fixedQW = (u.fixedSides >> DelaunayNext(j)) & 1;
    const bool fixedWR = (u.fixedSides >> DelaunayPrevious(j)) & 1;
    // t becomes (p, q, w), u becomes (p, w, r).
    t.v = {p, q, w};
    t.n = {acrossQW, neighbour, acrossPQ};
    t.fixedSides = static_cast<uint8_t>((fixedQW ? 1 : 0) | (fixedPQ ? 4 : 0));
    u.v = {p, w, r};
    u.n = {acrossWR, acrossRP, triangle};
    u.fixedSides = static_cast<uint8_t>((fixedWR ? 1 : 0) | (fixedRP ? 2 : 0));
    // Only the triangles beyond q-w and r-p change partner; those beyond p-q and w-r keep theirs.
    SetNeighbour(acrossQW, neighbour, triangle);
    SetNeighbour(acrossRP, triangle, neighbour);
    m_VertexTriangle[static_cast<size_t>(p)] = triangle;
    m_VertexTriangle[static_cast<size_t>(q)] = triangle;
    m_VertexTriangle[static_cast<size_t>(w)] = triangle;
    m_VertexTriangle[static_cast<size_t>(r)] = neighbour;
}

// Restores the circle rule by flipping, starting from the listed sides and emptying the list. A
// flip can upset the four sides around the pair, so these are queued again.
void ConstrainedDelaunay2D::MakeDelaunay(std::vector<std::pair<int, int>>& sides)
{
    while (!sides.empty()) {
        const auto [a, b] = sides.back();
        sides.pop_back();
        int t = -1;
        int k = -1;
        // An earlier flip may have removed this side.
        if (!FindSide(a, b, t, k))
            continue;
        const Triangle& tri = m_Work[static_cast<size_t>(t)];
        const int u = tri.n[static_cast<size_t>(k)];
        if (u < 0 || ((tri.fixedSides >> k) & 1))
            continue;
        const Triangle& other = m_Work[static_cast<size_t>(u)];
        int j = 0;
        while (other.n[static_cast<size_t>(j)] != t)
            ++j;
        const int w = other.v[static_cast<size_t>(j)];
        const int p = tri.v[static_cast<size_t>(k)];
        // Only a point strictly inside leads to a flip. Four corners on one circle would otherwise
        // flip back and forth without end.
        if (DelaunayInCircle(m_Grid[static_cast<size_t>(tri.v[0])], m_Grid[static_cast<size_t>(tri.v[1])],
                             m_Grid[static_cast<size_t>(tri.v[2])], m_Grid[static_cast<size_t>(w)]) <= 0)
            continue;
        Flip(t, k);
        // The four outer sides of the flipped pair: (q, w), (w, r), (r, p), (p, q).
        const Triangle& flipped = m_Work[static_cast<size_t>(t)];
        const Triangle& partner = m_Work[static_cast<size_t>(u)];
        sides.emplace_back(flipped.v[1], flipped.v[2]);
        sides.emplace_back(partner.v[1], partner.v[2]);
        sides.emplace_back(partner.v[2], p);
        sides.emplace_back(p, flipped.v[1]);
    }
}

// Makes a-b a side of the mesh and fixes it. A false return can leave the mesh partly flipped;
// Build then gives up and Triangulate discards it.
bool ConstrainedDelaunay2D::InsertPolygonSide(int a, int b)
{
    int t = -1;
    int k = -1;
    if (FindSide(a, b, t, k) || FindSide(b, a, t, k)) {
        if ((m_Work[static_cast<size_t>(t)].fixedSides >> k) & 1)
            return false; // the side was met before: a corner repeats
        SetFixed(a, b);
        return true;
    }
    const GridPoint& pa = m_Grid[static_cast<size_t>(a)];
    const GridPoint& pb = m_Grid[static_cast<size_t>(b)];
    // Tells whether v lies ahead of a in the direction of b. A corner on the line but behind a
    // doesn't block the segment.
    const auto along = [&](int v) {
        const GridPoint& pv = m_Grid[static_cast<size_t>(v)];
        return DelaunayWide(pv.x - pa.x) * (pb.x - pa.x) + DelaunayWide(pv.y - pa.y) * (pb.y - pa.y) > 0;
    };
    // The triangle at a whose corner the segment a-b leaves through: (a, c, d) with c right and
    // d left of a→b. A corner on the segment means that the polygon is not simple.
    int right = -1;
    int left = -1;
    int current = -1;
    {
        const int start = m_VertexTriangle[static_cast<size_t>(a)];
        int tri = start;
        for (size_t guard = 0; guard < m_Work.size() && current < 0; ++guard) {
            const Triangle& w = m_Work[static_cast<size_t>(tri)];
            int j = 0;
            while (w.v[static_cast<size_t>(j)] != a)
                ++j;
            const int c = w.v[static_cast<size_t>(DelaunayNext(j))];
            const int d = w.v[static_cast<size_t>(DelaunayPrevious(j))];
            const int oc = DelaunayOrient(pa, pb, m_Grid[static_cast<size_t>(c)]);
            const int od = DelaunayOrient(pa, pb, m_Grid[static_cast<size_t>(d)]);
            if ((oc == 0 && along(c)) || (od == 0 && along(d)))
                return false;
            if (oc < 0 && od > 0) {
                right = c;
                left = d;
                current = tri;
            }
            tri = w.n[static_cast<size_t>(DelaunayNext(j))];
            if (tri < 0 || tri == start)
                break;
        }
    }
    if (current < 0)
        return false;
    // Walk along the segment, listing the sides it crosses.
    std::deque<std::pair<int, int>> crossed;
    for (size_t guard = 0; guard < m_Work.size(); ++guard) {
        const Triangle& tri = m_Work[static_cast<size_t>(current)];
        int k = 0;
        while (k < 3 && !(tri.v[static_cast<size_t>(DelaunayNext(k))] == right &&
                          tri.v[static_cast<size_t>(DelaunayPrevious(k))] == left))
            ++k;
        if (k == 3 || ((tri.fixedSides >> k) & 1))
            return false; // two sides of the polygon cross
        // Stored right corner first, so that FindSide later returns the triangle that has the side
        // in this direction.
        crossed.emplace_back(right, left);
        const int next = tri.n[static_cast<size_t>(k)];
        if (next < 0)
            return false;
        const Triangle& beyond = m_Work[static_cast<size_t>(next)];
        int j = 0;
        while (beyond.n[static_cast<size_t>(j)] != current)
            ++j;
        const int e = beyond.v[static_cast<size_t>(j)];
        if (e == b)
            break;
        const int o = DelaunayOrient(pa, pb, m_Grid[static_cast<size_t>(e)]);
        if (o == 0)
            return false; // a corner on the segment
        (o > 0 ? left : right) = e;
        current = next;
    }
    // Flip the crossed sides away (each flip of a convex pair ends one crossing or moves it).
    std::vector<std::pair<int, int>> created;
    // Bounds the retries: with 3 crossed sides it is 64 + 16·9 = 208 rounds.
    const size_t limit = 64 + 16 * crossed.size() * crossed.size();
    for (size_t round = 0; !crossed.empty(); ++round) {
        if (round > limit)
            return false;
        const auto [x, y] = crossed.front();
        crossed.pop_front();
        int s = -1;
        if (!FindSide(x, y, t, s))
            return false;
        const Triangle& tri = m_Work[static_cast<size_t>(t)];
        const int u = tri.n[static_cast<size_t>(s)];
        const Triangle& other = m_Work[static_cast<size_t>(u)];
        int j = 0;
        while (other.n[static_cast<size_t>(j)] != t)
            ++j;
        const int p = tri.v[static_cast<size_t>(s)];
        const int w = other.v[static_cast<size_t>(j)];
        const GridPoint& gp = m_Grid[static_cast<size_t>(p)];
        const GridPoint& gw = m_Grid[static_cast<size_t>(w)];
        // Both triangles after the flip must turn counter-clockwise. If not, the side goes to the
        // back of the queue, to be tried again once flips around it have changed its neighbours.
        if (DelaunayOrient(gp, m_Grid[static_cast<size_t>(x)], gw) <= 0 ||
            DelaunayOrient(gp, gw, m_Grid[static_cast<size_t>(y)]) <= 0) {
            crossed.emplace_back(x, y);
            continue;
        }
        Flip(t, s);
        const int op = DelaunayOrient(pa, pb, gp);
        const int ow = DelaunayOrient(pa, pb, gw);
        // If the new side still joins the two sides of the line a-b it goes back in the queue,
        // right corner first. Otherwise it is kept for MakeDelaunay, unless it is a-b itself.
        if (p != a && p != b && w != a && w != b && op * ow < 0)
            crossed.emplace_back(op < 0 ? p : w, op < 0 ? w : p);
        else if (!((p == a && w == b) || (p == b && w == a)))
            created.emplace_back(p, w);
    }
    // Fixed before MakeDelaunay runs, which could otherwise flip the segment away again.
    SetFixed(a, b);
    MakeDelaunay(created);
    return true;
}

bool ConstrainedDelaunay2D::MarkInside(const std::vector<std::vector<Point2>>& rings)
{
    // Flood from the enclosing triangle's rim; each polygon side crossed turns inside and out.
    for (Triangle& t : m_Work)
        t.inside = false;
    ++m_Stamp;
    std::vector<int> stack = {m_VertexTriangle[0]};
    m_Mark[static_cast<size_t>(stack[0])] = m_Stamp;
    while (!stack.empty()) {
        const Triangle& t = m_Work[static_cast<size_t>(stack.back())];
        stack.pop_back();
        for (int k = 0; k < 3; ++k) {
            const int n = t.n[static_cast<size_t>(k)];
            if (n < 0 || m_Mark[static_cast<size_t>(n)] == m_Stamp)
                continue;
            m_Mark[static_cast<size_t>(n)] = m_Stamp;
            // The mark carries over unchanged across a free side and is inverted across a fixed
            // one.
            m_Work[static_cast<size_t>(n)].inside = t.inside != (((t.fixedSides >> k) & 1) != 0);
            stack.push_back(n);
        }
    }
    // The region on the left of every side, or on the right of every side. A ring round the
    // region on its inner side bounds it outward, any other ring is a hole's.
    size_t corners = 0;
    size_t outlines = 0;
    size_t holes = 0;
    int leftSide = -1;
    int first = 3;
    for (const std::vector<Point2>& ring : rings) {
        const int count = static_cast<int>(ring.size());
        DelaunayWide area = 0;
        for (int i = 0; i < count; ++i) {
            const int a = first + i;
            const int b = first + (i + 1) % count;
            int t = -1;
            int k = -1;
            if (!FindSide(a, b, t, k))
                return false;
            // Every side of every ring must have the region on the same hand, so holes have to
            // turn opposite to outlines. Either overall direction is accepted.
            const int left = m_Work[static_cast<size_t>(t)].inside ? 1 : 0;
            if (leftSide >= 0 && left != leftSide)
                return false;
            leftSide = left;
            const GridPoint& pa = m_Grid[static_cast<size_t>(a)];
            const GridPoint& pb = m_Grid[static_cast<size_t>(b)];
            // Sums to twice the ring's signed area, positive when it turns counter-clockwise. A
            // counter-clockwise ring with the region on its left is an outline; a clockwise one
            // with the region on its left is a hole.
            area += DelaunayWide(pa.x) * pb.y - DelaunayWide(pa.y) * pb.x;
        }
        ((area > 0) == (leftSide == 1) ? outlines : holes) += 1;
        corners += ring.size();
        first += count;
    }
    // A region of n corners on its rings holds n − 2 triangles per outline and 2 more per hole.
    size_t inside = 0;
    for (const Triangle& t : m_Work)
        inside += t.alive && t.inside ? 1 : 0;
    // A plain square has 2 triangles: 2 + 2 = 4 corners. A square with a square hole has 8: 8 + 2
    // = 8 corners + 2.
    return inside + 2 * outlines == corners + 2 * holes;
}

// ----------------------------------------------------------------------------------------------
bool ConstrainedDelaunay2D::RefinementPoint(const Triangle& t, double maxRadius2, GridPoint& point) const
{
    double x[3];
    double y[3];
    for (int k = 0; k < 3; ++k) {
        x[k] = static_cast<double>(m_Grid[static_cast<size_t>(t.v[static_cast<size_t>(k)])].x);
        y[k] = static_cast<double>(m_Grid[static_cast<size_t>(t.v[static_cast<size_t>(k)])].y);
    }
    // Squared side k (opposite corner k), the shortest side, the circumcentre.
    double side2[3];
    for (int k = 0; k < 3; ++k) {
        const int a = DelaunayNext(k);
        const int b = DelaunayPrevious(k);
        side2[k] = (x[a] - x[b]) * (x[a] - x[b]) + (y[a] - y[b]) * (y[a] - y[b]);
    }
    const int shortest = static_cast<int>(std::min_element(side2, side2 + 3) - side2);
    const double bx = x[1] - x[0], by = y[1] - y[0];
    const double cx = x[2] - x[0], cy = y[2] - y[0];
    const double d = 2.0 * (bx * cy - by * cx);
    if (!(d > 0.0))
        return false;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    // Circumcentre relative to corner 0, so its squared length is the squared circumradius.
    const double ux = (cy * b2 - by * c2) / d;
    const double uy = (bx * c2 - cx * b2) / d;
    const double radius2 = ux * ux + uy * uy;
    // Compares squares: R² > 2·s² means R > √2·s. The smallest angle has sine s / 2R, so a
    // triangle within the bound has no angle under about 20.7°.
    const bool misshapen = radius2 > DelaunayRatio2 * side2[shortest];
    if (!misshapen && radius2 <= maxRadius2)
        return false;
    // Sides of a few grid steps are as short as the snapping allows.
    if (side2[shortest] < 16.0)
        return false;
    double px = x[0] + ux;
    double py = y[0] + uy;
    if (misshapen) {
        // Off-centre: on the way from the shortest side's middle to the circumcentre, no farther
        // than where the triangle on that side gets the bound shape.
        const int a = DelaunayNext(shortest);
        const int b = DelaunayPrevious(shortest);
        const double mx = 0.5 * (x[a] + x[b]);
        const double my = 0.5 * (y[a] + y[b]);
        const double toCentre = std::hypot(px - mx, py - my);
        // About 2.737 side lengths: a shortest side of 100 steps puts the point at most 273.7
        // steps from its middle.
        const double reach = DelaunayOffCentre * std::sqrt(side2[shortest]);
        if (toCentre > reach) {
            px = mx + (px - mx) * (reach / toCentre);
            py = my + (py - my) * (reach / toCentre);
        }
    }
    const double limit = static_cast<double>(DelaunayGridSteps);
    if (!(px >= 0.0 && px <= limit && py >= 0.0 && py <= limit))
        return false;
    point = {std::llround(px), std::llround(py)};
    return true;
}

void ConstrainedDelaunay2D::Refine(double maxCircumradius, size_t maxInnerPoints)
{
    const double gridRadius = maxCircumradius * m_Scale;
    // A limit that is zero, negative or not finite turns the size test off, and only the shape
    // counts.
    const double maxRadius2 = gridRadius > 0.0 && std::isfinite(gridRadius) ? gridRadius * gridRadius : HUGE_VAL;
    std::deque<int> queue;
    for (size_t t = 0; t < m_Work.size(); ++t) {
        if (m_Work[t].alive && m_Work[t].inside)
            queue.push_back(static_cast<int>(t));
    }
    size_t added = 0;
    while (!queue.empty() && added < maxInnerPoints) {
        const int t = queue.front();
        queue.pop_front();
        const Triangle& tri = m_Work[static_cast<size_t>(t)];
        GridPoint point;
        // A queued number may by now name a freed slot or a newer triangle in the same slot. The
        // current occupant is judged afresh, so stale entries do no harm.
        if (!tri.alive || !tri.inside || !RefinementPoint(tri, maxRadius2, point))
            continue;
        // A refused point drops the triangle from the queue, so some triangles, for example in
        // sharp corners of the polygon, can stay beyond the limits.
        if (Insert(point, t, true) < 0)
            continue;
        ++added;
        queue.insert(queue.end(), m_Created.begin(), m_Created.end());
    }
}

} // namespace Tovo::Math
