// Constrained Delaunay triangulation of simple polygons and of regions bounded by several rings
// (outlines with holes): the triangles cover the region exactly (their areas add up to the
// shoelace areas), keep its sides, meet edge to edge, are locally Delaunay, and after refinement
// are bounded in size; polygons that are not simple, and rings that meet or turn the wrong way
// round the region, are refused.

#include "tovo/math/ConstrainedDelaunay2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tovo::Math::ConstrainedDelaunay2D;
using Point2 = ConstrainedDelaunay2D::Point2;

const double Pi = 3.141592653589793;

double ShoelaceArea(const std::vector<Point2>& polygon)
{
    double sum = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return 0.5 * sum;
}

// The corners of a polyline from a to b in steps of at most step (a included, b not).
void AddSide(std::vector<Point2>& polygon, const Point2& a, const Point2& b, double step)
{
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step)));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        polygon.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
}

// A horseshoe like the open base of a jaw: the outer arc, the round end, the inner arc back,
// the other round end; about step apart.
std::vector<Point2> Horseshoe(double radius, double halfWidth, double step)
{
    std::vector<Point2> polygon;
    const auto arc = [&](double cx, double cy, double r, double from, double to) {
        const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(to - from) * r / step)));
        for (int i = 0; i < n; ++i) {
            const double a = from + (to - from) * i / n;
            polygon.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    const double from = 20.0 * Pi / 180.0;
    const double to = 160.0 * Pi / 180.0;
    arc(0, 0, radius + halfWidth, from, to);
    arc(radius * std::cos(to), radius * std::sin(to), halfWidth, to, to + Pi);
    arc(0, 0, radius - halfWidth, to, from);
    arc(radius * std::cos(from), radius * std::sin(from), halfWidth, from + Pi, from + 2.0 * Pi);
    return polygon;
}

long double InCircle(const Point2& a, const Point2& b, const Point2& c, const Point2& d)
{
    const long double adx = a.x - d.x, ady = a.y - d.y;
    const long double bdx = b.x - d.x, bdy = b.y - d.y;
    const long double cdx = c.x - d.x, cdy = c.y - d.y;
    return (adx * adx + ady * ady) * (bdx * cdy - bdy * cdx) + (bdx * bdx + bdy * bdy) * (cdx * ady - cdy * adx) +
           (cdx * cdx + cdy * cdy) * (adx * bdy - ady * bdx);
}

double Circumradius(const Point2& a, const Point2& b, const Point2& c)
{
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    const double bc = std::hypot(c.x - b.x, c.y - b.y);
    const double ca = std::hypot(a.x - c.x, a.y - c.y);
    const double twiceArea = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    return ab * bc * ca / (2.0 * twiceArea);
}

