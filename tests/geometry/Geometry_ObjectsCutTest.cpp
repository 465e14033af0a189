// The cut along the cut line: the refused polylines, the cut surface of one point, two points
// and a polyline on a closed box, the pieces' volumes and closedness, the hidden copy of the
// group of a grouped mesh, and the undo step.

#include "tests/geometry/MeshCutTestSupport.h"
#include "tests/geometry/SceneFixture.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/SceneOrientation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;
using Tovo::Test::IsClosedAndConsistent;

namespace {

class ObjectsCut : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        // The cut line is in world coordinates: let them be the cube's own.
        scene->GetParameters().sceneMatrix = Tovo::Math::Matrix();
        scene->AddObserver(&recorder);
    }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    // A closed 10 mm cube centred at the origin, wound as scene meshes are.
    GeometryObject* AddCube()
    {
        GeometryObject* cube = scene->AddGeometryObject(Tovo::Test::MaxillaModelId, L"Cube");
        EXPECT_TRUE(cube->CreateBox(Point(-5, -5, -5), {10, 0, 0}, {0, 10, 0}, {0, 0, 10}));
        if (!Tovo::Geometry::HasSceneOrientation(cube->GetSignedVolume()))
            cube->ReverseFaces();
        scene->OrderObjects();
        return cube;
    }

    void SetLine(const std::vector<Point>& line, const Point& direction)
    {
        scene->GetParameters().cutPolylinePoints = line;
        scene->GetParameters().cutDirection = direction;
    }

    std::unique_ptr<Tovo::Geometry::Geometry> scene;
    Tovo::Test::SceneNotificationRecorder recorder;
};

TEST_F(ObjectsCut, PolylinesCrossingTheirClosingChordAreRefused)
{
    struct Case {
        const char* name;
        std::vector<Point> line;
        bool cuts;
    };
    const Case cases[] = {
        {"no point", {}, false},
        {"middle segment crosses between the ends",
         {Point(0, 0, 0), Point(2, 1, 0), Point(5, -1, 0), Point(8, 1, 0), Point(10, 0, 0)},
         false},
        {"crossings beyond both ends",
         {Point(0, 0, 0), Point(-3, 2, 0), Point(-3, -2, 0), Point(13, -2, 0), Point(13, 2, 0), Point(10, 0, 0)},
         true},
        {"no crossing", {Point(0, 0, 0), Point(3, 2, 0), Point(7, 2, 0), Point(10, 0, 0)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty scene: an accepted line runs the cut, which succeeds with nothing to cut.
        SetLine(c.line, Point(0, 0, 1));
        EXPECT_EQ(scene->CutBySurgeryPoints(true), c.cuts);
        EXPECT_TRUE(scene->GetCutSide());
        // A refused line stays; an accepted one is used up.
        EXPECT_EQ(scene->GetParameters().cutPolylinePoints.size(), c.cuts ? 0u : c.line.size());
    }
}

TEST_F(ObjectsCut, CutSurfacesSplitTheCubeIntoClosedPieces)
{
    struct Case {
        const char* name;
        std::vector<Point> line;
        Point direction;
        double smaller; // volume of the smaller piece; the other takes the rest of 1000
    };
    const Case cases[] = {
        // One point: the plane through it across the cut direction and the scene's depth axis.
        {"one point", {Point(0, -6, 1)}, Point(0, 20, 0), 400.0},
        {"two points", {Point(-1, 0, 6), Point(1, 0, 6)}, Point(0, 0, -20), 500.0},
        // A polyline whose one wall through the cube is the plane y = 2.
        {"polyline", {Point(-20, 2, 6), Point(20, 2, 6), Point(0, -40, 6)}, Point(0, 0, -20), 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GeometryObject* cube = AddCube();
        SetLine(c.line, c.direction);
        ASSERT_TRUE(scene->CutBySurgeryPoints(false));

        const std::vector<GeometryObject*> pieces = scene->GetObjects();
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(std::count(pieces.begin(), pieces.end(), cube), 0);
        std::vector<double> volumes;
        int shown = 0;
        for (GeometryObject* piece : pieces) {
            EXPECT_TRUE(IsClosedAndConsistent(*piece));
            EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(piece->GetSignedVolume()));
            volumes.push_back(-piece->GetSignedVolume());
            shown += piece->IsVisible() ? 1 : 0;
            EXPECT_NE(piece->GetObjectId(), -1);
        }
        std::sort(volumes.begin(), volumes.end());
        EXPECT_NEAR(volumes[0], c.smaller, 1e-3);
        EXPECT_NEAR(volumes[1], 1000.0 - c.smaller, 1e-3);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(scene->GetParameters().cutPolylinePoints.empty());

        Tovo::History::HistoryManager::GetInstance()->Undo();
        ASSERT_EQ(scene->GetObjects().size(), 1u);
        EXPECT_EQ(scene->GetObjects().front(), cube);
        EXPECT_EQ(scene->GetParameters().cutPolylinePoints.size(), c.line.size());
        TearDown();
    }
}

TEST_F(ObjectsCut, PiecesPutAsideGoIntoAHiddenCopyOfTheirGroup)
{
    AddCube();
    Tovo::Geometry::GeometryGroup* group = scene->AddGroup("Jaw", false, true, false);
    ASSERT_NE(group, nullptr);
    SetLine({Point(-1, 0, 6), Point(1, 0, 6)}, Point(0, 0, -20));
    ASSERT_TRUE(scene->CutBySurgeryPoints(false));

    ASSERT_EQ(scene->GetGroups().size(), 2u);
    const Tovo::Geometry::GeometryGroup* copy = scene->GetGroups().back();
    EXPECT_NE(copy->GetId(), group->GetId());
    EXPECT_FALSE(copy->GetGroupParameters().item.visible);
    EXPECT_FALSE(copy->GetName().empty());
    EXPECT_NE(copy->GetName(), group->GetName());
    ASSERT_EQ(scene->GetObjects().size(), 2u);
    std::vector<int> groupIds;
    for (GeometryObject* piece : scene->GetObjects())
        groupIds.push_back(piece->GetGroupId());
    std::sort(groupIds.begin(), groupIds.end());
    EXPECT_EQ(groupIds, (std::vector<int>{std::min(group->GetId(), copy->GetId()), std::max(group->GetId(), copy->GetId())}));

    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGroups().size(), 1u);
    EXPECT_EQ(scene->GetObjects().size(), 1u);
}

TEST_F(ObjectsCut, HiddenGroupsTakeNoPart)
{
    GeometryObject* cube = AddCube();
    Tovo::Geometry::GeometryGroup* group = scene->AddGroup("Jaw", false, true, false);
    ASSERT_NE(group, nullptr);
    group->GetParameters()->visible = false;
    SetLine({Point(-1, 0, 6), Point(1, 0, 6)}, Point(0, 0, -20));
    ASSERT_TRUE(scene->CutBySurgeryPoints(false));
    ASSERT_EQ(scene->GetObjects().size(), 1u);
    EXPECT_EQ(scene->GetObjects().front(), cube);
    EXPECT_EQ(scene->GetGroups().size(), 1u);
}

} // namespace
