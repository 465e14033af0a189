/*
 * Checks the mapping of 3D points to 2D slice coordinates and, for movements, the way back. The
 * slice normal decides which two components survive; they are divided by the scale and the third
 * result component is 0. Points of the volume are first given the half turn of FlipXZ, while world
 * points are not. ExpectPoint does most of the comparisons, one component at a time.
 */
#include "tovo/utils/SliceProjection.h"

#include <gtest/gtest.h>

namespace {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace SliceProjectionTestCases {

using namespace Tovo::Utils;

// EXPECT_FLOAT_EQ tolerates a few units in the last place and treats -0 and 0 as equal, so
// rounding and the sign of a zero do not matter.
void ExpectPoint(const Point& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}

TEST(SliceProjection, AbsCrossMarksTheNormalAxis)
{
    ExpectPoint(AbsCross(Vector(1, 0, 0), Vector(0, 1, 0)), 0, 0, 1);
    ExpectPoint(AbsCross(Vector(0, 1, 0), Vector(1, 0, 0)), 0, 0, 1); // |-z|
    ExpectPoint(AbsCross(Vector(0, 0, 1), Vector(1, 0, 0)), 0, 1, 0);
    // The cross product is (-1, 0, 0); taking absolute values makes the result independent of the
    // direction and order of the two axes.
    ExpectPoint(AbsCross(Vector(0, -1, 0), Vector(0, 0, 1)), 1, 0, 0);
}

TEST(SliceProjection, FlipXZIsAHalfTurnAboutY)
{
    Point p(1, 2, -3);
    FlipXZ(p);
    ExpectPoint(p, -1, 2, 3);
}

TEST(SliceProjection, WorldToSliceKeepsTheTwoInPlaneComponents)
{
    Matrix shift;
    shift.Translate(10, 20, 30);
    struct Case
    {
        const char* name;
        Vector normal;
        Point expected; // for (2, 4, 6) shifted by (10, 20, 30) and scaled by 1/2
    };
    // The shifted point (12, 24, 36) halves to (6, 12, 18), from which an x normal keeps y and z,
    // a y normal x and z, a z normal x and y. With 0.7 in both x and y the x test comes first;
    // exactly 0.5 does not pass the threshold, so the last case ends in the z branch.
    const Case cases[] = {
        {"x normal", Vector(1, 0, 0), Point(12, 18, 0)},
        {"y normal", Vector(0, 1, 0), Point(6, 18, 0)},
        {"z normal", Vector(0, 0, 1), Point(6, 12, 0)},
        {"tilted normal takes the x branch", Vector(0.7f, 0.7f, 0), Point(12, 18, 0)},
        {"no axis above one half", Vector(0.5f, 0.5f, 0.5f), Point(6, 12, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectPoint(WorldToSlice(Point(2, 4, 6), shift, 2.0f, c.normal), c.expected.x, c.expected.y, c.expected.z);
        ExpectPoint(SceneToScreen(Point(2, 4, 6), shift, 2.0f, c.normal), c.expected.x, c.expected.y, c.expected.z);
    }
}

// A slice movement taken back to 3D and projected again gives the same movement, and moves
// nothing along the slice's normal.
TEST(SliceProjection, SliceDeltaTo3DUndoesTheProjectionOfAMovement)
{
    struct Case {
        Vector u, v, normal;
    };
    const Point start(3, -4, 5);
    // The second and fourth cases have swapped or negative axes. The result must not change with
    // them: only the normal they span selects the components, so the second case gives (6, 0, -3).
    for (const Case& c : {Case{Vector(0, 1, 0), Vector(0, 0, 1), Vector(1, 0, 0)},
                          Case{Vector(0, 0, -1), Vector(1, 0, 0), Vector(0, 1, 0)},
                          Case{Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)},
                          Case{Vector(0, -1, 0), Vector(-1, 0, 0), Vector(0, 0, 1)}}) {
        SCOPED_TRACE(testing::Message() << c.normal.x << c.normal.y << c.normal.z);
        // The end point comes first, then the start: from (1.5, 1) to (7.5, -2) is a movement of 6
        // and -3.
        const Point delta = SliceDeltaTo3D(7.5f, -2.0f, 1.5f, 1.0f, c.u, c.v);
        EXPECT_FLOAT_EQ(delta.x * c.normal.x + delta.y * c.normal.y + delta.z * c.normal.z, 0.0f);
        const Point before = WorldToSlice(start, Matrix(), 1.0f, c.normal);
        const Point after =
            WorldToSlice(Point(start.x + delta.x, start.y + delta.y, start.z + delta.z), Matrix(), 1.0f, c.normal);
        EXPECT_FLOAT_EQ(after.x - before.x, 6.0f);
        EXPECT_FLOAT_EQ(after.y - before.y, -3.0f);
    }
    ExpectPoint(SliceDeltaTo3D(1, 1, 1, 1, Vector(1, 0, 0), Vector(0, 0, 1)), 0, 0, 0);
}

TEST(SliceProjection, VolumePointsAreFlippedBeforeProjection)
{
    const Matrix identity;
    // The half turn makes (2, 4, 6) into (-2, 4, -6), and the y normal keeps x and z.
    ExpectPoint(VolumeToSlice(2, 4, 6, identity, 1.0f, Vector(0, 1, 0)), -2, -6, 0);
    // These axes span the x normal, which keeps 4 and -6 of the turned point; the scale 2 halves
    // them to 2 and -3.
    ExpectPoint(VolumeToSliceByAxes(2, 4, 6, identity, 2.0f, Vector(0, 1, 0), Vector(0, 0, 1)), 2, -3, 0);
    ExpectPoint(VolumeToSliceByAxes(2, 4, 6, identity, 1.0f, Vector(1, 0, 0), Vector(0, 1, 0)), -2, 4, 0);
}

} // namespace

}  // namespace SliceProjectionTestCases