TEST(ConstrainedDelaunay2D, CoversSimplePolygonsWithTheirSides)
{
    struct Case {
        std::string name;
        std::vector<std::vector<Point2>> rings;
        double maxCircumradius;
        // Outlines and holes among the rings: unrefined, the region of n corners holds
        // n − 2 triangles per outline and 2 more per hole.
        int outlines = 1;
        int holes = 0;
    };
    std::vector<Point2> square;
    AddSide(square, {0, 0}, {10, 0}, 0.5);
    AddSide(square, {10, 0}, {10, 10}, 0.5);
    AddSide(square, {10, 10}, {0, 10}, 0.5);
    AddSide(square, {0, 10}, {0, 0}, 0.5);
    std::vector<Point2> clockwiseSquare(square.rbegin(), square.rend());
    const std::vector<Point2> comb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<Point2> far;
    for (const Point2& p : Horseshoe(26.0, 6.0, 0.3))
        far.push_back({p.x + 12345.0, p.y - 6789.0});
    std::vector<Point2> tiny;
    for (const Point2& p : comb)
        tiny.push_back({p.x * 1e-3, p.y * 1e-3});
    // A ring of the square's shape, side / 10 wide, its lower left corner at (x, y).
    const auto smallSquare = [](double x, double y, double side, bool counterClockwise) {
        std::vector<Point2> ring;
        AddSide(ring, {x, y}, {x + side, y}, side / 10.0);
        AddSide(ring, {x + side, y}, {x + side, y + side}, side / 10.0);
        AddSide(ring, {x + side, y + side}, {x, y + side}, side / 10.0);
        AddSide(ring, {x, y + side}, {x, y}, side / 10.0);
        if (!counterClockwise)
            std::reverse(ring.begin(), ring.end());
        return ring;
    };
    const std::vector<Point2> quad = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
    const std::vector<Point2> hole1 = {{1, 1}, {1, 3}, {2, 3}, {2, 1}};
    const std::vector<Point2> hole2 = {{3, 1}, {3, 3}, {5, 2}};
    std::vector<Point2> innerShoe = Horseshoe(26.0, 3.0, 0.1);
    std::reverse(innerShoe.begin(), innerShoe.end());
    const std::vector<Case> cases = {
        {"square, sides in steps, refined", {square}, 1.0},
        {"the same turning clockwise", {clockwiseSquare}, 1.0},
        {"comb, not refined", {comb}, HUGE_VAL},
        {"comb, refined", {comb}, 0.2},
        {"rectangle with corners on its sides", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}}, HUGE_VAL},
        {"horseshoe of a jaw's base, refined", {Horseshoe(26.0, 6.0, 0.1)}, 0.75},
        {"horseshoe far from the origin", {far}, 0.75},
        {"comb a thousand times smaller", {tiny}, 2e-4},
        {"square with a square hole, refined", {square, smallSquare(3, 4, 2, false)}, 1.0, 1, 1},
        {"the same turning the other way", {clockwiseSquare, smallSquare(3, 4, 2, true)}, 1.0, 1, 1},
        {"rectangle with two holes, not refined", {quad, hole1, hole2}, HUGE_VAL, 1, 2},
        {"two squares apart, not refined", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 0}, {4, 0}, {4, 1}, {3, 1}}}, HUGE_VAL, 2, 0},
        {"two squares apart, refined", {smallSquare(0, 0, 1, true), smallSquare(3, 0, 1, true)}, 0.2, 2, 0},
        {"horseshoe round a narrower one, refined", {Horseshoe(26.0, 6.0, 0.1), innerShoe}, 0.75, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConstrainedDelaunay2D triangulation;
        ASSERT_TRUE(triangulation.Triangulate(c.rings, c.maxCircumradius, 100000));
        const std::vector<Point2>& points = triangulation.GetPoints();
        const auto& triangles = triangulation.GetTriangles();
        // The rings' corners, ring after ring, and where each ring starts among them.
        std::vector<Point2> corners;
        std::vector<size_t> starts;
        for (const std::vector<Point2>& ring : c.rings) {
            starts.push_back(corners.size());
            corners.insert(corners.end(), ring.begin(), ring.end());
        }
        const size_t n = corners.size();
        ASSERT_GE(points.size(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(points[i].x, corners[i].x);
            EXPECT_EQ(points[i].y, corners[i].y);
        }
        if (!std::isfinite(c.maxCircumradius)) {
            EXPECT_EQ(points.size(), n);
            EXPECT_EQ(triangles.size(), n + 2 * static_cast<size_t>(c.holes) - 2 * static_cast<size_t>(c.outlines));
        }
        // Counter-clockwise triangles whose areas add up to the polygon's.
        double area = 0.0;
        std::map<std::pair<int, int>, int> directed;
        for (const auto& t : triangles) {
            const Point2& a = points[static_cast<size_t>(t[0])];
            const Point2& b = points[static_cast<size_t>(t[1])];
            const Point2& d = points[static_cast<size_t>(t[2])];
            const double twice = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
            EXPECT_GT(twice, 0.0);
            area += 0.5 * twice;
            for (int k = 0; k < 3; ++k)
                ++directed[{t[static_cast<size_t>(k)], t[static_cast<size_t>((k + 1) % 3)]}];
        }
        // Holes turn against their outline: the rings' signed areas add up to the region's.
        double polygonArea = 0.0;
        for (const std::vector<Point2>& ring : c.rings)
            polygonArea += ShoelaceArea(ring);
        EXPECT_NEAR(area, std::fabs(polygonArea), 1e-9 * std::fabs(polygonArea));
        // Each side once, with the region on its left; every other edge twice, once each way.
        const bool counterClockwise = polygonArea > 0.0;
        for (size_t r = 0; r < c.rings.size(); ++r) {
            const size_t count = c.rings[r].size();
            for (size_t i = 0; i < count; ++i) {
                const int a = static_cast<int>(starts[r] + i);
                const int b = static_cast<int>(starts[r] + (i + 1) % count);
                const std::pair<int, int> side = counterClockwise ? std::make_pair(a, b) : std::make_pair(b, a);
                EXPECT_EQ(directed.count(side), 1u) << "ring " << r << " side " << i;
                EXPECT_EQ(directed.count({side.second, side.first}), 0u) << "ring " << r << " side " << i;
                directed.erase(side);
            }
        }
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << edge.first << " " << edge.second;
        }
        // Locally Delaunay: across every inner edge the far corner lies outside the circle, up to
        // the snapping of the points to 2^26 steps across the polygon's box (points of these
        // polygons lie on common circles).
        double extent = 0.0;
        for (const Point2& p : corners) {
            extent = std::max({extent, std::fabs(p.x - corners[0].x), std::fabs(p.y - corners[0].y)});
        }
        const double snap = extent / 67108864.0;
        std::map<std::pair<int, int>, int> apex;
        for (const auto& t : triangles) {
            for (int k = 0; k < 3; ++k)
                apex[{t[static_cast<size_t>(k)], t[static_cast<size_t>((k + 1) % 3)]}] = t[static_cast<size_t>((k + 2) % 3)];
        }
        for (const auto& t : triangles) {
            for (int k = 0; k < 3; ++k) {
                const auto across = apex.find({t[static_cast<size_t>((k + 1) % 3)], t[static_cast<size_t>(k)]});
                if (across == apex.end())
                    continue;
                const Point2& a = points[static_cast<size_t>(t[0])];
                const Point2& b = points[static_cast<size_t>(t[1])];
                const Point2& d = points[static_cast<size_t>(t[2])];
                const Point2& far = points[static_cast<size_t>(across->second)];
                const double size = std::hypot(b.x - a.x, b.y - a.y) + std::hypot(d.x - a.x, d.y - a.y) +
                                    std::hypot(far.x - a.x, far.y - a.y);
                EXPECT_LE(static_cast<double>(InCircle(a, b, d, far)), 16.0 * size * size * size * snap);
            }
        }
        // Refined: triangles away from the sides are no larger than asked.
        if (std::isfinite(c.maxCircumradius)) {
            for (const auto& t : triangles) {
                if (t[0] < static_cast<int>(n) || t[1] < static_cast<int>(n) || t[2] < static_cast<int>(n))
                    continue;
                EXPECT_LE(Circumradius(points[static_cast<size_t>(t[0])], points[static_cast<size_t>(t[1])],
                                       points[static_cast<size_t>(t[2])]),
                          c.maxCircumradius * 1.001);
            }
        }
    }
}

