/*
 * Checks how display values become scene positions, angles and plane flags, and how a grid's
 * position and rotation together place its three planes. Each grid is built on a null pointer, so
 * these setters and getters have to work without an owner.
 */
#include "tovo/geometry/Grid.h"


#include <gtest/gtest.h>

namespace {

using Tovo::Geometry::Grid;
using Tovo::Geometry::GridState;
using Tovo::Math::Point;

TEST(GridState, DisplayValuesMapToSceneAxes)
{
    struct Case {
        const char* label;
        Point position, rotation;
        Point scenePosition, sceneRotation;
    } cases[] = {
        {"display x 10 is scene x -10", Point(10, 0, 0), Point(0, 0, 0), Point(-10, 0, 0), Point(0, 0, 0)},
        {"display y is scene z", Point(0, 7, 0), Point(0, 0, 0), Point(0, 0, 7), Point(0, 0, 0)},
        {"display z is scene -y", Point(0, 0, 3), Point(0, 0, 0), Point(0, -3, 0), Point(0, 0, 0)},
        {"rotations x, -z, y", Point(0, 0, 0), Point(10, 20, 30), Point(0, 0, 0), Point(10, 30, -20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The flags go in as XY, YZ, ZX; the single false reveals a YZ flag swapped with either
        // neighbour.
        const GridState s = GridState::FromDisplay(c.position, c.rotation, true, false, true);
        EXPECT_EQ(s.position, c.scenePosition);
        EXPECT_EQ(Point(s.rotation[0], s.rotation[1], s.rotation[2]), c.sceneRotation);
        EXPECT_TRUE(s.showXY);
        EXPECT_FALSE(s.showYZ);
        EXPECT_TRUE(s.showZX);
    }
}

TEST(Grid, PlanesFollowPositionAndRotation)
{
    Grid grid(nullptr);
    grid.SetPosition(Point(0, 0, 5), false);
    grid.SetRotation(0, 0, 0, false);
    // XY through (0,1,0), (0,0,0), (1,0,0): normal (R - P) x (Q - P) = (1,-1,0) x (0,-1,0) = (0,0,-1).
    const auto xy = grid.GetXYPlane();
    EXPECT_NEAR(xy.normal.z, -1.0f, 1e-6f);
    // Without the shift to z = 5 this distance would be 5 in size, not 0.
    EXPECT_NEAR(xy.SignedDistance(Point(0, 0, 5)), 0.0, 1e-6);
    grid.SetRotation(90, 0, 0, false);
    // Turned about x by 90 degrees the XY plane stands in the scene's xz plane.
    const auto turned = grid.GetXYPlane();
    // The absolute value accepts either sense of rotation, since +90 and -90 degrees both put the
    // normal on the y axis.
    EXPECT_NEAR(std::fabs(turned.normal.y), 1.0f, 1e-5f);
    EXPECT_NEAR(turned.SignedDistance(Point(3, 0, 5)), 0.0, 1e-5);
    const auto yz = grid.GetYZPlane();
    // The 90 degree turn is still set: it leaves the YZ normal on x, its own axis, and carries the
    // ZX normal from y to z.
    EXPECT_NEAR(std::fabs(yz.normal.x), 1.0f, 1e-5f);
    const auto zx = grid.GetZXPlane();
    EXPECT_NEAR(std::fabs(zx.normal.z), 1.0f, 1e-5f);
}

TEST(Grid, PlaneSwitchChangesOnlyOnNewValue)
{
    Grid grid(nullptr);
    grid.SetXYGridVisible(true);
    // Repeating the value must keep the plane shown, which a setter that toggles would fail.
    grid.SetXYGridVisible(true);
    EXPECT_TRUE(grid.GetState().showXY);
    grid.SetZXGridVisible(false);
    EXPECT_FALSE(grid.GetState().showZX);
}

} // namespace
