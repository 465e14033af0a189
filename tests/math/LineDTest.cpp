#include "tovo/geometry/Vertex.h"
#include "tovo/math/LineD.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LineDTestCases {

using namespace Tovo::Math;

TEST(MathLineD, DistancesAndProjection)
{
    LineD line;
    line.SetThroughPoints(Point(5.0f, 1.0f, 0.0f), Point(1.0f, 1.0f, 0.0f)); // y = 1, along +x
    EXPECT_EQ(line.point.x, 1.0);
    EXPECT_EQ(line.direction.x, 4.0);
    EXPECT_NEAR(line.Distance(VectorD(-7.0, 4.0, 4.0)), 5.0, 1e-12);
    EXPECT_NEAR(line.SquaredDistance(VectorD(-7.0, 4.0, 4.0)), 25.0, 1e-12);
    const Point foot = line.ProjectPoint(Point(-7.0f, 4.0f, 4.0f));
    EXPECT_TRUE(foot == Point(-7.0f, 1.0f, 0.0f));

    LineD same;
    same.SetThroughPointsD(VectorD(5.0, 1.0, 0.0), VectorD(1.0, 1.0, 0.0));
    EXPECT_EQ(same.direction.x, line.direction.x);

    Tovo::Geometry::Vertex axis(Point(1.0f, 2.0f, 3.0f));
    axis.normal = Point(0.0f, 0.0f, 2.0f);
    const LineD fromVertex(axis);
    EXPECT_EQ(fromVertex.point.y, 2.0);
    EXPECT_EQ(fromVertex.direction.z, 2.0);
}

TEST(MathLineD, ClosestPointsAndNearestApproach)
{
    const LineD xAxis(VectorD(3.0, 0.0, 0.0), VectorD(2.0, 0.0, 0.0));
    struct Case {
        LineD other;
        double limit;
        int approach;
        VectorD out1, out2;
    };
    const Case cases[] = {
        // skew: y direction through (1, 0, 1): closest points (1, 0, 0) and (1, 0, 1)
        {LineD(VectorD(1.0, 5.0, 1.0), VectorD(0.0, -1.0, 0.0)), 1.5, 2, {1, 0, 0}, {1, 0, 1}},
        {LineD(VectorD(1.0, 5.0, 1.0), VectorD(0.0, -1.0, 0.0)), 1.0, 1, {1, 0, 0}, {1, 0, 1}},
        // crossing lines meet in one point
        {LineD(VectorD(-2.0, -2.0, 0.0), VectorD(1.0, 1.0, 0.0)), 0.1, 2, {0, 0, 0}, {0, 0, 0}},
        // parallel
        {LineD(VectorD(0.0, 1.0, 0.0), VectorD(-5.0, 0.0, 0.0)), 10.0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " expected " << c.approach);
        VectorD out1(9, 9, 9), out2(9, 9, 9);
        double t1 = 0.0, t2 = 0.0;
        const bool found = xAxis.ClosestPointsWithParameters(c.other, out1, out2, t1, t2);
        EXPECT_EQ(found, c.approach != 0);
        if (found) {
            EXPECT_NEAR(out1.x, c.out1.x, 1e-12);
            EXPECT_NEAR(out1.z, c.out1.z, 1e-12);
            EXPECT_NEAR(out2.x, c.out2.x, 1e-12);
            EXPECT_NEAR(out2.z, c.out2.z, 1e-12);
            EXPECT_NEAR(xAxis.point.x + t1 * xAxis.direction.x, out1.x, 1e-12);
            EXPECT_NEAR(c.other.point.y + t2 * c.other.direction.y, out2.y, 1e-12);
            VectorD plain1, plain2;
            EXPECT_TRUE(xAxis.ClosestPoints(c.other, plain1, plain2));
            EXPECT_EQ(plain1.x, out1.x);
        }
        VectorD mid(9, 9, 9);
        EXPECT_EQ(xAxis.NearestApproach(c.other, mid, t1, t2, c.limit), c.approach);
        if (c.approach == 2) {
            EXPECT_NEAR(mid.x, (c.out1.x + c.out2.x) / 2, 1e-12);
            EXPECT_NEAR(mid.z, (c.out1.z + c.out2.z) / 2, 1e-12);
        } else {
            EXPECT_EQ(mid.x, 0.0);
            EXPECT_EQ(mid.y, 0.0);
            EXPECT_EQ(mid.z, 0.0);
        }
    }
}

}  // namespace LineDTestCases