TEST(ConstrainedDelaunay2D, RefusesPolygonsThatAreNotSimple)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<std::string, std::vector<Point2>>> cases = {
        {"two corners", {{0, 0}, {1, 0}}},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
        {"a corner met twice", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}},
        {"a corner on another side", {{0, 0}, {4, 0}, {4, 2}, {2, 0}, {0, 2}}},
        {"a side running back over the one before", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}},
        {"all on one line", {{0, 0}, {1, 0}, {2, 0}}},
        {"a corner not a number", {{0, 0}, {1, 0}, {nan, 1}}},
    };
    for (const auto& [name, polygon] : cases) {
        SCOPED_TRACE(name);
        ConstrainedDelaunay2D triangulation;
        EXPECT_FALSE(triangulation.Triangulate(polygon, 1.0, 1000));
        EXPECT_TRUE(triangulation.GetTriangles().empty());
    }
}

TEST(ConstrainedDelaunay2D, RefusesRingsThatDoNotBoundOneRegion)
{
    const std::vector<Point2> outline = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
    const std::vector<std::pair<std::string, std::vector<std::vector<Point2>>>> cases = {
        {"no ring", {}},
        {"a hole turning as its outline", {outline, {{1, 1}, {2, 1}, {2, 3}, {1, 3}}}},
        {"two outlines turning opposite ways", {outline, {{10, 0}, {10, 4}, {16, 4}, {16, 0}}}},
        {"a hole crossing its outline", {outline, {{5, 1}, {5, 3}, {7, 2}}}},
        {"a hole touching its outline at a corner", {outline, {{6, 0}, {3, 2}, {4, 1}}}},
        {"a hole of two corners", {outline, {{1, 1}, {1, 3}}}},
        {"a hole not simple", {outline, {{1, 1}, {3, 3}, {3, 1}, {1, 3}}}},
    };
    for (const auto& [name, rings] : cases) {
        SCOPED_TRACE(name);
        ConstrainedDelaunay2D triangulation;
        EXPECT_FALSE(triangulation.Triangulate(rings, 1.0, 1000));
        EXPECT_TRUE(triangulation.GetTriangles().empty());
    }
}

} // namespace
