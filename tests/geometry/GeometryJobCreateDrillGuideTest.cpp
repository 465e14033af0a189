// The drill-guide job on a plate model: the shell over the outline with its thickness or filled
// down to the region floor, both turning directions of the outline, the error paths with their
// log lines, sleeves and drill holes at the implants, and the scene command with its undo step.
#include "tests/geometry/DrillGuideScene.h"
#include "tests/support/LogCapture.h"

#include "tovo/geometry/GeometryJobCreateDrillGuide.h"
#include "tests/support/RecordingProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>
#include <functional>
#include <string>

namespace Tovo::Test {
namespace {

using Geometry::GeometryJobCreateDrillGuide;
using Geometry::GeometryObject;

struct ShellCase {
    const char* name;
    bool fill;
    bool reversed;
    float bottom;  // world z of the guide's lower face
    float top;     // world z of its upper face
};

class DrillGuideShell : public DrillGuidePlateScene, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(DrillGuideShell, LiesOnThePlateOverTheOutline)
{
    const ShellCase& c = GetParam();
    GeometryJobCreateDrillGuide job(scene.get());
    job.SetInput(PlateRegion(5.0f, c.reversed), false, c.fill);
    RecordingProgress progress;
    job.Run(&progress, L"Creating drill guide...");
    ASSERT_FALSE(progress.ranges.empty());
    EXPECT_EQ(progress.ranges.back().second, 1 + 38);
    EXPECT_EQ(progress.GetValue(), 1 + 38);
    const std::unique_ptr<GeometryObject> guide(job.TakeGuide());
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(job.GetPartialFailure());
    EXPECT_TRUE(guide->CheckEdges(false)) << "the guide is closed";
    EXPECT_TRUE(Geometry::HasSceneOrientation(guide->GetSignedVolume()));

