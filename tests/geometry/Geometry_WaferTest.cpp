// The surgical wafer between facing jaws: its room between the two clipping planes, the imprint
// of both jaws, closedness and winding, its id, and the undo step that brings the scene back.

#include "tests/geometry/FacingJawsMesh.h"
#include "tests/geometry/MeshCutTestSupport.h"
#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;
using Tovo::Test::IsClosedAndConsistent;

namespace {

constexpr float SlabHalf = 4.0f; // the default maxilla and mandible heights

float UpperHeight(float x, float y)
{
    return 1.0f + 0.5f * std::sin(0.4f * x) * std::cos(0.3f * y);
}

float LowerHeight(float x, float y)
{
    return -1.0f - 0.5f * std::cos(0.3f * x) * std::sin(0.4f * y);
}

// The volume of the part of a jaw slab's occlusal height field that reaches into the slab room
// past the clipping plane at level, summed over the grid triangles as the slab builder splits them.
double ImprintVolume(const Tovo::Test::JawSlab& slab, float level)
{
    double volume = 0.0;
    const auto depth = [&](int c, int r) {
        const float x = slab.originX + c * slab.spacing, y = slab.originY + r * slab.spacing;
        return static_cast<double>(slab.upper ? level - slab.height(x, y) : slab.height(x, y) - level);
    };
    const double half = 0.5 * slab.spacing * slab.spacing;
    for (int r = 0; r + 1 < slab.rows; ++r)
        for (int c = 0; c + 1 < slab.columns; ++c) {
            volume += half * (depth(c, r) + depth(c + 1, r) + depth(c + 1, r + 1)) / 3.0;
            volume += half * (depth(c, r) + depth(c + 1, r + 1) + depth(c, r + 1)) / 3.0;
        }
    return volume;
}

class WaferScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        // World and jaw coordinates agree, so that the wafer's vertices (world) meet the jaws'.
        scene->GetParameters().sceneMatrix = Tovo::Math::Matrix();
        scene->AddObserver(&recorder);
    }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    // A jaw slab 20 x 12 mm on a 0.5 mm grid, 10 mm thick, its occlusal side inside the room.
    Tovo::Test::JawSlab Slab(bool upper) const
    {
        Tovo::Test::JawSlab slab;
        slab.columns = 41;
        slab.rows = 25;
        slab.spacing = 0.5f;
        slab.originX = -10.0f;
        slab.originY = -6.0f;
        slab.thickness = 10.0f;
        slab.upper = upper;
        slab.height = upper ? UpperHeight : LowerHeight;
        return slab;
    }

    GeometryObject* AddJaw(int id, const Tovo::Test::JawSlab& slab)
    {
        GeometryObject* jaw = scene->AddGeometryObject(id, L"Jaw");
        EXPECT_TRUE(Tovo::Test::BuildJawSlab(*jaw, slab));
        scene->OrderObjects();
        return jaw;
    }

    // The new meshes of the scene that are not in before.
    std::vector<GeometryObject*> Added(const std::vector<GeometryObject*>& before) const
    {
        std::vector<GeometryObject*> added;
        for (GeometryObject* object : scene->GetObjects())
            if (std::find(before.begin(), before.end(), object) == before.end())
                added.push_back(object);
        return added;
    }

    std::unique_ptr<Tovo::Geometry::Geometry> scene;
    Tovo::Test::SceneNotificationRecorder recorder;
};

struct FormCase {
    bool solid;
    // Largest distance of a wafer vertex from the imprint it should follow.
    float tolerance;
    // Band along the jaws' borders left out of the imprint check (the side walls of the cut).
    float border;
    // Relative tolerance of the volume.
    double volumeTolerance;
};

