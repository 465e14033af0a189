// The superimposition estimate, the overlapping objects of the other jaw and the wire direction.

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::Math::VolumePoint;

namespace {

using SuperimpositionMatrix = Tovo::Test::SceneFixture;

// Compares all 16 elements with an absolute tolerance of 1e-4 and names the element that differs,
// since float rounding rules out exact equality.
void ExpectMatrixNear(const Matrix& actual, const Matrix& expected)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual.m[k], expected.m[k], 1e-4) << "element " << k;
}

// Comparison points on tooth 11 and base points made from them by a known rigid motion.
struct PointPairs {
    // The five points do not lie in one plane, and the first three not on one line, so either
    // selection determines the rotation completely.
    std::vector<Point> local{{1, 2, 3}, {7, -1, 2}, {4, 6, -3}, {-2, 3, 5}, {3, -4, -1}};
    Matrix motion;
    PointPairs()
    {
        // Unequal shifts and angles about all three axes make an exchanged axis or a reversed
        // rotation visible in the result.
        motion.Translate(5.0f, -3.0f, 12.0f);
        motion.RotateZ(35.0f);
        motion.RotateY(-20.0f);
        motion.RotateX(12.0f);
    }
};

// Comparison points are stored in the tooth's own coordinates and base points in the scene's. The
// matrix found must therefore apply after the tooth's scene matrix, which is how the last loop
// uses it.
TEST_F(SuperimpositionMatrix, RecoversARigidMotionFromExactPairs)
{
    const PointPairs pairs;
    // This matrix takes points of the tooth into the scene. Leaving it out on either side would
    // mix two coordinate systems.
    const Matrix carry = scene->GetObjectSceneMatrix(Tovo::Test::ToothElevenId);
    auto& parameters = scene->GetParameters();
    for (const Point& p : pairs.local) {
        parameters.comparisonPoints.emplace_back(p, Tovo::Test::ToothElevenId);
        parameters.basePoints.emplace_back(p.Transform(carry).Transform(pairs.motion));
    }
    const Matrix result = scene->GetSuperimpositionMatrix();
    // The points are compared instead of the matrices, so the tolerance of 1e-3 is a distance at
    // the places that matter.
    for (const Point& p : pairs.local) {
        const Point expected = p.Transform(carry).Transform(pairs.motion);
        const Point actual = p.Transform(carry).Transform(result);
        EXPECT_NEAR(actual.x, expected.x, 1e-3);
        EXPECT_NEAR(actual.y, expected.y, 1e-3);
        EXPECT_NEAR(actual.z, expected.z, 1e-3);
    }
}

// Points are paired by index, and a comparison point without a base partner must not enter the
// estimate or its centroid.
TEST_F(SuperimpositionMatrix, ExtraComparisonPointsAreIgnored)
{
    const PointPairs pairs;
    const Matrix carry = scene->GetObjectSceneMatrix(Tovo::Test::ToothElevenId);
    auto& parameters = scene->GetParameters();
    // Three pairs are the fewest used here with a rotation; one and two pairs give a plain
    // translation in the test below.
    for (size_t i = 0; i < 3; ++i) {
        parameters.comparisonPoints.emplace_back(pairs.local[i], Tovo::Test::ToothElevenId);
        parameters.basePoints.emplace_back(pairs.local[i].Transform(carry).Transform(pairs.motion));
    }
    const Matrix threePairs = scene->GetSuperimpositionMatrix();
    // Counted by mistake, this point would move the mean x of the tooth's points from (1 + 7 + 4)
    // / 3 = 4 to (1 + 7 + 4 + 100) / 4 = 28.
    parameters.comparisonPoints.emplace_back(Point(100, 100, 100), Tovo::Test::ToothElevenId);
    ExpectMatrixNear(scene->GetSuperimpositionMatrix(), threePairs);
}