    // The guide rests on the plate's top (region plane at height e = 1 in the frame): its
    // thickness t = 2 above it, or down to the region floor (e above the top) when filled.
    Math::BoundingBox box;
    const Math::Matrix world = guide->GetWorldMatrix();
    for (int v = 0; v < guide->GetVertexCount(); ++v) {
        const Math::Point p = guide->GetVertices()[v].position.Transform(world);
        if (v == 0)
            box.Reset(p);
        else
            box.IncludePoint(p);
    }
    EXPECT_NEAR(box.min.z, c.bottom, 0.15);
    EXPECT_NEAR(box.max.z, c.top, 0.15);
    for (float corner : {box.min.x, box.min.y})
        EXPECT_NEAR(corner, -5.0f, 0.3f);
    for (float corner : {box.max.x, box.max.y})
        EXPECT_NEAR(corner, 5.0f, 0.3f);
    EXPECT_NEAR(guide->GetVolume(), 100.0 * (c.top - c.bottom), 8.0 * (c.top - c.bottom));
    EXPECT_TRUE(IsInside(*guide, Math::Point(1.3f, -2.1f, 0.5f * (c.bottom + c.top))));
    EXPECT_FALSE(IsInside(*guide, Math::Point(1.3f, -2.1f, c.bottom - 0.3f)));
    EXPECT_FALSE(IsInside(*guide, Math::Point(6.0f, 0.0f, 0.5f * (c.bottom + c.top))));
}

INSTANTIATE_TEST_SUITE_P(Outlines, DrillGuideShell,
                         ::testing::Values(ShellCase{"Offset", false, false, PlateTop, PlateTop + 2.0f},
                                           ShellCase{"OffsetOutlineTurnedBack", false, true, PlateTop, PlateTop + 2.0f},
                                           ShellCase{"Filled", true, false, PlateTop, PlateTop + 1.0f}),
                         [](const ::testing::TestParamInfo<ShellCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    int outlinePoints;     // outline points kept of the square's four
    bool hidePlate;
    const char* logged;    // the one line that names the failure
    Geometry::DrillGuideStep step;  // the failed step the job names
};

class DrillGuideFailure : public DrillGuidePlateScene, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DrillGuideFailure, EndsWithoutAGuideAndWithTheProgressAtItsEnd)
{
    const FailureCase& c = GetParam();
    Geometry::DrillGuideRegion region = PlateRegion(5.0f);
    region.points.resize(static_cast<size_t>(3 + c.outlinePoints));
    if (c.hidePlate)
        plate->GetParameters()->visible = false;
    const LogCapture log;
    GeometryJobCreateDrillGuide job(scene.get());
    job.SetInput(region, true, false);
    RecordingProgress progress;
    job.Run(&progress, L"");
    EXPECT_EQ(job.TakeGuide(), nullptr);
    EXPECT_FALSE(job.GetPartialFailure()) << "a missing guide is the tab's error, not a partial one";
    EXPECT_EQ(progress.GetValue(), 1 + 38 + 33);
    EXPECT_EQ(log.Count(c.logged), 1) << log.Printed();
    EXPECT_EQ(job.GetFailedStep(), c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, DrillGuideFailure,
    ::testing::Values(FailureCase{"OutlineOfTwoPoints", 2, false, "Triangulation error", Geometry::DrillGuideStep::None},
                      FailureCase{"NoOutline", 0, false, "Triangulation error", Geometry::DrillGuideStep::None},
                      // Without a visible model no cell finds a surface within the thickness: no
                      // sleeve cut body and no guide.
                      FailureCase{"NoVisibleModel", 4, true,
                                  "GeometryJobCreateDrillGuide::DoThreadJob no model surface in the region",
                                  Geometry::DrillGuideStep::ModelSurface}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(DrillGuidePlateScene, CollinearPlanePointsGiveNoFrameAndNoGuide)
{
    Geometry::DrillGuideRegion region = PlateRegion(5.0f);
    region.points[2] = Math::Point(-20, 0, PlateTop);
    GeometryJobCreateDrillGuide job(scene.get());
    job.SetInput(region, false, false);
    job.Run(nullptr, L"");
    EXPECT_EQ(job.TakeGuide(), nullptr);
}

TEST_F(DrillGuidePlateScene, SleevesStandOnTheGuideAndHolesRunAlongTheImplantAxes)
{
    AddImplant(0.0f, 0.0f);
    const Implants::Implant* hidden = AddImplant(12.0f, 0.0f);
    scene->GetImplants().back()->GetParameters()->visible = false;
    ASSERT_NE(hidden, nullptr);

    for (const bool sleeves : {false, true}) {
        SCOPED_TRACE(sleeves);
        const LogCapture log;
        GeometryJobCreateDrillGuide job(scene.get());
        job.SetInput(PlateRegion(8.0f), sleeves, false);
        job.Run(nullptr, L"");
        const std::unique_ptr<GeometryObject> guide(job.TakeGuide());
        ASSERT_NE(guide, nullptr);
        EXPECT_FALSE(job.GetPartialFailure()) << log.Printed();
        EXPECT_TRUE(guide->CheckEdges(false));
        EXPECT_TRUE(Geometry::HasSceneOrientation(guide->GetSignedVolume()));
        EXPECT_EQ(log.Count("Creating holes finished true"), 1) << log.Printed();
        // The hole (radius 2.55) runs through the guide along the implant axis.
        EXPECT_FALSE(IsInside(*guide, Math::Point(0.0f, 0.0f, 6.0f)));
        EXPECT_FALSE(IsInside(*guide, Math::Point(1.8f, -1.2f, 6.0f)));
        EXPECT_TRUE(IsInside(*guide, Math::Point(3.5f, 0.0f, 6.0f)));
        EXPECT_TRUE(IsInside(*guide, Math::Point(-6.0f, 5.0f, 6.0f)));
        // The sleeve (radius 4.55, up to where the hole widens) rises above the guide around the
        // hole, trimmed where it reached into the plate; the hidden implant leaves the guide whole.
        EXPECT_EQ(IsInside(*guide, Math::Point(3.5f, 0.0f, 8.5f)), sleeves);
        EXPECT_EQ(IsInside(*guide, Math::Point(0.0f, -3.5f, 8.8f)), sleeves);
        EXPECT_FALSE(IsInside(*guide, Math::Point(0.0f, 3.5f, 9.3f)));
        EXPECT_FALSE(IsInside(*guide, Math::Point(3.5f, 0.0f, 4.5f)));
        EXPECT_FALSE(IsInside(*guide, Math::Point(0.0f, 0.0f, 8.5f)));
        EXPECT_FALSE(IsInside(*guide, Math::Point(5.5f, 0.0f, 8.5f)));
        EXPECT_TRUE(IsInside(*guide, Math::Point(7.5f, 0.0f, 6.0f)));
        if (sleeves) {
            EXPECT_EQ(log.Count("Creating sleeves finished true"), 1);
            EXPECT_EQ(log.Count("Cutting holes finished true"), 1);
        }
    }
}

// A closed block over [-20, 20]² from z = -10 up to PlateTop + height(x, y), its top sampled on
// a grid of cells of the given size.
bool MakeBumpyBlock(GeometryObject& object, float cell, const std::function<float(float, float)>& height)
{
    const int n = static_cast<int>(std::lround(40.0f / cell));
    std::vector<Math::Point> points;
    std::vector<Geometry::Face> faces;
    const auto top = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = -20.0f + i * cell, y = -20.0f + j * cell;
            points.emplace_back(x, y, PlateTop + height(x, y));
        }
    const int bottom = static_cast<int>(points.size());
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.emplace_back(-20.0f + i * cell, -20.0f + j * cell, -10.0f);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            faces.emplace_back(top(i, j), top(i + 1, j), top(i + 1, j + 1));
            faces.emplace_back(top(i, j), top(i + 1, j + 1), top(i, j + 1));
            faces.emplace_back(bottom + top(i, j), bottom + top(i + 1, j + 1), bottom + top(i + 1, j));
            faces.emplace_back(bottom + top(i, j), bottom + top(i, j + 1), bottom + top(i + 1, j + 1));
        }
    // The four walls, each a strip between the top's border and the bottom's.
    const auto wall = [&](int a, int b) {
        faces.emplace_back(a, bottom + a, bottom + b);
        faces.emplace_back(a, bottom + b, b);
    };
    for (int k = 0; k < n; ++k) {
        wall(top(k, 0), top(k + 1, 0));
        wall(top(k + 1, n), top(k, n));
        wall(top(0, k + 1), top(0, k));
        wall(top(n, k), top(n, k + 1));
    }
    return SetSceneMesh(object, points, faces);
}

// A jaw is not flat: over bumps the thinned fitting surface of the guide and the models' space
// over it, built a grid cell apart, cross each other at grazing angles all over the region. The
// sleeve is trimmed where it reaches into the model, and the guide is made whole: a closed mesh
// in the scene's winding, the drill's hole open along the implant's axis through the sleeve
// standing over the model, and nothing of the guide or the sleeve inside the model.
TEST_F(DrillGuidePlateScene, ASleeveOverBumpsIsTrimmedAndTheGuideIsMadeWhole)
{
    // Bumps 4 mm deep in a 3 mm pattern, as steep as the walls of teeth, the top at the plate's
    // over the implant.
    const auto bump = [](float x, float y) {
        constexpr float period = 3.0f;
        return 2.0f * (std::cos(6.2831853f * x / period) * std::cos(6.2831853f * y / period) - 1.0f);
    };
    ASSERT_TRUE(MakeBumpyBlock(*plate, 0.25f, bump));
    AddImplant(0.0f, 0.0f);
    const LogCapture log;
    GeometryJobCreateDrillGuide job(scene.get());
    job.SetInput(PlateRegion(8.0f), true, false);
    job.Run(nullptr, L"");
    const std::unique_ptr<GeometryObject> guide(job.TakeGuide());
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(job.GetPartialFailure()) << log.Printed();
    EXPECT_EQ(log.Count("Error Can not triangulate area"), 0) << log.Printed();
    EXPECT_TRUE(guide->CheckEdges(false));
    EXPECT_TRUE(Geometry::HasSceneOrientation(guide->GetSignedVolume()));
    const auto surface = [&](float x, float y) { return PlateTop + bump(x, y); };
    for (const float z : {surface(0.0f, 0.0f) + 0.5f, surface(0.0f, 0.0f) + 3.0f})
        EXPECT_FALSE(IsInside(*guide, Math::Point(0.0f, 0.0f, z))) << z;
    EXPECT_TRUE(IsInside(*guide, Math::Point(-6.0f, 5.0f, surface(-6.0f, 5.0f) + 1.0f)));
    EXPECT_TRUE(IsInside(*guide, Math::Point(3.5f, 0.0f, 8.5f)));
    EXPECT_TRUE(IsInside(*guide, Math::Point(0.0f, -3.5f, 8.5f)));
    for (const Math::Point& p : {Math::Point(3.5f, 0.0f, surface(3.5f, 0.0f) - 0.3f),
                                 Math::Point(0.0f, 4.0f, surface(0.0f, 4.0f) - 0.5f),
                                 Math::Point(-6.0f, 5.0f, surface(-6.0f, 5.0f) - 0.3f)})
        EXPECT_FALSE(IsInside(*guide, p)) << p.x << " " << p.y << " " << p.z;
}

TEST_F(DrillGuidePlateScene, SleevesWithoutAnImplantLeaveTheGuideWholeAndReportTheMissingSleeves)
{
    const LogCapture log;
    GeometryJobCreateDrillGuide job(scene.get());
    job.SetInput(PlateRegion(5.0f), true, false);
    job.Run(nullptr, L"");
    const std::unique_ptr<GeometryObject> guide(job.TakeGuide());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(log.Count("Creating sleeves finished  false"), 1) << log.Printed();
    EXPECT_EQ(log.Count("Creating holes finished"), 0);
    // With no sleeve joined there is nothing to cut back: the guide is kept whole, and the
    // sleeves asked for and not made are the step reported.
    EXPECT_EQ(log.Count("Cutting holes"), 0) << log.Printed();
    EXPECT_TRUE(job.GetPartialFailure());
    EXPECT_EQ(job.GetFailedStep(), Geometry::DrillGuideStep::SleeveInserts);
    EXPECT_TRUE(guide->CheckEdges(false));
    EXPECT_NEAR(guide->GetVolume(), 200.0, 16.0);
}

TEST_F(DrillGuidePlateScene, SceneCommandAddsTheRedGuideAsOneUndoStepAndClearsTheRegion)
{
    const Geometry::DrillGuideRegion region = PlateRegion(5.0f);
    scene->GetParameters().drillGuideRegion = region;
    const std::vector<GeometryObject*> before = scene->GetObjects();
    bool partial = true;
    ASSERT_TRUE(scene->CreateDrillGuide(false, false, &partial));
    EXPECT_FALSE(partial);
    ASSERT_EQ(scene->GetObjects().size(), before.size() + 1);
    GeometryObject* guide = nullptr;
    for (GeometryObject* object : scene->GetObjects())
        guide = object == plate ? guide : object;
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GetPartKind(), 2);
    EXPECT_EQ(guide->GetName(), L"Drill guide");
    EXPECT_EQ(guide->GetParameters()->color.r, 1.0f);
    EXPECT_EQ(guide->GetParameters()->color.g, 0.0f);
    EXPECT_TRUE(scene->GetParameters().drillGuideRegion.points.empty());

    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetObjects(), before);
    EXPECT_EQ(scene->GetParameters().drillGuideRegion.points.size(), region.points.size());
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(DrillGuidePlateScene, SceneCommandWithoutAGuideChangesNothing)
{
    Geometry::DrillGuideRegion region = PlateRegion(5.0f);
    region.points.resize(4);
    scene->GetParameters().drillGuideRegion = region;
    const std::vector<GeometryObject*> before = scene->GetObjects();
    EXPECT_FALSE(scene->CreateDrillGuide(true, false, nullptr));
    EXPECT_EQ(scene->GetObjects(), before);
    EXPECT_EQ(scene->GetParameters().drillGuideRegion.points.size(), 4u);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test