TEST_F(WaferScene, RectangleWaferFillsTheRoomBetweenTheJawsAndIsOneUndoStep)
{
    const FormCase cases[] = {{false, 1e-3f, 1e-3f, 1e-4}, {true, 0.2f, 0.5f, 0.08}};
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.solid ? "solid" : "imprints and walls");
        SetUp();
        GeometryObject* upper = AddJaw(Tovo::Test::MaxillaModelId, Slab(true));
        GeometryObject* lower = AddJaw(Tovo::Test::MandibleModelId, Slab(false));
        // The wafer plane z = 0 facing +z; the frame as the program outlines it.
        scene->GetParameters().planePoints = {Point(0, 0, 0), Point(0, 1, 0), Point(1, 0, 0)};
        scene->CalculateWaferPlaneOutline();
        const std::vector<Point> planePoints = scene->GetParameters().planePoints;
        ASSERT_EQ(planePoints.size(), 7u);
        const std::vector<GeometryObject*> before = scene->GetObjects();

        ASSERT_TRUE(scene->CreateWafer(false, c.solid, false, L"Wafer"));
        const std::vector<GeometryObject*> added = Added(before);
        ASSERT_EQ(added.size(), 1u);
        const GeometryObject& wafer = *added.front();
        EXPECT_EQ(wafer.GetObjectId(), 0x1F400);
        EXPECT_EQ(wafer.GetParameters()->name, L"Wafer");
        EXPECT_TRUE(added.front()->IsVisible());
        EXPECT_FALSE(upper->IsVisible());
        EXPECT_FALSE(lower->IsVisible());
        EXPECT_TRUE(scene->GetParameters().planePoints.empty());
        EXPECT_TRUE(IsClosedAndConsistent(wafer));
        EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(wafer.GetSignedVolume()));

        // Within the room, above the lower jaw and below the upper jaw; it reaches both.
        float nearestUpper = 1e9f, nearestLower = 1e9f;
        for (int v = 0; v < wafer.GetVertexCount(); ++v) {
            const Point& p = wafer.GetVertices()[v].position;
            ASSERT_LE(std::fabs(p.z), SlabHalf + c.tolerance) << "vertex " << v;
            if (std::fabs(p.x) > 10.0f - c.border || std::fabs(p.y) > 6.0f - c.border)
                continue;
            ASSERT_LE(p.z, UpperHeight(p.x, p.y) + c.tolerance) << "vertex " << v;
            ASSERT_GE(p.z, LowerHeight(p.x, p.y) - c.tolerance) << "vertex " << v;
            nearestUpper = std::min(nearestUpper, UpperHeight(p.x, p.y) - p.z);
            nearestLower = std::min(nearestLower, p.z - LowerHeight(p.x, p.y));
        }
        EXPECT_LT(nearestUpper, c.tolerance);
        EXPECT_LT(nearestLower, c.tolerance);

        // The frame's box of room minus what both jaws take of it.
        const double frame = (planePoints[4] - planePoints[3]).Length() * (planePoints[5] - planePoints[4]).Length();
        const double expected =
            frame * 2.0 * SlabHalf - ImprintVolume(Slab(true), SlabHalf) - ImprintVolume(Slab(false), -SlabHalf);
        EXPECT_NEAR(-wafer.GetSignedVolume(), expected, expected * c.volumeTolerance);

        // One undo step takes the wafer away and brings back the jaws and the wafer plane.
        Tovo::History::HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(scene->GetObjects().size(), before.size());
        EXPECT_TRUE(upper->IsVisible());
        EXPECT_TRUE(lower->IsVisible());
        EXPECT_EQ(scene->GetParameters().planePoints.size(), 7u);
        TearDown();
    }
}

