#include "tovo/geometry/TriangulatePolygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TriangulatePolygonTestCases {

using namespace Tovo;

using Math::Point;


struct PolygonCase
{
    const char* name;
    std::vector<Point> points; // counter-clockwise seen from +z
};

// Signed area of a triangle seen from +z.
double SignedArea(const Point& a, const Point& b, const Point& c)
{
    return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y));
}

double PolygonArea(const std::vector<Point>& points)
{
    double area = 0.0;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        area += SignedArea(points[0], points[i], points[i + 1]);
    return area;
}

class TriangulatePolygonFill : public ::testing::TestWithParam<PolygonCase>
{
};


TEST_P(TriangulatePolygonFill, CoversThePolygonWithNMinusTwoTrianglesInBothWindings)
{
    const PolygonCase& c = GetParam();
    std::list<int> outline;
    for (int i = 0; i < static_cast<int>(c.points.size()); ++i)
        outline.push_back(i);
    std::vector<Geometry::Face> faces;
    // The filler accepts an ear when it turns with the normal: the plane normal of (g, t, l)
    // is (l − g) × (t − g), so a counter-clockwise outline is filled with the normal −z.
    Math::Vector normal(0, 0, -5);
    ASSERT_TRUE(Geometry::TriangulatePolygon(c.points, outline, faces, normal));
    EXPECT_FLOAT_EQ(normal.z, -1.0f);
    EXPECT_TRUE(outline.empty());

    const size_t n = c.points.size();
    ASSERT_EQ(faces.size(), 2 * (n - 2));
    double first = 0.0;
    double second = 0.0;
    for (size_t i = 0; i < faces.size(); i += 2) {
        const auto& a = faces[i].corners;
        const auto& b = faces[i + 1].corners;
        // The pair is one triangle in both windings: (g, l, t) then (g, t, l).
        EXPECT_EQ(a[0], b[0]);
        EXPECT_EQ(a[1], b[2]);
        EXPECT_EQ(a[2], b[1]);
        const double area = SignedArea(c.points[a[0]], c.points[a[1]], c.points[a[2]]);
        EXPECT_LT(area, 0.0) << "every triangle of the first winding faces along the normal (-z)";
        first += area;
        second += SignedArea(c.points[b[0]], c.points[b[1]], c.points[b[2]]);
    }
    EXPECT_NEAR(first, -PolygonArea(c.points), 1e-5);
    EXPECT_NEAR(second, PolygonArea(c.points), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriangulatePolygonFill,
    ::testing::Values(
        PolygonCase{"Square", {Point(0, 0, 0), Point(1, 0, 0), Point(1, 1, 0), Point(0, 1, 0)}},
        PolygonCase{"ConvexHexagon",
                    {Point(2, 0, 0), Point(1, 1.7f, 0), Point(-1, 1.7f, 0), Point(-2, 0, 0), Point(-1, -1.7f, 0),
                     Point(1, -1.7f, 0)}},
        PolygonCase{"ConcaveL",
                    {Point(0, 0, 0), Point(3, 0, 0), Point(3, 1, 0), Point(1, 1, 0), Point(1, 3, 0), Point(0, 3, 0)}},
        PolygonCase{"ConcaveArrow",
                    {Point(0, 0, 0), Point(4, 2, 0), Point(0, 4, 0), Point(1, 2, 0)}},
        PolygonCase{"CollinearPointsOnEdges",
                    {Point(0, 0, 0), Point(1, 0, 0), Point(2, 0, 0), Point(3, 0, 0), Point(3, 1, 0), Point(3, 2, 0),
                     Point(0, 2, 0), Point(0, 1, 0)}},
        PolygonCase{"NearlyCollinearSliver", {Point(0, 0, 0), Point(10, 0, 0), Point(20, 0.2f, 0)}}),
    [](const ::testing::TestParamInfo<PolygonCase>& info) { return std::string(info.param.name); });

TEST(TriangulatePolygonFailure, SelfIntersectingOutlineEndsFalseWithARemainder)
{
    // A bow tie: its two lobes turn opposite ways, so one lobe never yields an ear.
    const std::vector<Point> points{Point(0, 0, 0), Point(2, 2, 0), Point(2, 0, 0), Point(0, 2, 0)};
    std::list<int> outline{0, 1, 2, 3};
    std::vector<Geometry::Face> faces;
    Math::Vector normal(0, 0, -1);
    EXPECT_FALSE(Geometry::TriangulatePolygon(points, outline, faces, normal));
    EXPECT_FALSE(outline.empty());
}

}  // namespace TriangulatePolygonTestCases
