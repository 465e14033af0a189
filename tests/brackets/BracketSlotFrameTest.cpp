// The slot frame of a bracket tooth: where it puts the slot's middle and which way its axes
// point, worked out by hand from the slot's four points.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using Math::Point;

void ExpectSlotPointNear(const Point& actual, const Point& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(BracketSlotFrame, MapsTheOriginToTheSlotMiddleAndItsAxesOntoTheSlotDirections)
{
    struct Case {
        const char* name;
        Point end0, centre, end2, up;
        // By hand: the middle of end0 and end2, and the unit directions a × b, a and b with
        // a = centre − end2, b = centre − up.
        Point middle;
        Math::Vector xAxis, yAxis, zAxis;
    };
    const Case cases[] = {
        {"axis-aligned slot, off the origin", Point(14, 20, 30), Point(10, 20, 30), Point(8, 20, 30),
         Point(10, 20, 27), Point(11, 20, 30), Math::Vector(0, -1, 0), Math::Vector(1, 0, 0), Math::Vector(0, 0, 1)},
        // a = (3, 4, 0) / 5, b = (0, 0, 2) / 2: a × b = (4, -3, 0) / 5.
        {"slot turned in its plane", Point(6, 8, 0), Point(0, 0, 0), Point(-3, -4, 0), Point(0, 0, -2),
         Point(1.5f, 2, 0), Math::Vector(0.8f, -0.6f, 0), Math::Vector(0.6f, 0.8f, 0), Math::Vector(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brackets::BracketTooth tooth(nullptr, 3);
        Brackets::BracketSettings& settings = tooth.GetSettings();
        settings.SetSlotPoint(0, c.end0);
        settings.SetSlotPoint(1, c.centre);
        settings.SetSlotPoint(2, c.end2);
        settings.SetSlotPoint(3, c.up);
        const Math::Matrix slot = tooth.GetSlotMatrix();
        ExpectSlotPointNear(Point(0, 0, 0).Transform(slot), c.middle);
        ExpectSlotPointNear(Point(1, 0, 0).Transform(slot), c.middle + c.xAxis);
        ExpectSlotPointNear(Point(0, 1, 0).Transform(slot), c.middle + c.yAxis);
        ExpectSlotPointNear(Point(0, 0, 1).Transform(slot), c.middle + c.zAxis);
    }
}

} // namespace
} // namespace Tovo::Test