TEST_F(WaferScene, HiddenJawsLeaveNoImprintAndTheNextWaferTakesTheNextId)
{
    GeometryObject* upper = AddJaw(Tovo::Test::MaxillaModelId, Slab(true));
    AddJaw(Tovo::Test::MandibleModelId, Slab(false));
    scene->GetParameters().planePoints = {Point(0, 0, 0), Point(0, 1, 0), Point(1, 0, 0)};
    scene->CalculateWaferPlaneOutline();
    const std::vector<Point> planePoints = scene->GetParameters().planePoints;
    ASSERT_TRUE(scene->CreateWafer(false, false, false, L"First"));
    ASSERT_EQ(scene->GetObjects().back()->GetObjectId(), 0x1F400);

    // With the first wafer hidden as well nothing reaches into the room: the second wafer is
    // the plain room.
    scene->GetObjects().back()->GetParameters()->visible = false;
    scene->GetParameters().planePoints = planePoints;
    const std::vector<GeometryObject*> before = scene->GetObjects();
    ASSERT_TRUE(scene->CreateWafer(false, false, false, L"Second"));
    const std::vector<GeometryObject*> added = Added(before);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front()->GetObjectId(), 0x1F401);
    EXPECT_TRUE(IsClosedAndConsistent(*added.front()));
    const double frame = (planePoints[4] - planePoints[3]).Length() * (planePoints[5] - planePoints[4]).Length();
    EXPECT_NEAR(-added.front()->GetSignedVolume(), frame * 2.0 * SlabHalf, 1e-3 * frame);
    EXPECT_FALSE(upper->IsVisible());
}

TEST_F(WaferScene, ArchOutlineRunsAroundTheTeeth)
{
    // Eight teeth on each jaw along a half circle of radius 20 round (0, 8), opening to +y,
    // the frame's back edge through its centre.
    std::vector<GeometryObject*> teeth;
    for (int t = 0; t < 8; ++t) {
        const float angle = static_cast<float>((15.0 + t * 150.0 / 7.0) * M_PI / 180.0);
        const float cx = 20.0f * std::cos(angle), cy = 8.0f - 20.0f * std::sin(angle);
        for (bool upperJaw : {true, false}) {
            Tovo::Test::JawSlab tooth = Slab(upperJaw);
            tooth.columns = 9;
            tooth.rows = 9;
            tooth.originX = cx - 2.0f;
            tooth.originY = cy - 2.0f;
            teeth.push_back(AddJaw(upperJaw ? (11 + t) * 256 : 0x10000 + (31 + t) * 256, tooth));
        }
    }
    // Plane z = 0 facing +z; corners 6 and 5 on the back edge y = 8, corner 4 towards the front.
    scene->GetParameters().planePoints = {Point(0, 0, 0),      Point(0, 1, 0),     Point(1, 0, 0),
                                          Point(25, -16, 0),   Point(-25, -16, 0), Point(-25, 8, 0),
                                          Point(25, 8, 0)};
    const std::vector<GeometryObject*> before = scene->GetObjects();
    ASSERT_TRUE(scene->CreateWafer(true, false, false, L"Wafer"));
    const std::vector<GeometryObject*> added = Added(before);
    ASSERT_EQ(added.size(), 1u);
    const GeometryObject& wafer = *added.front();
    EXPECT_TRUE(IsClosedAndConsistent(wafer));
    EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(wafer.GetSignedVolume()));

    // The outline hugs the arch: every vertex lies in the band of radii the teeth (17.2 to 22.8)
    // give around the centre, with the 0.25 mm margins.
    for (int v = 0; v < wafer.GetVertexCount(); ++v) {
        const Point& p = wafer.GetVertices()[v].position;
        const float r = std::hypot(p.x, p.y - 8.0f);
        ASSERT_GE(r, 16.5f) << "vertex " << v;
        ASSERT_LE(r, 23.5f) << "vertex " << v;
        ASSERT_LE(std::fabs(p.z), SlabHalf + 1e-3f);
    }
    for (GeometryObject* tooth : teeth)
        EXPECT_FALSE(tooth->IsVisible());
}

TEST_F(WaferScene, DegenerateWaferPlaneChangesNothing)
{
    GeometryObject* upper = AddJaw(Tovo::Test::MaxillaModelId, Slab(true));
    scene->GetParameters().planePoints = {Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2), Point(0, 0, 0),
                                          Point(1, 0, 0), Point(1, 1, 0), Point(0, 1, 0)};
    EXPECT_FALSE(scene->CreateWafer(false, true, false, L"Wafer"));
    EXPECT_EQ(scene->GetObjects().size(), 1u);
    EXPECT_TRUE(upper->IsVisible());
    EXPECT_EQ(scene->GetParameters().planePoints.size(), 7u);
    EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
}

} // namespace