// With fewer than three pairs the result has no rotation: it moves the centroid of the comparison
// points, taken in the scene, onto that of the base points. Without any pair it is the identity.
TEST_F(SuperimpositionMatrix, FewPairsGiveTheCentroidTranslation)
{
    struct Case {
        const char* name;
        std::vector<GeometryObjectPoint> comparison;
        std::vector<VolumePoint> base;
        Vector translation;
    };
    const Matrix carry = scene->GetObjectSceneMatrix(Tovo::Test::ToothElevenId);
    // The expected translations need the comparison points in scene coordinates, as the base
    // points already are.
    const Point c0 = Point(1, 2, 3).Transform(carry), c1 = Point(3, 2, 1).Transform(carry);
    // For two pairs the base centroid is (5, 5, 0). In the last row no mesh has the id, and the
    // comparison centroid counts as the origin, leaving (5, 5, 0). Using the raw points, with
    // centroid (2, 2, 2), would give (3, 3, -2) instead.
    const std::vector<Case> cases = {
        {"no points", {}, {}, Vector()},
        {"no base points", {GeometryObjectPoint(Point(1, 2, 3), Tovo::Test::ToothElevenId)}, {}, Vector()},
        {"one pair",
         {GeometryObjectPoint(Point(1, 2, 3), Tovo::Test::ToothElevenId)},
         {VolumePoint(Point(10, 0, 0))},
         Vector(Point(10, 0, 0), c0)},
        {"two pairs",
         {GeometryObjectPoint(Point(1, 2, 3), Tovo::Test::ToothElevenId),
          GeometryObjectPoint(Point(3, 2, 1), Tovo::Test::ToothElevenId)},
         {VolumePoint(Point(10, 0, 0)), VolumePoint(Point(0, 10, 0))},
         Vector(Point(5, 5, 0), Point((c0.x + c1.x) / 2, (c0.y + c1.y) / 2, (c0.z + c1.z) / 2))},
        {"objects missing",
         {GeometryObjectPoint(Point(1, 2, 3), 0x7777), GeometryObjectPoint(Point(3, 2, 1), 0x7777)},
         {VolumePoint(Point(10, 0, 0)), VolumePoint(Point(0, 10, 0))},
         Vector(5, 5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are replaced as a whole, so no pair of an earlier row is left in the
        // estimate.
        scene->GetParameters().comparisonPoints = c.comparison;
        scene->GetParameters().basePoints = c.base;
        Matrix expected;
        expected.Translate(c.translation.x, c.translation.y, c.translation.z);
        ExpectMatrixNear(scene->GetSuperimpositionMatrix(), expected);
    }
}

using OverlappingJawObjects = Tovo::Test::SceneFixture;

TEST_F(OverlappingJawObjects, PairsObjectsOfOppositeJawsWithinTheOcclusionsReach)
{
    // The mandible moved into the maxilla's box, 0.4 mm from tooth 11's.
    Tovo::Test::MakeTetrahedron(Mesh(Tovo::Test::MandibleModelId), Point(0.6f, 0.5f, 0.5f));
    const int maxilla = Tovo::Test::MaxillaModelId, mandible = Tovo::Test::MandibleModelId;
    const int tooth = Tovo::Test::ToothElevenId;
    // The queried mesh is part of its own result. Tooth 11 is missing because it belongs to the
    // same jaw as the maxilla.
    EXPECT_EQ(scene->GetOverlappingJawObjects(maxilla), (std::set<int>{maxilla, mandible}));
    EXPECT_EQ(scene->GetOverlappingJawObjects(mandible), (std::set<int>{maxilla, tooth, mandible}));
    EXPECT_EQ(scene->GetOverlappingJawObjects(tooth), (std::set<int>{tooth, mandible}));
    // Moved down, the mandible's box lies 1.4 mm below the maxilla's and tooth 11's: its
    // occlusion still depends on them; 1.6 mm below it does not.
    for (const auto& [gap, paired] : {std::pair<float, bool>{1.4f, true}, std::pair<float, bool>{1.6f, false}}) {
        SCOPED_TRACE(gap);
        // The tetrahedron is one unit high, so its corner at z = -1 - gap puts its top at z =
        // -gap. For a gap of 1.4 that is a corner at -2.4 and a top at -1.4.
        Tovo::Test::MakeTetrahedron(Mesh(mandible), Point(0.6f, 0.5f, -1.0f - gap));
        // Three ids are the mandible, the maxilla and tooth 11; one is the mandible alone.
        EXPECT_EQ(scene->GetOverlappingJawObjects(mandible).size(), paired ? 3u : 1u);
    }
    // The mandible goes back among the upper meshes, so the remaining checks do not succeed merely
    // because it is far away.
    Tovo::Test::MakeTetrahedron(Mesh(mandible), Point(0.6f, 0.5f, 0.5f));
    EXPECT_EQ(scene->GetOverlappingJawObjects(Tovo::Test::ExtraObjectId), (std::set<int>{Tovo::Test::ExtraObjectId}));

    // A hidden mesh of the other jaw is no partner, even though its box still overlaps.
    Mesh(mandible)->GetParameters()->visible = false;
    EXPECT_EQ(scene->GetOverlappingJawObjects(maxilla), (std::set<int>{maxilla}));
}

TEST_F(OverlappingJawObjects, IdRangesIncludeTheirLastIds)
{
    struct Case {
        int upper;
        int lower;
        bool paired;
    };
    // The first row uses the last id of each jaw. The other rows go one past it, on one side at a
    // time, and the pair is lost because that mesh no longer belongs to a jaw.
    for (const Case& c : {Case{0xFF00, 0x1FF00, true}, Case{0xFF01, 0x1FF00, false}, Case{0xFF00, 0x1FF01, false}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.upper << " " << c.lower);
        Tovo::Geometry::Geometry jaws;
        Tovo::Test::MakeTetrahedron(jaws.AddGeometryObject(c.upper, L"Upper"), Point(0, 0, 0));
        // Corners 0.2 apart make the unit-sized boxes overlap, so only the ids can decide whether
        // the two are paired.
        Tovo::Test::MakeTetrahedron(jaws.AddGeometryObject(c.lower, L"Lower"), Point(0.2f, 0.2f, 0.2f));
        jaws.OrderObjects();
        const std::set<int> result = jaws.GetOverlappingJawObjects(c.upper);
        EXPECT_EQ(result.size(), c.paired ? 2u : 1u);
    }
}

// The angle runs from the reference to the wire's direction at t between P1 and P2. P0 and P3
// matter only when the point is close enough to an end.
TEST(WireDirectionAngle, BlendsTheNeighbourSegmentsNearTheEnds)
{
    const double degrees = 180.0 / 3.141592653589793;
    struct Case {
        const char* name;
        Point p0, p1, p2, p3;
        float t;
        Vector reference;
        double expected;
    };
    // In the second row the wire runs along x and the reference along y, a right angle reported as
    // 270 and not 90. In the last row 31 parts along x and 30 along y give about 44.06 degrees.
    const std::vector<Case> cases = {
        // Straight along the reference: angle 0, reported as 360 (w · m is not negative).
        {"straight", {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0.5f, {1, 0, 0}, 360.0},
        // More than 30 steps from both ends: the segment's own direction alone.
        {"far from both ends", {0, -1, 0}, {0, 0, 0}, {4, 0, 0}, {4, 1, 0}, 0.5f, {0, 1, 0}, 270.0},
        // On P2: 30 steps of the next segment, the far end adds 30 steps of its own.
        {"on the end point", {0, -1, 0}, {0, 0, 0}, {4, 0, 0}, {4, 1, 0}, 1.0f, {1, 0, 0},
         std::atan2(30.0, 31.0) * degrees},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Tovo::Geometry::Geometry::GetWireDirectionAngle(c.p0, c.p1, c.p2, c.p3, c.t, c.reference),
                    c.expected, 1e-3);
    }
}

// The object stands alone, without a scene, and its two points differ in every coordinate, so
// reading the wrong one fails.
TEST(ActiveManipulatorPoint, IsThePointAtTheActiveIndex)
{
    Tovo::Geometry::GeometryObject object(nullptr, false);
    object.GetParameters()->manipulatorPoints[0] = Point(1, 2, 3);
    object.GetParameters()->manipulatorPoints[1] = Point(4, 5, 6);
    for (int index : {0, 1}) {
        object.GetParameters()->activeManipulatorPoint = index;
        EXPECT_EQ(object.GetActiveManipulatorPoint(), object.GetParameters()->manipulatorPoints[index]);
    }
}

} // namespace
