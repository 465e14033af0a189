// What the scene shows and the tab flags: the notifications of each switch, the undo steps of the
// recorded ones (undone and redone), the gingiva, drill-guide and projection-plane visibility
// steps, the implant selection, the overbite view and the group predicate of the jaw flags.

#include "SceneFixture.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"
#include "tovo/math/Color.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using Geometry::GeometryParameters;
using History::HistoryManager;
using Calls = std::vector<std::string>;

using SceneSwitches = SceneFixture;

// Switches outside the parameter block: no history, their own notifications, and whether the
// same value again notifies.
TEST_F(SceneSwitches, FlagsNotifyInTheirOrderAndSomeSkipTheCurrentValue)
{
    using Scene = Geometry::Geometry;
    // Each row pairs a setter with the getter of the same flag. The curves row negates both, so
    // its "on" means curves hidden and the loop below can treat it like every other row.
    struct Case {
        const char* label;
        std::function<void(Scene&, bool)> set;
        std::function<bool(const Scene&)> get;
        // The exact calls in their order: the drag rings, for one, send UpdateDrawing before
        // UpdateGeometry and no UpdateState.
        Calls calls;
        // True when setting the value the flag already has must send nothing; false when the
        // setter notifies on every call.
        bool skipsEqual;
    };
    const Calls geometry{"UpdateGeometry", "UpdateState"};
    const Calls drawing{"UpdateDrawing", "UpdateState"};
    const Case cases[] = {
        {"curves", [](Scene& s, bool on) { s.SetShowCurves(!on); }, [](const Scene& s) { return !s.AreCurvesShown(); },
         geometry, true},
        {"curves everywhere", [](Scene& s, bool on) { s.SetShowCurvesInGlobalScope(on); },
         [](const Scene& s) { return s.AreCurvesShownInGlobalScope(); }, geometry, true},
        {"drag rings", [](Scene& s, bool on) { s.SetShowDragRings(on); },
         [](const Scene& s) { return s.GetParameters().manipulatorRotate; }, {"UpdateDrawing", "UpdateGeometry"},
         false},
        {"arches tab", [](Scene& s, bool on) { s.SetArchesTabActive(on); },
         [](const Scene& s) { return s.IsArchesTabShown(); }, geometry, true},
        {"airways tab", [](Scene& s, bool on) { s.SetAirwaysTabActive(on); },
         [](const Scene& s) { return s.IsAirwaysTabActive(); }, geometry, false},
        {"brackets tab", [](Scene& s, bool on) { s.UseBracketsTab(on); },
         [](const Scene& s) { return s.IsBracketsTabShown(); }, drawing, false},
        {"segmentation tab", [](Scene& s, bool on) { s.UseSegmentationTab(on); },
         [](const Scene& s) { return s.IsSegmentationTabShown(); }, drawing, false},
        {"cephalometry tab", [](Scene& s, bool on) { s.SetCephalometryTabActive(on); },
         [](const Scene& s) { return s.IsCephalometryTabActive(); }, drawing, false},
        {"implants tab", [](Scene& s, bool on) { s.UseImplantsTab(on); },
         [](const Scene& s) { return s.IsImplantsTabShown(); }, geometry, false},
        {"notes tab", [](Scene& s, bool on) { s.SetNotesTabActive(on); },
         [](const Scene& s) { return s.IsNotesTabActive(); }, geometry, true},
        {"drill-guide tab", [](Scene& s, bool on) { s.UseDrillGuideTab(on); },
         [](const Scene& s) { return s.IsDrillGuideTabShown(); }, geometry, false},
        {"measurements tab", [](Scene& s, bool on) { s.SetMeasurementsTabActive(on, on); },
         [](const Scene& s) { return s.IsMeasurementsTabActive(); }, geometry, false},
        {"analysis tab", [](Scene& s, bool on) { s.SetAnalysisTabActive(on); },
         [](const Scene& s) { return s.IsAnalysisTabActive(); }, drawing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The repeated true tests the equal value. For a flag that starts out false, a skipping
        // setter sends its calls, then nothing, then its calls again; the others send them all
        // three times.
        for (bool on : {true, true, false}) {
            // Has to be read before the setter runs, because afterwards the getter always agrees
            // with the value just set.
            const bool changes = c.get(*scene) != on;
            recorder.calls.clear();
            c.set(*scene, on);
            EXPECT_EQ(c.get(*scene), on);
            // The condition groups as (changes || !c.skipsEqual): the calls are due on a real
            // change, or on any call of a setter that does not skip.
            EXPECT_EQ(recorder.calls, changes || !c.skipsEqual ? c.calls : Calls{});
        }
    }
    // One check after the loop covers all rows, since a step left by any of these setters would
    // still be on the undo stack.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// One switch of the parameter block with its expected effect. The starting value is checked and
// never set, so a row has to match what a newly set up scene holds.
struct RecordedCase {
    const char* label;
    std::function<void(Geometry::Geometry&)> set;
    std::function<bool(const GeometryParameters&)> value;
    bool before;
    Calls calls;
    // Undo steps the switch makes. The test also reads it as "did the value flip": a row with 0
    // steps sets the value already there.
    int steps;
};

// Every row runs as a test of its own with a newly set up fixture, so no row sees the switches or
// history of another.
class RecordedSwitches : public SceneFixture, public ::testing::WithParamInterface<RecordedCase> {};

TEST_P(RecordedSwitches, NotifyAndRoundTripThroughUndo)
{
    const RecordedCase& c = GetParam();
    // An ASSERT, because all later expectations are derived from this starting value.
    ASSERT_EQ(c.value(scene->GetParameters()), c.before);
    c.set(*scene);
    // SoftTissueOff starts at true with 1 step, so false is expected after it; SoftTissueEqual
    // starts at true with 0 steps and stays true.
    const bool after = c.steps ? !c.before : c.before;
    // Compared before the undo and redo below, so that whatever those send cannot mix with the
    // calls of the switch itself.
    EXPECT_EQ(recorder.calls, c.calls);
    EXPECT_EQ(c.value(scene->GetParameters()), after);
    // The helper undoes everything and returns how many steps there were, which checks the count
    // and takes the value back in one go.
    EXPECT_EQ(UndoAllSteps(), c.steps);
    EXPECT_EQ(c.value(scene->GetParameters()), c.before);
    // For a row without steps there is nothing to redo, and the value expected afterwards is the
    // starting one.
    RedoAllSteps();
    EXPECT_EQ(c.value(scene->GetParameters()), after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RecordedSwitches, ::testing::Values(
    RecordedCase{"SafetyZones", [](auto& g) { g.SetShowImplantsSafetyZones(true, nullptr); },
                 [](auto& p) { return p.showImplantsSafetyZones; }, false,
                 {"StateModified", "UpdateGeometry", "UpdateState"}, 1},
    RecordedCase{"SafetyZonesEqual", [](auto& g) { g.SetShowImplantsSafetyZones(false, nullptr); },
                 [](auto& p) { return p.showImplantsSafetyZones; }, false, {}, 0},
    RecordedCase{"SuperimposeSeparately", [](auto& g) { g.SetSuperimposeSeparately(true); },
                 [](auto& p) { return p.superimposeSeparately; }, false, {"UpdateState", "UpdateGeometry"}, 1},
    RecordedCase{"SoftTissueOff", [](auto& g) { g.VirtualSoftTissueMovement(false); },
                 [](auto& p) { return p.softTissueSimulation; }, true, {"UpdateGeometry", "UpdateState"}, 1},
    RecordedCase{"SoftTissueEqual", [](auto& g) { g.VirtualSoftTissueMovement(true); },
                 [](auto& p) { return p.softTissueSimulation; }, true, {}, 0},
    RecordedCase{"Abutments", [](auto& g) { g.SetShowImplantAbutments(true); },
                 [](auto& p) { return p.showAbutments; }, false, {"StateModified"}, 1},
    RecordedCase{"GuidingLayer", [](auto& g) { g.SetShowImplantLayer9(true); },
                 [](auto& p) { return p.showImplantLayer9; }, false, {"StateModified"}, 1}));
// clang-format on

TEST_F(SceneSwitches, OcclusionContactsOnlyIsAlwaysAStepEvenWithTheSameValue)
{
    // Sets the value the flag already holds. Undoing both steps ends at false again, and the count
    // of 2 shows that this call was recorded too.
    scene->SetShowOcclusionContactsOnly(false);
    scene->SetShowOcclusionContactsOnly(true);
    EXPECT_TRUE(scene->GetParameters().occlusionContactOnly);
    EXPECT_EQ(UndoAllSteps(), 2);
    EXPECT_FALSE(scene->GetParameters().occlusionContactOnly);
}

TEST_F(SceneSwitches, SafetyZonesIntoTheCallersSetOnlyMarkTheStudyModified)
{
    // With a set from the caller the command goes into that set and nothing is pushed to the
    // history. The SafetyZones row above passes nullptr instead and gets its own step and the two
    // update calls as well.
    History::HistorySet set;
    scene->SetShowImplantsSafetyZones(true, &set);
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_EQ(recorder.calls, Calls{"StateModified"});
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneSwitches, AbutmentsSwitchedOnTwiceMakeOneStep)
{
    scene->SetShowImplantAbutments(true);
    // Drops the StateModified of the first call, so that the list shows only what the second one
    // sends.
    recorder.calls.clear();
    scene->SetShowImplantAbutments(true);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(UndoAllSteps(), 1);
}

TEST_F(SceneSwitches, GingivaSwitchHidesModelsAndGingivaOnlyAndUndoesInOneStep)
{
    AddMesh(0x700, L"Upper gingiva", Math::Point(0, 1, 0));
    AddMesh(0x10700, L"Lower gingiva", Math::Point(0, -5, 0));
    scene->OrderObjects();
    // The second argument asks for an undo step; the next test passes false there.
    scene->SetShowGingiva(false, true);
    EXPECT_EQ(recorder.calls, (Calls{"StateModified", "UpdateDrawing", "UpdateState"}));
    for (int id : {MaxillaModelId, MandibleModelId, 0x700, 0x10700})
        EXPECT_FALSE(Mesh(id)->IsVisible()) << id;
    // A tooth and an unrelated mesh stay visible, so the switch does not simply hide the whole
    // scene.
    for (int id : {ToothElevenId, ExtraObjectId})
        EXPECT_TRUE(Mesh(id)->IsVisible()) << id;
    // All four meshes go into a single step, so one undo has to show every one of them again.
    EXPECT_EQ(UndoAllSteps(), 1);
    for (int id : {MaxillaModelId, MandibleModelId, 0x700, 0x10700})
        EXPECT_TRUE(Mesh(id)->IsVisible()) << id;
    RedoAllSteps();
    EXPECT_FALSE(Mesh(0x10700)->IsVisible());
}

TEST_F(SceneSwitches, GingivaSwitchWithoutRecordOrWithoutModelsLeavesNoStep)
{
    // Without recording the meshes are still hidden, but neither a step nor a notification
    // follows.
    scene->SetShowGingiva(false, false);
    EXPECT_FALSE(Mesh(MaxillaModelId)->IsVisible());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());

    // A scene without any mesh, watched by the same recorder, which is still empty here. Recording
    // is asked for, yet with nothing to hide no empty step may be pushed.
    Geometry::Geometry empty;
    empty.AddObserver(&recorder);
    empty.SetShowGingiva(false, true);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SceneSwitches, SoftTissueOffDropsBothGingivaDeformationsAndUndoBringsThemBack)
{
    // A single entry, which is why a size of 1 after the undo means that the whole deformation is
    // back.
    const std::map<int32_t, Math::Point> bent{{3, Math::Point(0.5f, 0, 0)}};
    for (int id : {0x700, 0x10700}) {
        Geometry::GeometryObject* gingiva = AddMesh(id, L"Gingiva", Math::Point(0, 0, 0));
        gingiva->SetDeformation(bent, nullptr, false);
    }
    scene->OrderObjects();
    scene->VirtualSoftTissueMovement(false);
    for (int id : {0x700, 0x10700})
        EXPECT_TRUE(Mesh(id)->GetParameters()->deformation.empty()) << id;
    // The flag and the deformations of both meshes share one step; undone separately, the
    // simulation could be on with the gingiva still flat.
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_TRUE(scene->GetParameters().softTissueSimulation);
    for (int id : {0x700, 0x10700})
        EXPECT_EQ(Mesh(id)->GetParameters()->deformation.size(), 1u) << id;
}

TEST_F(SceneSwitches, DrillGuidePageShowsItsIdRangeAndLeavesGroupedMeshesAlone)
{
    // Meshes with an id inside the range are shown and the others hidden. Of the fixture's meshes
    // only the mandible model falls inside it.
    scene->UseDrillGuideTabObjects(0x10000, 0x1FFFF);
    EXPECT_EQ(recorder.calls, (Calls{"StateModified", "UpdateDrawing", "UpdateState"}));
    EXPECT_TRUE(Mesh(MandibleModelId)->IsVisible());
    for (int id : {MaxillaModelId, ToothElevenId, ExtraObjectId})
        EXPECT_FALSE(Mesh(id)->IsVisible()) << id;
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_TRUE(Mesh(ExtraObjectId)->IsVisible());

    // Once everything is grouped there is nothing to switch.
    ASSERT_NE(GroupAll(), nullptr);
    // Grouping may leave steps and calls of its own; both are cleared so that the checks below see
    // only the next call.
    HistoryManager::GetInstance()->ClearHistory();
    recorder.calls.clear();
    scene->UseDrillGuideTabObjects(0, 0);
    EXPECT_TRUE(Mesh(ExtraObjectId)->IsVisible());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneSwitches, CephalometryTabAsksTheSixViewsForTheirJawsOnlyWhenAsked)
{
    // The second argument decides whether the views are asked for their jaws, the third is the set
    // that takes what they record.
    scene->SetCephalometryTabActive(true, false, nullptr);
    EXPECT_EQ(recorder.Count("SetViewJawsOfView"), 0);
    recorder.calls.clear();
    History::HistorySet set;
    // The tab is already active here, and the six requests are sent all the same. Only the last
    // call is pinned down: UpdateState comes after the views were asked.
    scene->SetCephalometryTabActive(true, true, &set);
    EXPECT_EQ(recorder.Count("SetViewJawsOfView"), 6);
    EXPECT_EQ(recorder.calls.back(), "UpdateState");
    // The views recorded nothing here: no empty undo step is left behind.
    scene->SetCephalometryTabActive(false, true, nullptr);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneSwitches, ProjectionPlanesFollowTheIndicesAsOneStep)
{
    auto& planes = scene->GetCustomPlanes();
    for (int i = 0; i < 2; ++i)
        planes.push_back(new Measurements::CustomPlane(scene.get(), L"Plane",
                                                       Math::GeometryObjectPoint(Math::Point(0, 0, 0), 0), 0));
    using Kind = Measurements::CustomPlane::ProjectionKind;
    // Lists the flags in the order of the arguments of SetProjectionPlanes: free, maxilla teeth,
    // mandible teeth.
    const auto flags = [&](int i) {
        return std::vector<bool>{planes[i]->IsProjectionPlane(Kind::FreeMeasurements),
                                 planes[i]->IsProjectionPlane(Kind::MaxillaTeethMeasurements),
                                 planes[i]->IsProjectionPlane(Kind::MandibleTeethMeasurements)};
    };
    // An index of -1 chooses no plane. Neither plane has a flag yet, so nothing changes and no
    // step is made.
    scene->SetProjectionPlanes(-1, -1, -1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());

    // Plane 1 serves the free and the mandible measurements and plane 0 the maxilla ones. One
    // plane may hold several flags, hence {false, true, false} for plane 0 and {true, false, true}
    // for plane 1.
    scene->SetProjectionPlanes(1, 0, 1);
    EXPECT_EQ(recorder.calls, (Calls{"StateModified", "UpdateState", "UpdateDrawing"}));
    EXPECT_EQ(flags(0), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(flags(1), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(flags(1), (std::vector<bool>{false, false, false}));
    RedoAllSteps();
    EXPECT_EQ(flags(0), (std::vector<bool>{false, true, false}));
}

TEST_F(SceneSwitches, SelectionColourAndNameGoToTheCurrentImplant)
{
    for (int i = 0; i < 3; ++i)
        scene->GetImplants().push_back(new Implants::Implant(scene.get()));
    // The setters below take no index; they act on the implant this parameter points to, here the
    // middle one of three.
    scene->GetParameters().currentImplantIndex = 1;
    const auto selected = [&] {
        std::vector<bool> flags;
        for (Implants::Implant* implant : scene->GetImplants())
            flags.push_back(implant->IsSelected());
        return flags;
    };
    scene->SetSelectedImplant();
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(recorder.calls, (Calls{"StateModified", "UpdateDrawing", "UpdateState"}));
    recorder.calls.clear();
    // The current implant is already the selected one, so the call sends nothing and adds no step
    // to the count below.
    scene->SetSelectedImplant();
    EXPECT_TRUE(recorder.calls.empty());

    scene->SetSelectedImplantColor(Math::Color(1, 0, 0, 1));
    scene->SetSelectedImplantName(L"Front");
    Implants::Implant* current = scene->GetImplants()[1];
    // Green tells the colours apart: it is 0 in the new red and 1 in the implant's starting
    // colour, as the check after the undo shows.
    EXPECT_EQ(current->GetParameters()->color.g, 0.0f);
    EXPECT_EQ(current->GetName(), L"Front");
    // Selection, colour and name make one step each; the repeated selection made none.
    EXPECT_EQ(UndoAllSteps(), 3);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(current->GetParameters()->color.g, 1.0f);
    EXPECT_EQ(current->GetName(), L"");

    // Past the end: nothing changes, but the views are still told.
    scene->GetParameters().currentImplantIndex = 7;
    recorder.calls.clear();
    scene->SetSelectedImplantColor(Math::Color(0, 0, 1, 1));
    EXPECT_EQ(recorder.calls, (Calls{"UpdateGeometry", "StateModified", "UpdateState"}));
    // Everything was undone above, so a step recorded by the call past the end would show up here.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneSwitches, OverbiteViewCutsTheSceneSidewaysThroughItsFirstPointAsOneStep)
{
    // The overjet comes first on purpose: the overbite then lies at index 1 of the list while it
    // is number 0 among the overbites.
    auto& measurements = scene->GetMeasurements();
    measurements.push_back(new Measurements::OverjetMeasurement(scene.get()));
    measurements.push_back(new Measurements::OverbiteMeasurement(
        scene.get(), L"Overbite", Math::GeometryObjectPoint(Math::Point(0.25f, 0.1f, 0.1f), MaxillaModelId)));
    // The cut replaces meshes in the scene, so the count is kept to check that the undo leaves
    // none behind.
    const size_t meshes = scene->GetObjects().size();

    // The argument counts overbite measurements only. There is just one, so 1 finds nothing,
    // although the list does have an entry at index 1.
    scene->UseOverbiteView(1);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    scene->UseOverbiteView(0);
    // Number 0 among the overbites is translated to its place in the whole list, which is 1.
    EXPECT_EQ(scene->GetParameters().currentMeasurementIndex, 1);
    EXPECT_EQ(recorder.Count("SetViewCameraFit"), 1);
    EXPECT_EQ(recorder.Count("SetViewJaws"), 1);
    EXPECT_EQ(recorder.calls.back(), "UpdateState");
    // The plane x = 0.25 cuts the maxilla's tetrahedron into a part and its partner.
    Geometry::GeometryObject* part = Mesh(MaxillaModelId);
    // A mesh that stands for a cut one points to its whole mesh; for an uncut mesh this is null,
    // as after the undo below.
    EXPECT_NE(part->GetWholeObject(), nullptr);
    // The current measurement and the cut are undone together, so the index goes back to 0 and the
    // whole mesh returns in one step.
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene->GetParameters().currentMeasurementIndex, 0);
    EXPECT_EQ(Mesh(MaxillaModelId)->GetWholeObject(), nullptr);
    EXPECT_EQ(scene->GetObjects().size(), meshes);
}

TEST_F(SceneSwitches, JawFlagsDecideWhichMeshesANewGroupMayTake)
{
    // The first two flags are set on the scene, the next two are passed to the predicate, and the
    // last two are the answers expected for the upper and the lower mesh.
    struct Row {
        bool maxillaShown, mandibleShown, maxilla, mandible;
        bool upperUsable, lowerUsable;
    };
    // A jaw has to be both asked for and shown: with only the mandible shown and only the maxilla
    // asked for, neither mesh is usable. The second row is the exception: with both jaws hidden
    // and both asked for, both meshes are usable.
    const Row rows[] = {
        {true, true, true, true, true, true},     {false, false, true, true, true, true},
        {true, false, true, false, true, false},  {false, true, true, false, false, false},
        {false, true, false, true, false, true},  {true, true, false, false, false, false},
    };
    Geometry::GeometryObject* upper = Mesh(MaxillaModelId);
    Geometry::GeometryObject* lower = Mesh(MandibleModelId);
    for (const Row& row : rows) {
        scene->SetJawsVisible(row.maxillaShown, row.mandibleShown);
        EXPECT_EQ(scene->UsableForNewGroup(upper, row.maxilla, row.mandible), row.upperUsable);
        EXPECT_EQ(scene->UsableForNewGroup(lower, row.maxilla, row.mandible), row.lowerUsable);
    }
    // The mesh's own visibility counts as well: the last row left both jaws shown and both are
    // asked for here, yet the hidden mesh is refused.
    upper->GetParameters()->visible = false;
    EXPECT_FALSE(scene->UsableForNewGroup(upper, true, true));
    // A null mesh is a permitted argument and gives false.
    EXPECT_FALSE(scene->UsableForNewGroup(nullptr, true, true));
}

TEST(SceneSegmentationStage, OnlyStageFiveIsAFinishedSegmentation)
{
    Geometry::Geometry scene;
    // The stages are set one after another on the same scene, so each answer has to follow the
    // latest stage.
    for (int stage : {0, 2, 3, 4, 5}) {
        SCOPED_TRACE(stage);
        scene.SetSegmentationStage(stage, nullptr);
        EXPECT_EQ(scene.IsSegmentationFinished(), stage == 5);
    }
}

} // namespace
} // namespace Tovo::Test
