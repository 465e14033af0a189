#include "tovo/geometry/EdgeVertexMap.h"
#include "tovo/math/ClipTriangleByPlane.h"

#include <gtest/gtest.h>

#include <set>

namespace ClipTriangleByPlaneTestCases {

using namespace Tovo;

using Math::Point;
using Math::Triangle;

namespace {

// Plane z = 0.5 facing +z.
Math::Plane HalfPlane()
{
    Math::Plane plane;
    plane.SetFromPoints(Point(0, 0, 0.5f), Point(0, 1, 0.5f), Point(1, 0, 0.5f));
    return plane;
}

float Area(const Triangle& t)
{
    return Math::Vector(t.points[1], t.points[0]).Cross(Math::Vector(t.points[2], t.points[0])).Length() * 0.5f;
}

Math::Vector Normal(const Triangle& t)
{
    Math::Vector n = Math::Vector(t.points[1], t.points[0]).Cross(Math::Vector(t.points[2], t.points[0]));
    n.Normalize();
    return n;
}

} // namespace

TEST(ClipTriangleByPlane, WholeOrNothingWhenAllCornersAreOnOneSide)
{
    Geometry::EdgeVertexMap ids(10);
    const Triangle above(Point(0, 0, 1), Point(1, 0, 1), Point(0, 1, 2), 0, 1, 2);
    const Triangle below(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), 0, 1, 2);
    const auto kept = Math::ClipTriangleByPlane(above, HalfPlane(), ids);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].indices[2], 2);
    EXPECT_TRUE(Math::ClipTriangleByPlane(below, HalfPlane(), ids).empty());
    EXPECT_EQ(ids.GetNextId(), 10);
}

TEST(ClipTriangleByPlane, NeighboursShareTheIdsOfTheirCommonCutPoint)
{
    // Two triangles sharing the edge 1-2 in a vertical square x = 0..1, z = 0..1 (y = 0).
    const Point p0(0, 0, 0), p1(1, 0, 0), p2(0, 0, 1), p3(1, 0, 1);
    const Triangle lower(p0, p1, p2, 0, 1, 2); // one corner (2) above z = 0.5
    const Triangle upper(p1, p3, p2, 1, 3, 2); // two corners (3, 2) above
    Geometry::EdgeVertexMap ids(4);
    const auto lowerPart = Math::ClipTriangleByPlane(lower, HalfPlane(), ids);
    const auto upperPart = Math::ClipTriangleByPlane(upper, HalfPlane(), ids);
    ASSERT_EQ(lowerPart.size(), 1u);
    ASSERT_EQ(upperPart.size(), 2u);

    // Lower: (cut on edge 1-2, corner 2, cut on edge 2-0) in the triangle's own turning.
    EXPECT_EQ(lowerPart[0].indices[1], 2);
    const int cut12 = lowerPart[0].indices[0];
    const int cut20 = lowerPart[0].indices[2];
    EXPECT_EQ(cut20, ids.GetId(2, 0));
    EXPECT_EQ(cut12, ids.GetId(1, 2));
    EXPECT_NE(cut20, cut12);

    // Upper: the cut on the shared edge has the same id, and a third id is new.
    std::set<int> upperIds;
    for (const Triangle& t : upperPart)
        upperIds.insert(t.indices, t.indices + 3);
    EXPECT_TRUE(upperIds.count(cut12));
    EXPECT_TRUE(upperIds.count(ids.GetId(1, 3)));
    EXPECT_EQ(ids.GetNextId(), 7);

    // The pieces cover the half of the square above the plane and keep the facing.
    float area = 0.0f;
    for (const auto* part : {&lowerPart, &upperPart}) {
        for (const Triangle& t : *part) {
            area += Area(t);
            EXPECT_NEAR(Normal(t).y, Normal(lower).y, 1e-6f);
            for (const Point& p : t.points)
                EXPECT_GE(p.z, 0.5f - 1e-6f);
        }
    }
    EXPECT_NEAR(area, 0.5f, 1e-6f);
}

}  // namespace ClipTriangleByPlaneTestCases
