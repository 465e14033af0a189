// Hit tests of the picture-plane handles (arrows, rings, frame edges) and the sweep of the
// rotation sector, with the view matrix as the identity so that scene x and y are the cursor's.

#include "tovo/geometry/FrameManipulator.h"
#include "tovo/geometry/MoveManipulator.h"
#include "tovo/geometry/RotateManipulator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Tovo::Geometry::FrameManipulator;
using Tovo::Geometry::MoveManipulator;
using Tovo::Geometry::RotateManipulator;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

// A view that shrinks scene units by 0.01, so an arrow of 20 units spans 0.2 on the screen.
Matrix ScaledView()
{
    Matrix view;
    view.m[0] = 0.01;
    view.m[5] = 0.01;
    view.m[10] = 0.01;
    return view;
}

TEST(MoveManipulatorPick, CursorOnTheShaftHitsOnlyBetweenItsEnds)
{
    MoveManipulator handle;
    Point origin;
    handle.anchor = &origin;
    const Matrix view = ScaledView();
    struct Case {
        Point cursor;
        int expected;
    };
    const Case cases[] = {
        {Point(0.1f, 0.0f, 0.0f), 1},    // middle of the X arrow
        {Point(0.0f, 0.15f, 0.0f), 2},   // on the Y arrow
        {Point(0.25f, 0.0f, 0.0f), 0},   // beyond the X arrow's end
        {Point(-0.05f, 0.0f, 0.0f), 0},  // behind its start
        {Point(0.1f, 0.1f, 0.0f), 0},    // between the arrows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
        EXPECT_EQ(handle.PickAxis(view, c.cursor), c.expected);
    }
}

TEST(MoveManipulatorPick, NearBothXAndZArrowsXWinsAndAnEndOnArrowIsNeverHit)
{
    MoveManipulator handle;
    Point origin;
    handle.anchor = &origin;
    // Z seen end-on collapses to a point; lay it along x instead so both arrows overlap.
    handle.axisZ = Tovo::Math::Vector(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(handle.PickAxis(ScaledView(), Point(0.1f, 0.0f, 0.0f)), 1);
    handle.axisZ = Tovo::Math::Vector(0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(handle.HitsAxis(handle.axisZ, Point(0.0f, 0.0f, 0.0f), ScaledView()));
}

TEST(RotateManipulatorPick, DisabledRingIsSkippedAndTheNextEnabledOneAnswers)
{
    RotateManipulator handle;
    Point origin;
    handle.anchor = &origin;
    // Seen along z: the Z ring is a circle of radius size around the origin on the screen.
    const Matrix view;
    const Point onCircle(10.0f, 0.0f, 0.0f);
    handle.SetRingsEnabled(true, false, false);
    EXPECT_FALSE(handle.HitsRing(1, onCircle, view));
    EXPECT_TRUE(handle.HitsRing(3, onCircle, view));
    EXPECT_EQ(handle.PickRing(view, onCircle), 3);
    EXPECT_EQ(handle.PickRing(view, Point(5.0f, 0.0f, 0.0f)), 0);
    handle.SetRingsEnabled(false, false, false);
    EXPECT_EQ(handle.PickRing(view, onCircle), 0);
}

TEST(RotateManipulatorSector, StepsOfTenDegreesTowardsTheEnd)
{
    using Steps = std::vector<std::pair<float, float>>;
    struct Case {
        float start;
        float end;
        Steps expected;
    };
    const Case cases[] = {
        {0.0f, 25.0f, {{0.0f, 10.0f}, {10.0f, 20.0f}, {20.0f, 25.0f}}},
        {30.0f, 0.0f, {{30.0f, 20.0f}, {20.0f, 10.0f}, {10.0f, 0.0f}}},
        {0.0f, 725.0f, {{0.0f, 5.0f}}},
        {40.0f, 40.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        Steps steps;
        RotateManipulator::GetSectorSteps(c.start, c.end, steps);
        EXPECT_EQ(steps, c.expected);
    }
}

TEST(FrameManipulatorPick, EdgesAreBoundedBySideOrDiagonal)
{
    // A frame 2 wide and 1 high in the x-z plane, seen with x to the right and z upwards.
    FrameManipulator frame;
    frame.SetSize(2.0f, 1.0f);
    Matrix view;
    view.m[5] = 0.0;
    view.m[9] = 1.0;   // screen y = scene z
    view.m[6] = 1.0;   // screen z = scene y (depth), flattened by the hit test
    view.m[10] = 0.0;
    struct Case {
        Point cursor;
        int expected;
    };
    const Case cases[] = {
        {Point(1.0f, 0.5f, 0.0f), 1},     // corner of edges 1 and 3: edge 1 wins
        {Point(1.0f, 0.0f, 0.0f), 1},     // middle of edge 1
        {Point(1.0f, 0.6f, 0.0f), 1},     // beyond edge 1's end by a tenth: within the diagonal
        {Point(1.2f, -0.5f, 0.0f), 0},    // beyond edge 4's end by a tenth of its length
        {Point(0.0f, -0.5f, 0.0f), 4},    // middle of edge 4
        {Point(0.0f, 0.0f, 0.0f), 0},     // centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
        EXPECT_EQ(frame.PickEdge(view, c.cursor), c.expected);
    }
    frame.SetSize(0.0f, 0.0f);
    EXPECT_EQ(frame.PickEdge(view, Point(0.0f, 0.0f, 0.0f)), 0);
}

} // namespace
