/*
 * Checks the triangle crossing test with a table of hand-made pairs, two cases aimed at single
 * answers of its edge test, and random pairs judged by an oracle. The oracle is built up from
 * signed volumes in Orient to OracleCross, and hands -1 upwards when a pair is too near-degenerate
 * to judge, so that the random test skips it. The last test takes the plane's own IsInFront with
 * DBL_EPSILON as the right answer for PlaneFrontTest.
 */
#include "tovo/geometry/TrianglePlanes.h"
#include "tovo/math/PlaneFrontTest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

using Tovo::Geometry::TrianglePlanes;
using Tovo::Math::Point;

namespace {

struct CrossingCase {
    const char* name;
    Point f[3];
    Point g[3];
    // The answer with f as the object and g as the argument. The roles matter for degenerate
    // input: the last two cases hold the same two triangles exchanged, and only the first of them
    // counts as a crossing.
    bool crosses;
};

// f is the triangle (0,0,0) (4,0,0) (0,4,0) in the plane z = 0.
const CrossingCase CrossingCases[] = {
    {"edge of g pierces f", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{1, 1, -1}, {1, 1, 1}, {3, 3, 1}}, true},
    {"g above f", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{1, 1, 0.5f}, {1, 1, 1}, {3, 3, 1}}, false},
    {"g straddles the plane beside f", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{5, 5, -1}, {5, 5, 1}, {6, 5, 1}}, false},
    {"g passes 0.001 beyond the edge of f", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
     {{2.001f, 2.001f, -1}, {2.001f, 2.001f, 1}, {5, 5, 1}}, false},
    {"g passes 0.001 inside the edge of f", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
     {{1.999f, 1.999f, -1}, {1.999f, 1.999f, 1}, {5, 5, 1}}, true},
    {"coplanar overlapping triangles do not cross", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
     {{1, 1, 0}, {3, 1, 0}, {1, 3, 0}}, false},
    {"degenerate g", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{1, 1, -1}, {1, 1, -1}, {1, 1, 1}}, true},
    {"degenerate f", {{1, 1, -1}, {1, 1, -1}, {1, 1, 1}}, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, false},
};

class TrianglePlanesCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(TrianglePlanesCrossing, AnswersLikeGeometry)
{
    const CrossingCase& c = GetParam();
    EXPECT_EQ(TrianglePlanes(c.f[0], c.f[1], c.f[2]).Crosses(c.g), c.crosses);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrianglePlanesCrossing, ::testing::ValuesIn(CrossingCases),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores here and
                             // needs unique names, so "g above f" becomes g_above_f; two names
                             // that differ only in punctuation would collide.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(TrianglePlanesCrossing, NarrowFacePiercingLargeFaceIsFoundInSecondRole)
{
    // The narrow face stands in the plane y = 0 and pierces the large face near the origin;
    // the large face's edges cross y = 0 far outside the narrow face.
    const Point narrow[3] = {{0, 0, -1}, {0.01f, 0, 1}, {-0.01f, 0, 1}};
    // Two edges of this face meet y = 0 at x = 5 and x = -5, while the narrow face at z = 0 spans
    // only x = -0.005 to 0.005. Only the narrow face's own edges, tested against this face, reveal
    // the crossing.
    const Point large[3] = {{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}};
    const TrianglePlanes narrowPlanes(narrow[0], narrow[1], narrow[2]);
    EXPECT_EQ(narrowPlanes.TestEdges(large), TrianglePlanes::EdgeCrossing::Outside);
    EXPECT_TRUE(narrowPlanes.Crosses(large));
    EXPECT_TRUE(TrianglePlanes(large[0], large[1], large[2]).Crosses(narrow));
}

TEST(TrianglePlanesCrossing, CornersOnOneSideStopTheTestAtOnce)
{
    const TrianglePlanes f(Point(0, 0, 0), Point(4, 0, 0), Point(0, 4, 0));
    const Point g[3] = {{1, 1, 1}, {2, 1, 3}, {1, 2, 2}};
    // OneSide says more than Outside: with corners at z = 1, 3 and 2 all of g lies above f's
    // plane, so the triangles cannot meet in either role.
    EXPECT_EQ(f.TestEdges(g), TrianglePlanes::EdgeCrossing::OneSide);
}

// Independent oracle in double precision: generic triangles intersect exactly when an edge
// of one passes through the other.
double Orient(const Point& a, const Point& b, const Point& c, const Point& d)
{
    // The result is six times the signed volume of the tetrahedron abcd. Coordinates are widened
    // before subtracting, so the differences are not rounded to float. For f's corners and d = (1,
    // 1, 1) it is 4 * 4 * 1 = 16; d on the other side gives a negative value.
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    const double wx = double(d.x) - a.x, wy = double(d.y) - a.y, wz = double(d.z) - a.z;
    return ux * (vy * wz - vz * wy) - uy * (vx * wz - vz * wx) + uz * (vx * wy - vy * wx);
}

// +1/-1 by sign; 0 when the value is too close to zero to trust either test.
int Sign(double value)
{
    // The limit applies to a volume, not a distance: for f above, whose doubled area is 16, it
    // rejects points within 1e-4 / 16 = 6.25e-6 of the plane, and for a smaller triangle the band
    // is wider.
    if (std::fabs(value) < 1e-4)
        return 0;
    return value > 0 ? 1 : -1;
}

// 1 when segment pq passes through triangle t, 0 when not, -1 when the case is near-degenerate.
int SegmentThroughTriangle(const Point& p, const Point& q, const Point t[3])
{
    const int sp = Sign(Orient(t[0], t[1], t[2], p));
    const int sq = Sign(Orient(t[0], t[1], t[2], q));
    if (sp == 0 || sq == 0)
        return -1;
    // Both ends lie clearly on one side, so the edge tests below, which might answer -1, are not
    // needed.
    if (sp == sq)
        return 0;
    // The line pq runs inside t when it passes the three directed edges on the same side. For p =
    // (1, 1, -1), q = (1, 1, 1) and t = f the values are 8, 16 and 8. Reversing t's winding makes
    // all three negative, so the signs are compared with each other and not with +1.
    const int s0 = Sign(Orient(p, q, t[0], t[1]));
    const int s1 = Sign(Orient(p, q, t[1], t[2]));
    const int s2 = Sign(Orient(p, q, t[2], t[0]));
    // Has to come before the comparison: three zeros are equal too and would count as a crossing.
    if (s0 == 0 || s1 == 0 || s2 == 0)
        return -1;
    return (s0 == s1 && s1 == s2) ? 1 : 0;
}

// 1 crossing, 0 apart, -1 near-degenerate.
int OracleCross(const Point a[3], const Point b[3])
{
    bool crossing = false;
    for (int round = 0; round < 2; ++round) {
        const Point* from = round == 0 ? a : b;
        const Point* into = round == 0 ? b : a;
        for (int k = 0; k < 3; ++k) {
            const int r = SegmentThroughTriangle(from[k], from[(k + 1) % 3], into);
            // One doubtful edge discards the whole pair, even when an earlier edge already
            // crosses.
            if (r < 0)
                return -1;
            crossing = crossing || r == 1;
        }
    }
    return crossing ? 1 : 0;
}

TEST(TrianglePlanesCrossing, AgreesWithOrientationOracleOnRandomTriangles)
{
    for (unsigned seed : {1u, 2u, 3u, 17u, 4242u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
        auto randomPoint = [&] { return Point(coordinate(random), coordinate(random), coordinate(random)); };
        int crossings = 0;
        int compared = 0;
        for (int trial = 0; trial < 20000; ++trial) {
            const Point a[3] = {randomPoint(), randomPoint(), randomPoint()};
            const Point b[3] = {randomPoint(), randomPoint(), randomPoint()};
            const int expected = OracleCross(a, b);
            if (expected < 0)
                continue;
            ++compared;
            crossings += expected;
            ASSERT_EQ(TrianglePlanes(a[0], a[1], a[2]).Crosses(b), expected == 1) << "trial " << trial;
        }
        // Both answers occur in quantity, so the comparison means something.
        EXPECT_GT(crossings, compared / 20);
        EXPECT_LT(crossings, compared - compared / 20);
    }
}

} // namespace

// Points whose signed distance lies at, just inside and just outside −DBL_EPSILON (where the
// cheap test must fall back to the division), and the zero, tiny and NaN planes.
TEST(PlaneFrontTest, AnswersLikePlaneIsInFrontAroundTheThreshold)
{
    using Tovo::Math::Plane;
    using Tovo::Math::PlaneFrontTest;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Normal {
        double a, b, c;
    };
    // The square of 1e-300 underflows to 0, so that normal, like the zero one, gets length 0 below
    // and the offset no longer changes d.
    const Normal normals[] = {{0, 0, 1}, {3, 4, 0}, {1e-3, -2e-3, 5e-4},
                              {1e-300, 0, 0}, {0, 0, 0}, {nan, 0, 1}};
    const double offsets[] = {-2.0, -1.0 - 1e-8, -1.0 - 2e-9, -1.0 - 1e-9, -1.0 - 4 * DBL_EPSILON,
                              -1.0 - DBL_EPSILON, -1.0, -1.0 + DBL_EPSILON, -1.0 + 1e-9, -1.0 + 2e-9,
                              -1.0 + 1e-8, -0.5, 0.0, 1.0, 1e300};
    // At the origin d is the offset term alone and keeps its full precision. At the second point
    // it is rounded: for the normal (3, 4, 0) it lies near 5.25, where doubles are 4 × DBL_EPSILON
    // apart, so the offsets closest to -1 merge.
    const Point points[] = {{0, 0, 0}, {0.25f, -1.5f, 3.0f}};
    int inFront = 0, behind = 0;
    for (const Normal& n : normals) {
        for (const Point& p : points) {
            for (double offset : offsets) {
                // d puts p at offset × DBL_EPSILON from the plane (in units of its length).
                const double length = std::sqrt(n.a * n.a + n.b * n.b + n.c * n.c);
                const double d = -(n.a * p.x + n.b * p.y + n.c * p.z) + offset * DBL_EPSILON * length;
                Plane plane;
                plane.SetCoefficients(n.a, n.b, n.c, d);
                const bool expected = plane.IsInFront(p, DBL_EPSILON);
                ++(expected ? inFront : behind);
                SCOPED_TRACE(testing::Message() << n.a << " " << n.b << " " << n.c << " offset " << offset);
                EXPECT_EQ(PlaneFrontTest(plane).IsInFront(p), expected);
            }
            // These values are not scaled by the length, so they also vary d for the planes of
            // length 0; -1e-320 is subnormal.
            for (double d : {-1.0, 0.0, 1.0, -1e-320, nan}) {
                Plane plane;
                plane.SetCoefficients(n.a, n.b, n.c, d - (n.a * p.x + n.b * p.y + n.c * p.z));
                SCOPED_TRACE(testing::Message() << n.a << " " << n.b << " " << n.c << " d " << d);
                EXPECT_EQ(PlaneFrontTest(plane).IsInFront(p), plane.IsInFront(p, DBL_EPSILON));
            }
        }
    }
    EXPECT_GT(inFront, 20);
    EXPECT_GT(behind, 20);
}
