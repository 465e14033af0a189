#include "tovo/math/Plane.h"
#include "tovo/math/PlaneD.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

namespace PlaneTestCases {

using namespace Tovo::Math;

TEST(MathPlane, FromPointsIsUnnormalisedCrossProductWithDeterminantOffset)
{
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    for (int round = 0; round < 20; ++round) {
        const Point p(value(random), value(random), value(random));
        const Point q(value(random), value(random), value(random));
        const Point r(value(random), value(random), value(random));
        Plane plane;
        plane.SetFromPoints(p, q, r);
        // (a, b, c) = (R − P) × (Q − P) in double
        const double ux = double(r.x) - p.x, uy = double(r.y) - p.y, uz = double(r.z) - p.z;
        const double vx = double(q.x) - p.x, vy = double(q.y) - p.y, vz = double(q.z) - p.z;
        EXPECT_NEAR(plane.a, uy * vz - uz * vy, 1e-9);
        EXPECT_NEAR(plane.b, uz * vx - ux * vz, 1e-9);
        EXPECT_NEAR(plane.c, ux * vy - uy * vx, 1e-9);
        // d is the determinant of the rows P, Q, R
        const double det = double(p.x) * (double(q.y) * r.z - double(q.z) * r.y) -
                           double(p.y) * (double(q.x) * r.z - double(q.z) * r.x) +
                           double(p.z) * (double(q.x) * r.y - double(q.y) * r.x);
        EXPECT_NEAR(plane.d, det, 1e-7 * std::max(1.0, std::fabs(det)));
        const double length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
        EXPECT_NEAR(plane.normal.x, plane.a / length, 1e-6);
        EXPECT_NEAR(plane.normal.z, plane.c / length, 1e-6);
        for (const Point& corner : {p, q, r})
            EXPECT_NEAR(plane.SignedDistance(corner), 0.0, 1e-5);

        PlaneD planeD;
        planeD.SetFromPoints(VectorD(p), VectorD(q), VectorD(r));
        EXPECT_EQ(planeD.a, plane.a);
        EXPECT_EQ(planeD.d, plane.d);
        EXPECT_NEAR(planeD.normal.y, plane.normal.y, 1e-7);
    }
}

TEST(MathPlane, SideTestsWithTolerance)
{
    // Plane 2z − 4 = 0 (z = 2), normal (0, 0, 1): the signed distance is z − 2.
    Plane plane;
    plane.SetFromPointAndNormal(Point(5.0f, -3.0f, 2.0f), Vector(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(plane.c, 2.0);
    EXPECT_EQ(plane.d, -4.0);
    EXPECT_TRUE(plane.normal == Point(0.0f, 0.0f, 1.0f));
    PlaneD planeD;
    planeD.SetFromPointAndNormal(VectorD(5.0, -3.0, 2.0), VectorD(0.0, 0.0, 2.0));

    struct Case {
        float z;
        double tolerance;
        double evaluate;
        bool inFront;
        int side;
        bool onPlane;
    };
    const Case cases[] = {
        {3.0f, DBL_EPSILON, 2.0, true, 2, false},
        {2.0f, DBL_EPSILON, 0.0, true, 1, true},
        {1.5f, DBL_EPSILON, -1.0, false, 0, false},
        {1.5f, 0.5, -1.0, true, 1, true},  // exactly −tolerance still counts as in front
        {1.4f, 0.5, -1.2, false, 0, false},
        {2.4f, 0.5, 0.8, true, 1, true},
        {2.6f, 0.5, 1.2, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.z << " tolerance " << c.tolerance);
        const Point p(1.0f, 2.0f, c.z);
        EXPECT_NEAR(plane.Evaluate(p), c.evaluate, 1e-6);
        EXPECT_NEAR(plane.SignedDistance(p), c.evaluate / 2.0, 1e-6);
        EXPECT_NEAR(plane.Distance(p), std::fabs(c.evaluate) / 2.0, 1e-6);
        EXPECT_EQ(plane.IsInFront(p, c.tolerance), c.inFront);
        EXPECT_EQ(plane.Classify(p, c.tolerance), c.side);
        const VectorD pd(p);
        EXPECT_NEAR(planeD.Evaluate(pd), c.evaluate, 1e-6);
        EXPECT_NEAR(planeD.Distance(pd), std::fabs(c.evaluate) / 2.0, 1e-6);
        EXPECT_EQ(planeD.IsInFront(pd, c.tolerance), c.inFront);
        EXPECT_EQ(planeD.Classify(pd, c.tolerance), c.side);
        EXPECT_EQ(planeD.IsOnPlane(pd, c.tolerance), c.onPlane);
    }
}

TEST(MathPlane, IntersectLineAndParallelLines)
{
    struct Case {
        double d;             // plane z + d = 0
        Point p1, p2;
        Point expected;
    };
    const Case cases[] = {
        // crossing: the segment from z = 3 to z = −1 meets z = 0 three quarters along
        {0.0, {0, 0, 3}, {4, 0, -1}, {3, 0, 0}},
        // parallel, numerator −(1 + 0) < 0: t = −100000
        {0.0, {0, 0, 1}, {1, 0, 1}, {1 + 100000.0f, 0, 1}},
        // parallel, numerator −(1 − 2) > 0: t = +100000
        {-2.0, {0, 0, 1}, {1, 0, 1}, {1 - 100000.0f, 0, 1}},
        // parallel and on the plane, numerator exactly 0: t = −100000
        {-1.0, {0, 5, 1}, {1, 5, 1}, {1 + 100000.0f, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " p1 " << c.p1.ToString().toStdString());
        Plane plane;
        plane.SetCoefficients(0.0, 0.0, 1.0, c.d);
        const Point hit = plane.IntersectLine(c.p1, c.p2);
        EXPECT_FLOAT_EQ(hit.x, c.expected.x);
        EXPECT_FLOAT_EQ(hit.y, c.expected.y);
        EXPECT_FLOAT_EQ(hit.z, c.expected.z);
        PlaneD planeD;
        planeD.SetFromPointAndNormal(VectorD(0.0, 0.0, -c.d), VectorD(0.0, 0.0, 1.0));
        const VectorD hitD = planeD.IntersectLine(VectorD(c.p1), VectorD(c.p2));
        EXPECT_NEAR(hitD.x, c.expected.x, 1e-9 * 1e5);
        EXPECT_NEAR(hitD.z, c.expected.z, 1e-9);
    }
}

TEST(MathPlane, ProjectPointIsTheFootOfThePerpendicular)
{
    Plane plane;
    plane.SetFromPoints(Point(0, 0, 1), Point(1, 0, 2), Point(0, 1, 1)); // z = x + 1
    const Point foot = plane.ProjectPoint(Point(0.0f, 3.0f, 3.0f));
    EXPECT_NEAR(foot.x, 1.0f, 1e-6);
    EXPECT_NEAR(foot.y, 3.0f, 1e-6);
    EXPECT_NEAR(foot.z, 2.0f, 1e-6);
    EXPECT_NEAR(plane.Distance(Point(0.0f, 3.0f, 3.0f)), std::sqrt(2.0), 1e-6);

    PlaneD planeD;
    planeD.SetFromPoints(VectorD(0, 0, 1), VectorD(1, 0, 2), VectorD(0, 1, 1));
    const VectorD footD = planeD.ProjectPoint(VectorD(0.0, 3.0, 3.0));
    EXPECT_NEAR(footD.x, 1.0, 1e-12);
    EXPECT_NEAR(footD.z, 2.0, 1e-12);
}

TEST(MathPlane, ZeroPlaneFromCollinearPointsAcceptsEverythingAndProjectsNothing)
{
    Plane plane;
    plane.SetFromPoints(Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2));
    EXPECT_TRUE(plane.normal == Point());
    const Point p(3.0f, -4.0f, 5.0f);
    EXPECT_TRUE(plane.IsInFront(p, DBL_EPSILON));
    EXPECT_FALSE(plane.Distance(p) < 1e30); // no distance is below any bound
    EXPECT_TRUE(plane.ProjectPoint(p) == p);
}

TEST(MathPlane, HomogeneousOverloads)
{
    Plane plane;
    plane.SetCoefficients(0.0, 0.0, 2.0, -4.0); // z = 2
    const Point4 hit = plane.IntersectLine(Point4(0, 0, 3, 7), Point4(4, 0, 1, 7));
    EXPECT_FLOAT_EQ(hit.x, 2.0f);
    EXPECT_FLOAT_EQ(hit.z, 2.0f);
    EXPECT_EQ(hit.w, 1.0f);
    // parallel: the numerator −(2·1 − 4) = 2 itself is the parameter
    const Point4 parallel = plane.IntersectLine(Point4(1, 0, 1, 1), Point4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(parallel.x, 2.0f);

    const Point4 above(1.0f, 1.0f, 5.0f, 1.0f), below(1.0f, 1.0f, 0.5f, 1.0f);
    const Point4 foot = plane.ProjectPoint(above);
    EXPECT_FLOAT_EQ(foot.z, 2.0f);
    EXPECT_NEAR(plane.SignedDistance(above), 3.0, 1e-6);
    EXPECT_NEAR(plane.SignedDistance(below), -1.5, 1e-6);
    EXPECT_TRUE(plane.IsInFront(above, DBL_EPSILON));
    EXPECT_FALSE(plane.IsInFront(below, DBL_EPSILON));
    EXPECT_TRUE(plane.IsInFront(below, 1.5));

    const Point4 moved = Point4(1, 2, 3, 9).Add(Vector(1, 1, 1));
    EXPECT_EQ(moved.z, 4.0f);
    EXPECT_EQ(moved.w, 1.0f);
}

}  // namespace PlaneTestCases
