// A contour's neighbours along the arch, from the contours its scene holds (including the teeth
// skipped over when a neighbour's contour is empty), its contact zone with the right neighbour
// on rings of points and the separation plane between two crowns, each worked out by hand.

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"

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

// The separation plane between crowns 11 and 12 (upper) and 41 and 42 (lower), each crown
// bordered toward the other by a chain of two edges: own crown (0, 0, 0), (0, 1, h), (0, 2, 0);
// neighbour (1, 2, 0), (1, 1, k), (1, 0, 0), with the middle points below (upper: h = -1, k = -3)
// or above (lower: h = 2, k = 3). The plane runs through the middles of the chains' facing ends,
// (0.5, 0, 0) and (0.5, 2, 0), and the middle of the crowns' tips: the lowest chain points for
// upper crowns, the highest for lower ones, so (0.5, 1, (h + k) / 2); the other choice would put
// the three points on one line. The plane is x = 0.5, and both contours keep it.
TEST(ToothContourSeparationPlane, ThePlaneRunsBetweenTheFacingEndsAndTheTips)
{
    struct Case {
        const char* name;
        int own;
        int next;
        float h;
        float k;
    } cases[] = {{"upper", 0, 1, -1.0f, -3.0f}, {"lower", 24, 25, 2.0f, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry::Geometry scene;
        ToothContour* own = Put(scene, {c.own, true, 0});
        ToothContour* next = Put(scene, {c.next, true, 1});
        own->FindNeighbours(c.own);
        ASSERT_EQ(own->GetRightNeighbour(), c.next);
        const auto crown = [&scene](int tooth, const std::vector<Math::Point>& points) {
            Geometry::GeometryObject* mesh =
                scene.AddGeometryObject(Geometry::Geometry::GetToothObjectId(static_cast<unsigned>(tooth)), L"crown");
            mesh->CreateVertices(static_cast<unsigned>(points.size()));
            for (size_t i = 0; i < points.size(); ++i)
                mesh->GetVertices()[i].position = points[i];
            return mesh;
        };
        const Geometry::GeometryObject* ownCrown = crown(c.own, {{0, 0, 0}, {0, 1, c.h}, {0, 2, 0}});
        const Geometry::GeometryObject* nextCrown = crown(c.next, {{1, 2, 0}, {1, 1, c.k}, {1, 0, 0}});
        own->GetRightContactEdges() = {{0, 1}, {1, 2}};

        // Without the neighbour's chain there is no plane.
        own->CreateNeighbourPlane(nextCrown, ownCrown, true);
        EXPECT_FALSE(own->GetRightPlane().has_value());
        EXPECT_TRUE(own->GetPlanePoints().empty());
        // A chain edge past the crown's vertices makes none either.
        next->GetLeftContactEdges() = {{0, 1}, {1, 3}};
        own->CreateNeighbourPlane(nextCrown, ownCrown, true);
        EXPECT_FALSE(own->GetRightPlane().has_value());

        next->GetLeftContactEdges() = {{0, 1}, {1, 2}};
        own->CreateNeighbourPlane(nextCrown, ownCrown, true);
        ASSERT_TRUE(own->GetRightPlane().has_value());
        ASSERT_TRUE(next->GetLeftPlane().has_value());
        const Math::PlaneD& plane = *own->GetRightPlane();
        EXPECT_NEAR(std::fabs(plane.normal.x), 1.0, 1e-12);
        EXPECT_NEAR(plane.Distance(Math::VectorD(0.5, 7.0, -4.0)), 0.0, 1e-12);
        EXPECT_EQ(next->GetLeftPlane()->normal.x, plane.normal.x);
        EXPECT_EQ(next->GetLeftPlane()->d, plane.d);
        const std::vector<Math::VectorD>& kept = own->GetPlanePoints();
        ASSERT_EQ(kept.size(), 3u);
        EXPECT_NEAR((kept[0] - Math::VectorD(0.5, 0.0, 0.0)).Length(), 0.0, 1e-12);
        EXPECT_NEAR((kept[1] - Math::VectorD(0.5, 1.0, (c.h + c.k) / 2.0)).Length(), 0.0, 1e-12);
        EXPECT_NEAR((kept[2] - Math::VectorD(0.5, 2.0, 0.0)).Length(), 0.0, 1e-12);
    }
}

// The separation plane of crown 11 against crown 12 for borders of several shapes, each against
// the plane that stands between the two crowns, worked out from the shape. Each crown is its
// chain toward the other plus one body vertex that puts the mean of its vertices (its centre)
// where the case wants it.
TEST(ToothContourSeparationPlane, LevelBordersGetAPlaneThatStandsBetweenTheCrowns)
{
    using Math::VectorD;
    struct Case {
        const char* name;
        std::vector<VectorD> own;
        std::vector<VectorD> next;
        VectorD ownCentre;
        VectorD nextCentre;
        VectorD onPlane;
        VectorD normal;
    } cases[] = {
        {"tips below the ends", {{0, 0, 0}, {0, 1, -1}, {0, 2, 0}}, {{1, 2, 0}, {1, 1, -3}, {1, 0, 0}},
         {-1, 1, -2}, {2, 1, -2}, {0.5, 7, -4}, {1, 0, 0}},
        // The neighbour's centre sits higher: the plane through the tips still stands between.
        {"tips below, crowns at different heights", {{0, 0, 0}, {0, 1, -1}, {0, 2, 0}},
         {{1, 2, 0}, {1, 1, -3}, {1, 0, 0}}, {-1, 1, -2}, {2, 1, -0.5}, {0.5, 7, -4}, {1, 0, 0}},
        // The tips (first vertices on a tie) meet on the line through the ends.
        {"level straight border", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {{1, 2, 0}, {1, 1, 0}, {1, 0, 0}},
         {-1, 1, -2}, {2, 1, -2}, {0.5, 7, -4}, {1, 0, 0}},
        // One bowed chain a micrometre lower in its middle: the three points span a plane that
        // lies almost flat, along the line between the crowns.
        {"level bowed border, one tip a micrometre low", {{0, 0, 0}, {0.3, 1, -0.001}, {0, 2, 0}},
         {{1, 2, 0}, {0.7, 1, 0}, {1, 0, 0}}, {-1, 1, -2}, {2, 1, -2}, {0.5, 7, -4}, {1, 0, 0}},
        // The crowns stand apart along x and y alike: the plane holds the ends' line x = 0.5 and
        // faces x, the nearest it can come to the line between the centres.
        {"level border, crowns apart on a slant", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {{1, 2, 0}, {1, 1, 0}, {1, 0, 0}},
         {-1, 0, -2}, {2, 1.5, -2}, {0.5, 7, -4}, {1, 0, 0}},
        // The ends' line (0.6, 0, 0)-(1, 0, 0) runs toward the neighbour, the tips' middle is
        // (0.8, 0, 0): the plane stands square to x through the three points' mean.
        {"border ends in line with the crowns", {{0, 0, 0}, {0.2, 0, 0}, {0.4, 0, 0}},
         {{1.6, 0, 0}, {1.4, 0, 0}, {1.2, 0, 0}}, {-1, 0, -2}, {3, 0, -2}, {0.8, 3, -1}, {1, 0, 0}},
        // Crowns about one centre: the three points' plane, whatever its lean.
        {"crowns about one centre", {{0, 0, 0}, {0, 1, -1}, {0, 2, 0}}, {{1, 2, 0}, {1, 1, -3}, {1, 0, 0}},
         {0.5, 1, -2}, {0.5, 1, -2}, {0.5, 7, -4}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry::Geometry scene;
        ToothContour* own = Put(scene, {0, true, 0});
        ToothContour* next = Put(scene, {1, true, 1});
        own->FindNeighbours(0);
        ASSERT_EQ(own->GetRightNeighbour(), 1);
        const auto crown = [&scene](int tooth, const std::vector<VectorD>& chain, const VectorD& centre) {
            Geometry::GeometryObject* mesh =
                scene.AddGeometryObject(Geometry::Geometry::GetToothObjectId(static_cast<unsigned>(tooth)), L"crown");
            VectorD body = centre.Scale(static_cast<double>(chain.size() + 1));
            for (const VectorD& p : chain)
                body -= p;
            const auto point = [](const VectorD& p) {
                return Math::Point(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
            };
            mesh->CreateVertices(static_cast<unsigned>(chain.size() + 1));
            for (size_t i = 0; i < chain.size(); ++i)
                mesh->GetVertices()[i].position = point(chain[i]);
            mesh->GetVertices()[chain.size()].position = point(body);
            return mesh;
        };
        const Geometry::GeometryObject* ownCrown = crown(0, c.own, c.ownCentre);
        const Geometry::GeometryObject* nextCrown = crown(1, c.next, c.nextCentre);
        own->GetRightContactEdges() = {{0, 1}, {1, 2}};
        next->GetLeftContactEdges() = {{0, 1}, {1, 2}};
        own->CreateNeighbourPlane(nextCrown, ownCrown, false);
        ASSERT_TRUE(own->GetRightPlane().has_value());
        const Math::PlaneD& plane = *own->GetRightPlane();
        EXPECT_NEAR(std::fabs(plane.normal.Dot(c.normal)), 1.0, 1e-6);
        EXPECT_NEAR(plane.Distance(c.onPlane), 0.0, 1e-6);
        EXPECT_NEAR(next->GetLeftPlane()->Distance(c.onPlane), 0.0, 1e-6);
    }
}

} // namespace
} // namespace Tovo::Test::ContourContacts
