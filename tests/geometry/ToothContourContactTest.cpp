// A contour's neighbours along the arch, from the contours its scene holds (including the teeth
// skipped over when a neighbour's contour is empty), and its contact zone with the right
// neighbour on rings of points whose answer is worked out by hand.

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tovo::Test::ContourContacts {
namespace {

using Contours::ToothContour;

// A contour of the scene: its tooth index and, with points, the x of its one point.
struct Placed {
    int tooth;
    bool points;
    float x;
};

ToothContour* Put(Geometry::Geometry& scene, const Placed& placed)
{
    auto* contour = new ToothContour(&scene);
    if (placed.points)
        contour->GetPoints().emplace_back(Math::Point(placed.x, 0.0f, 0.0f), 0, 0);
    scene.GetToothContours()[placed.tooth] = contour;
    return contour;
}

// The contour of tooth t has its point at x = 0; a skipped-to contour at x = 3 is close (below
// 5), one at x = 50 is not.
TEST(ToothContourNeighbours, EachSideFollowsTheArchAndSkipsAnEmptyNeighbour)
{
    struct Case {
        const char* name;
        int tooth;
        std::vector<Placed> others;
        int right;
        int left;
    } cases[] = {
        {"11: 12 and 21", 0, {{1, true, 9}, {8, true, 9}}, 1, 8},
        {"11: 12 empty, 13 close; 21 empty", 0, {{1, false, 0}, {2, true, 3}, {8, false, 0}}, 2, -1},
        {"11: 12 empty, 13 far; no 21", 0, {{1, false, 0}, {2, true, 50}}, -1, -1},
        {"12: 11 empty and no skip past the middle", 1, {{0, false, 0}, {15, true, 3}}, -1, -1},
        {"17: 18, and no skip into 21", 6, {{7, false, 0}, {8, true, 3}, {5, true, 9}}, -1, 5},
        {"21: 11 and 22", 8, {{0, true, 9}, {9, true, 9}}, 0, 9},
        {"22: 21; 23 empty, 24 close", 9, {{8, true, 9}, {10, false, 0}, {11, true, 3}}, 8, 11},
        {"18: no 17, 16 close", 7, {{5, true, 3}}, -1, 5},
        {"18: 17 empty, 16 far", 7, {{6, false, 0}, {5, true, 50}}, -1, -1},
        {"28: 27 empty still counts", 15, {{14, false, 0}, {13, true, 3}}, 14, -1},
        {"28: no 27, 26 close", 15, {{13, true, 3}}, 13, -1},
        {"31: 41 and 32", 16, {{24, true, 9}, {17, true, 9}}, 24, 17},
        {"38: 37 empty, 36 close", 23, {{22, false, 0}, {21, true, 3}}, 21, -1},
        {"41: 42 and 31", 24, {{25, true, 9}, {16, true, 9}}, 25, 16},
        {"48: 47 empty, 46 close", 31, {{30, false, 0}, {29, true, 3}}, -1, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry::Geometry scene;
        ToothContour* contour = Put(scene, {c.tooth, true, 0});
        for (const Placed& other : c.others)
            Put(scene, other);
        contour->FindNeighbours(c.tooth);
        EXPECT_EQ(contour->GetRightNeighbour(), c.right);
        EXPECT_EQ(contour->GetLeftNeighbour(), c.left);
    }
}

// A side whose next tooth has no contour keeps what it had.
TEST(ToothContourNeighbours, ASideWithoutANextContourKeepsItsValue)
{
    Geometry::Geometry scene;
    ToothContour* contour = Put(scene, {2, true, 0});
    Put(scene, {3, true, 9});
    Put(scene, {1, true, 9});
    contour->FindNeighbours(2);
    EXPECT_EQ(contour->GetRightNeighbour(), 3);
    delete scene.GetToothContours()[3];
    scene.GetToothContours().erase(3);
    contour->FindNeighbours(2);
    EXPECT_EQ(contour->GetRightNeighbour(), 3);
    EXPECT_EQ(contour->GetLeftNeighbour(), 1);
}

// The own contour is a ring of 16 points of radius 2 around the origin, the first at (2, 0, 0);
// the right neighbour's contour one point at (3, 0, 0). The own points within 2 of it satisfy
// 13 - 12 cos(angle) < 4, so those at 0 and +-22.5 degrees: the contact point is the first, the
// ends of the zone the midpoints between (3, 0, 0) and the points at +22.5 (forward) and -22.5
// degrees (backward).
TEST(ToothContourContactZone, TheZoneEndsAtTheLastPointsNearTheNeighbour)
{
    const auto ring = [](ToothContour& contour) {
        for (int k = 0; k < 16; ++k) {
            const double angle = 2.0 * M_PI * k / 16.0;
            contour.GetPoints().emplace_back(
                Math::Point(static_cast<float>(2.0 * std::cos(angle)), static_cast<float>(2.0 * std::sin(angle)), 0.0f),
                0, 0);
        }
    };
    const double c = 2.0 * std::cos(M_PI / 8.0), s = 2.0 * std::sin(M_PI / 8.0);
    struct Case {
        const char* name;
        float neighbourX;
        bool zone;
    } cases[] = {{"near", 3.0f, true}, {"farther than 2 everywhere", 4.5f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Geometry::Geometry scene;
        ToothContour* own = Put(scene, {0, false, 0});
        ring(*own);
        Put(scene, {1, true, k.neighbourX});
        own->FindNeighbours(0);
        ASSERT_EQ(own->GetRightNeighbour(), 1);
        own->FindContactZone();
        EXPECT_NEAR(own->GetContactPoint().x, 2.0, 1e-6);
        EXPECT_NEAR(own->GetContactPoint().y, 0.0, 1e-6);
        const Math::VectorD start = own->GetContactStart(), end = own->GetContactEnd();
        if (k.zone) {
            EXPECT_NEAR(start.x, (c + 3.0) / 2.0, 1e-6);
            EXPECT_NEAR(start.y, s / 2.0, 1e-6);
            EXPECT_NEAR(end.x, (c + 3.0) / 2.0, 1e-6);
            EXPECT_NEAR(end.y, -s / 2.0, 1e-6);
        } else {
            EXPECT_EQ(start.Length(), 0.0);
            EXPECT_EQ(end.Length(), 0.0);
        }
    }
}

// Without a right neighbour nothing is found.
TEST(ToothContourContactZone, NoRightNeighbourFindsNothing)
{
    Geometry::Geometry scene;
    ToothContour* own = Put(scene, {7, true, 2});
    Put(scene, {6, true, 3});
    own->FindNeighbours(7);
    ASSERT_EQ(own->GetRightNeighbour(), -1);
    own->FindContactZone();
    EXPECT_EQ(own->GetContactPoint().Length(), 0.0);
}

} // namespace
} // namespace Tovo::Test::ContourContacts
