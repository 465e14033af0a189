// Pick modes: the switches that enter and leave them (one undo step each, the pending points
// dropped), the routing of mesh, volume, slice, view-ray and additional points by mode, the
// cutting polyline's depth range and its simple-polygon rule, model and condyle points, the
// drill-guide region's outline rules and drawing a new user-created mesh.

#include "SceneFixture.h"

#include "tests/support/TestSupport.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/DrillGuideRegion.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/VolumePoint.h"
#include "tovo/measurements/Analyse.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/SymetryAnalyse.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using Geometry::DrillGuideRegion;
using Geometry::GeometryParameters;
using History::HistoryManager;
using Math::GeometryObjectPoint;
using Math::Point;
using Math::Vector;

// Undoes everything, then redoes the same number of steps, so the scene ends where it began and
// steps already undone before the call stay undone. With nothing to undo it returns 0. The count
// covers the whole history, so a test that wants the steps of one call has to start from a cleared
// history.
int UndoStepCount()
{
    int steps = 0;
    for (; HistoryManager::GetInstance()->CanUndo(); ++steps)
        HistoryManager::GetInstance()->Undo();
    for (int i = 0; i < steps; ++i)
        HistoryManager::GetInstance()->Redo();
    return steps;
}

// Tests write the parameters directly to set up a starting state and then call the scene. Such
// writes leave no undo step, so the step counts cover only what the scene's own calls record.
class GeometryPickModes : public SceneFixture {
protected:
    GeometryParameters& Parameters() { return scene->GetParameters(); }

    // Points of every list a pick mode fills.
    void FillPendingPicks()
    {
        // Two plane points, one cut point and one orientation point: the sizes are compared again
        // after an undo, so a change here has to be repeated in those checks.
        Parameters().planePoints = {Point(1, 0, 0), Point(0, 1, 0)};
        Parameters().cutPolylinePoints = {Point(3, 3, 3)};
        Parameters().orientationPoints = {GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId)};
        Parameters().drillGuideRegion.points = {Point(0, 0, 0), Point(1, 0, 0)};
        // Any height other than 10 will do, so that both the reset to 10 and the return to 7 on
        // undo can be told apart.
        Parameters().drillGuideRegion.height = 7.0f;
    }

    // Dropping the picks also puts the region's height back to 10, not only its points.
    void ExpectNoPendingPicks()
    {
        EXPECT_TRUE(Parameters().planePoints.empty());
        EXPECT_TRUE(Parameters().cutPolylinePoints.empty());
        EXPECT_TRUE(Parameters().orientationPoints.empty());
        EXPECT_TRUE(Parameters().drillGuideRegion.points.empty());
        EXPECT_EQ(Parameters().drillGuideRegion.height, 10.0f);
    }

    // A ray straight down the z axis through (x, y).
    bool AddRay(float x, float y) { return scene->AddViewPoint(Point(x, y, 200.0f), Vector(0, 0, -1)); }
};

// One switch under test: the mode code it enters, and whether entering also reports StateModified
// once. The label becomes part of the test's name.
struct ToggleCase {
    const char* label;
    std::function<void(Geometry::Geometry&)> toggle;
    int mode;
    bool stateModified;
};

class GeometryPickModeToggles : public GeometryPickModes, public ::testing::WithParamInterface<ToggleCase> {};

// Follows one switch through enter, leave and two undos. The middle state is checked as well as
// the ends, because each toggle has to snapshot the state it found.
TEST_P(GeometryPickModeToggles, EntersThenLeavesAsTwoStepsDroppingThePoints)
{
    const ToggleCase& c = GetParam();
    // Mode 3 is neither 0 nor the code of any listed switch, so the last undo has to restore it
    // from history and cannot match by chance.
    Parameters().pickMode = 3;
    FillPendingPicks();
    c.toggle(*scene);
    EXPECT_EQ(Parameters().pickMode, c.mode);
    ExpectNoPendingPicks();
    // The recorder is not cleared first, so these counts also rely on the fixture handing it over
    // without such calls.
    EXPECT_EQ(recorder.Count("StateModified"), c.stateModified ? 1 : 0);
    EXPECT_EQ(recorder.Count("UpdateGeometry"), 1);
    EXPECT_EQ(recorder.Count("UpdateState"), 1);

    // Placed after entering, this point shows that leaving drops points too, and that the second
    // step stores what was there at the moment of the second toggle.
    Parameters().planePoints = {Point(9, 9, 9)};
    c.toggle(*scene);
    EXPECT_EQ(Parameters().pickMode, 0);
    EXPECT_TRUE(Parameters().planePoints.empty());
    // An ASSERT, because the two undos below make sense only if there are exactly two steps to
    // take back.
    ASSERT_EQ(UndoStepCount(), 2);

    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Parameters().pickMode, c.mode);
    // The one point written between the toggles comes back, although that write recorded no step
    // itself: it is part of the snapshot taken on leaving.
    ASSERT_EQ(Parameters().planePoints.size(), 1u);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Parameters().pickMode, 3);
    EXPECT_EQ(Parameters().planePoints.size(), 2u);
    EXPECT_EQ(Parameters().cutPolylinePoints.size(), 1u);
    EXPECT_EQ(Parameters().drillGuideRegion.height, 7.0f);
}

// The label lambda supplies the test name suffix, so labels must be unique and hold only
// characters GoogleTest accepts in names, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Switches, GeometryPickModeToggles,
    ::testing::Values(ToggleCase{"PointToPlane", [](Geometry::Geometry& s) { s.SetPointToPlanePicking(); }, 11, false},
                      ToggleCase{"PointToPoint", [](Geometry::Geometry& s) { s.SetPointToPointPicking(); }, 7, false},
                      ToggleCase{"ReferencePoint", [](Geometry::Geometry& s) { s.SetReferencePointPicking(); }, 26,
                                 false},
                      ToggleCase{"SagittalPlane", [](Geometry::Geometry& s) { s.SetSagittalPlanePicking(); }, 12, true},
                      ToggleCase{"Segment", [](Geometry::Geometry& s) { s.SetSegmentPicking(); }, 8, false},
                      ToggleCase{"Angle", [](Geometry::Geometry& s) { s.SetAnglePicking(); }, 10, false},
                      ToggleCase{"CustomPlane", [](Geometry::Geometry& s) { s.SetCustomPlanePicking(); }, 14, true},
                      ToggleCase{"FrontalPlane", [](Geometry::Geometry& s) { s.SetFrontalPlanePicking(); }, 13, true},
                      ToggleCase{"AirwayBox", [](Geometry::Geometry& s) { s.SetAirwayBoxPicking(); }, 41, false}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.label); });

// Goes from mode 13 straight to 14 without passing through 0. Both modes fill the same planePoints
// list, so points left over would count towards the wrong plane.
TEST_F(GeometryPickModes, SwitchingBetweenPlaneModesDiscardsThePointsOfTheFirst)
{
    scene->SetFrontalPlanePicking();
    Parameters().planePoints = {Point(1, 2, 3), Point(4, 5, 6)};
    scene->SetCustomPlanePicking();
    EXPECT_EQ(Parameters().pickMode, 14);
    EXPECT_TRUE(Parameters().planePoints.empty());
}

TEST_F(GeometryPickModes, SetPickingModeKeepsTheArticulatorOnlyForPointSelection)
{
    for (int mode : {36, 29, 0}) {
        SCOPED_TRACE(mode);
        // Switched on again in each pass, since modes 29 and 0 turn it off. Otherwise the pass for
        // mode 0 would prove nothing.
        scene->SetArticulatorTabActive(true);
        scene->SetPickingMode(mode, nullptr);
        EXPECT_EQ(scene->IsArticulatorTabActive(), mode == 36);
        EXPECT_EQ(Parameters().pickMode, mode);
    }
    EXPECT_EQ(UndoStepCount(), 3);

    // With the caller's set the snapshot joins it and nothing is pushed.
    HistoryManager::GetInstance()->ClearHistory();
    // The set is never pushed to the manager, so whatever is recorded in it is dropped at the end
    // of the test and CanUndo has to stay false.
    History::HistorySet set;
    scene->SetChoosingPoints(&set);
    EXPECT_EQ(Parameters().pickMode, 36);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(GeometryPickModes, MacroPickingRecordsIntoTheCallersSetOrItsOwnStep)
{
    History::HistorySet set;
    // Cleared so that the check for no calls covers SetMacroPicking alone. With a caller's set the
    // notifications are left out along with the push.
    recorder.calls.clear();
    scene->SetMacroPicking(&set);
    EXPECT_EQ(Parameters().pickMode, 25);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());

    // The first call left mode 25, so the mode goes back to 0 for the second call to enter it
    // anew, this time with its own step and update.
    Parameters().pickMode = 0;
    scene->SetMacroPicking(nullptr);
    EXPECT_EQ(recorder.Count("UpdateGeometry"), 1);
    EXPECT_EQ(UndoStepCount(), 1);
}

// Three switches give three steps, 0 to 18, 18 to 19 and 19 to 0. The camera fit and the jaw
// display belong to the switch's step and add none of their own.
TEST_F(GeometryPickModes, BiteTogglesTurnToTheFrontInOneStep)
{
    scene->SetOverbitePicking();
    EXPECT_EQ(Parameters().pickMode, 18);
    EXPECT_EQ(recorder.Count("SetViewCameraFit"), 1);
    EXPECT_EQ(recorder.Count("SetViewJaws"), 1);
    // A different bite mode is entered directly from 18. Only repeating the same switch, as in the
    // next call, leads back to 0.
    scene->SetOverjetPicking();
    EXPECT_EQ(Parameters().pickMode, 19);
    scene->SetOverjetPicking();
    EXPECT_EQ(Parameters().pickMode, 0);
    EXPECT_EQ(UndoStepCount(), 3);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Parameters().pickMode, 19);
}

TEST_F(GeometryPickModes, OverviewCameraActsOnlyForItsThreeCodes)
{
    Parameters().pickMode = 7;
    // Code 8 is not one of the accepted codes, so the mode, the history and the recorder all stay
    // untouched. That is why nothing needs clearing before the accepted code 11 below.
    scene->SetOverviewCamera(8);
    EXPECT_EQ(Parameters().pickMode, 7);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());
    scene->SetOverviewCamera(11);
    EXPECT_EQ(Parameters().pickMode, 0);
    EXPECT_EQ(recorder.Count("SetViewCameraFit"), 1);
    EXPECT_EQ(UndoStepCount(), 1);
}

TEST_F(GeometryPickModes, CurrentAnalysisStartsItsFirstToothMeasurementAsOneStep)
{
    // The scene's analyses in order, with the pick mode and tooth measurement each one starts
    // with: the symmetry picks its points (mode 17) and leaves the kind as it was.
    const struct {
        const char* name;
        // The expected kind after the start. The 3 in the symmetry row is the value the loop
        // writes beforehand, so it stands for "unchanged".
        int startKind;
        // Defaults to 16, so only the symmetry row has to give a mode. Rows are matched to the
        // scene's list by index and the name serves only the failure trace, so the order must
        // follow GetAnalyses.
        int pickMode = 16;
    } analyses[] = {{"Bolton", 6},   {"Tonn", 1},     {"Anterio", 4},  {"Lundstrom", 5},
                    {"Pont", 1},     {"Popovith", 1}, {"Korkhaus", 1}, {"teeth heights", 82},
                    {"symmetry", 3, 17}, {"PAR index", 54}};
    const std::vector<Measurements::Analyse*>& list = scene->GetAnalyses();
    ASSERT_EQ(list.size(), std::size(analyses));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(analyses[i].name);
        HistoryManager::GetInstance()->ClearHistory();
        // The next analysis in the list, wrapping from the last to the first (index 9 takes index
        // 0), so the starting analysis always differs from the one selected and the undo check can
        // tell them apart.
        Measurements::Analyse* previous = list[(i + 1) % list.size()];
        Parameters().currentAnalysis = previous;
        // Mode 7 is neither 16 nor 17, so both the switch and its undo show.
        Parameters().pickMode = 7;
        Parameters().toothMeasurementKind = 3;
        FillPendingPicks();
        recorder.calls.clear();

        scene->SetCurrentAnalysis(static_cast<int>(i));
        EXPECT_EQ(Parameters().currentAnalysis, list[i]);
        EXPECT_EQ(Parameters().pickMode, analyses[i].pickMode);
        EXPECT_EQ(Parameters().toothMeasurementKind, analyses[i].startKind);
        ExpectNoPendingPicks();
        // The camera turns to the tooth within the step; the scene then tells its state and
        // drawing once.
        ASSERT_GE(recorder.calls.size(), 2u);
        // Compares the order of the last two calls. The size assertion above keeps end() - 2
        // inside the vector.
        EXPECT_EQ(std::vector<std::string>(recorder.calls.end() - 2, recorder.calls.end()),
                  (std::vector<std::string>{"UpdateState", "UpdateDrawing"}));
        EXPECT_EQ(recorder.Count("UpdateState"), 1);
        EXPECT_EQ(recorder.Count("UpdateDrawing"), 1);
        // Starting an analysis redraws through UpdateDrawing, unlike the pick mode switches above,
        // which report UpdateGeometry.
        EXPECT_EQ(recorder.Count("UpdateGeometry"), 0);
        ASSERT_EQ(UndoStepCount(), 1);

        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(Parameters().currentAnalysis, previous);
        EXPECT_EQ(Parameters().pickMode, 7);
        EXPECT_EQ(Parameters().toothMeasurementKind, 3);
        EXPECT_EQ(Parameters().planePoints.size(), 2u);
        // Redo has to drop the pending points again as well as set the analysis, since both belong
        // to the one step.
        HistoryManager::GetInstance()->Redo();
        EXPECT_EQ(Parameters().currentAnalysis, list[i]);
        EXPECT_EQ(Parameters().pickMode, analyses[i].pickMode);
        EXPECT_TRUE(Parameters().planePoints.empty());
    }
}

TEST_F(GeometryPickModes, CurrentAnalysisOutsideTheListChangesNothing)
{
    Measurements::Analyse* current = Parameters().currentAnalysis;
    Parameters().pickMode = 7;
    FillPendingPicks();
    const int size = static_cast<int>(scene->GetAnalyses().size());
    // The first index past the end, one further, and a negative one, which a check of the upper
    // bound alone would let through.
    for (int index : {size, size + 1, -1}) {
        SCOPED_TRACE(index);
        scene->SetCurrentAnalysis(index);
        EXPECT_EQ(Parameters().currentAnalysis, current);
        EXPECT_EQ(Parameters().pickMode, 7);
        EXPECT_EQ(Parameters().planePoints.size(), 2u);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST_F(GeometryPickModes, ValidatePlanePickingFallsBackOnlyWithFewerThanThreePoints)
{
    Parameters().pickMode = 12;
    // Three points are enough for a plane, so the mode and the points stay and no step is
    // recorded.
    Parameters().planePoints = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)};
    scene->ValidatePlanePicking();
    EXPECT_EQ(Parameters().pickMode, 12);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Two points are left, one short of a plane. The cut point added next shows that the fallback
    // drops the other pending picks too, although only the plane points decide it.
    Parameters().planePoints.pop_back();
    Parameters().cutPolylinePoints = {Point(1, 1, 1)};
    scene->ValidatePlanePicking();
    EXPECT_EQ(Parameters().pickMode, 0);
    EXPECT_TRUE(Parameters().cutPolylinePoints.empty());
    ASSERT_EQ(UndoStepCount(), 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Parameters().planePoints.size(), 2u);
    EXPECT_EQ(Parameters().pickMode, 12);
}

// ---- Routing of the reported points ------------------------------------------------------------

TEST_F(GeometryPickModes, MeasurementPicksNeedTheTabFromTheMeshButNotFromTheVolume)
{
    Parameters().pickMode = 7;
    const GeometryObjectPoint onMaxilla(Point(0.5f, 0.5f, 0), MaxillaModelId);
    // Mode 7 is set but the measurements tab is not active, so the mesh pick is refused. The
    // volume pick below is taken in the same state.
    EXPECT_FALSE(scene->AddGeometryObjectPoint(onMaxilla));
    EXPECT_TRUE(scene->GetMeasurements().empty());
    EXPECT_TRUE(scene->AddVolumePoint(Math::VolumePoint(Point(1, 2, 3))));
    // A single point already creates the measurement in the scene's list.
    EXPECT_EQ(scene->GetMeasurements().size(), 1u);

    scene->SetMeasurementsTabActive(true, false);
    // The same point as before. Only the tab has changed since it was refused.
    EXPECT_TRUE(scene->AddGeometryObjectPoint(onMaxilla));

    // Point to plane has no volume route; a slice click counts only with the tab active.
    Parameters().pickMode = 11;
    EXPECT_FALSE(scene->AddVolumePoint(Math::VolumePoint(Point(1, 2, 3))));
    EXPECT_FALSE(scene->IsVolumePickMode());
    EXPECT_TRUE(scene->IsMeasurementPickMode());
}

TEST_F(GeometryPickModes, PicksOnNoMeshOrInModesWithoutHandlerAreRefused)
{
    struct Case {
        int mode;
        bool allowed;
    };
    scene->SetMeasurementsTabActive(true, false);
    for (const Case& c : {Case{0, false}, Case{5, false}, Case{30, false}, Case{42, false}, Case{2, true},
                          Case{17, false}, Case{27, false}, Case{1, false}}) {
        SCOPED_TRACE(c.mode);
        Parameters().pickMode = c.mode;
        // Mode 17 is refused here with just the measurements tab switched on. The analysis page
        // below allows it for one analysis.
        EXPECT_EQ(scene->IsPickingAllowed(), c.allowed);
    }
    // On the analysis page the symmetry analysis picks in mode 17, every other one in mode 16.
    scene->SetAnalysisTabActive(true);
    for (Measurements::Analyse* analysis : scene->GetAnalyses()) {
        // Finds the symmetry analysis by type, so this check does not depend on its place in the
        // list.
        const bool symmetry = dynamic_cast<Measurements::SymetryAnalyse*>(analysis) != nullptr;
        SCOPED_TRACE(symmetry);
        Parameters().currentAnalysis = analysis;
        Parameters().pickMode = 17;
        EXPECT_EQ(scene->IsPickingAllowed(), symmetry);
        Parameters().pickMode = 16;
        EXPECT_EQ(scene->IsPickingAllowed(), !symmetry);
    }
    Parameters().currentAnalysis = nullptr;
    scene->SetAnalysisTabActive(false);
    // A drill-guide plane point on an id no mesh has is not taken.
    scene->UseDrillGuideTab(true);
    Parameters().pickMode = 27;
    scene->AddGeometryObjectPoint(GeometryObjectPoint(Point(0, 0, 0), 0x7777));
    // The return value is not looked at. What counts is that the region did not take the point.
    EXPECT_TRUE(Parameters().drillGuideRegion.points.empty());
    Point world;
    EXPECT_FALSE(scene->GetPickedPoint(GeometryObjectPoint(Point(0, 0, 0), 0x7777), world));
}

TEST_F(GeometryPickModes, ModelPointsKeepTwoMillimetresApartAndStopAtFour)
{
    Parameters().pickMode = 2;
    // The points lie at x = 0, 3, 6 and 9, each 3 from its neighbour and so beyond the 2 mm limit.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(scene->AddGeometryObjectPoint(GeometryObjectPoint(Point(3.0f * i, 0, 0), MaxillaModelId)));
    ASSERT_EQ(Parameters().orientationPoints.size(), 4u);
    // A fifth point far from the others reports true although the list stays at four, so the
    // result does not tell whether a point was stored.
    EXPECT_TRUE(scene->AddGeometryObjectPoint(GeometryObjectPoint(Point(20, 0, 0), MaxillaModelId)));
    EXPECT_EQ(Parameters().orientationPoints.size(), 4u);
    // Only 1.9 from the stored point (3, 0, 0). It reports false even with the list full, so
    // closeness is judged before the limit of four can answer true.
    EXPECT_FALSE(scene->AddGeometryObjectPoint(GeometryObjectPoint(Point(3.0f, 1.9f, 0), MaxillaModelId)));
    // Four stored points give four steps. Neither the surplus point nor the one too close records
    // anything.
    EXPECT_EQ(UndoStepCount(), 4);

    // Keeps only (0, 0, 0), so that the limit of four cannot decide the next two picks.
    Parameters().orientationPoints.resize(1);
    // Distances are compared in the world: the same object point on a moved mesh is far enough.
    Mesh(ExtraObjectId)->GetParameters()->objectMatrix.Translate(0, 0, 10);
    EXPECT_TRUE(scene->AddGeometryObjectPoint(GeometryObjectPoint(Point(0, 0, 0), ExtraObjectId)));
    // 1.5 from the first point on the same mesh, hence too close.
    EXPECT_FALSE(scene->AddGeometryObjectPoint(GeometryObjectPoint(Point(0, 0, 1.5f), MaxillaModelId)));
}

TEST_F(GeometryPickModes, CondylePicksAlternateAndHideTheDistanceMap)
{
    Parameters().pickMode = 3;
    Parameters().distanceMapShown = true;
    Parameters().distanceMapKind = 1;
    ASSERT_TRUE(scene->AddGeometryObjectPoint(GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId)));
    // The mesh point (0, 0, 0) is stored in world coordinates, where the scene matrix adds 60 to
    // z. The volume point further down is stored as given.
    ExpectPointNear(Parameters().rightCondylePoint, Point(0, 0, 60), 1e-3f);
    // Mode 3 takes the right condyle and mode 4 the left. Each pick switches to the other, so the
    // second one below leads back to 3.
    EXPECT_EQ(Parameters().pickMode, 4);
    EXPECT_FALSE(Parameters().distanceMapShown);
    EXPECT_EQ(Parameters().distanceMapKind, 0);
    EXPECT_TRUE(scene->IsArticulatorTabActive());
    ASSERT_TRUE(scene->AddVolumePoint(Math::VolumePoint(Point(-7, 8, 9))));
    ExpectPointNear(Parameters().leftCondylePoint, Point(-7, 8, 9), 1e-3f);
    EXPECT_EQ(Parameters().pickMode, 3);
    EXPECT_EQ(UndoStepCount(), 2);
    HistoryManager::GetInstance()->Undo();
    HistoryManager::GetInstance()->Undo();
    // Both picks are undone, so this is the right condyle point the scene started with.
    ExpectPointNear(Parameters().rightCondylePoint, Point(45, 25, 36), 1e-3f);
    EXPECT_TRUE(Parameters().distanceMapShown);
}

// ---- Cutting polyline -------------------------------------------------------------------------

TEST_F(GeometryPickModes, FirstCutCornerLiesFiveMillimetresBeforeTheNearestVertex)
{
    scene->StartCuttingPolylinePicking();
    ASSERT_TRUE(AddRay(1, 2));
    // World z of the meshes (the scene matrix adds 60) runs from 60 to 66; seen from z 200
    // looking down, the nearest vertex is at depth 134 and the farthest at 140.
    ASSERT_EQ(Parameters().cutPolylinePoints.size(), 1u);
    // Depth 134 less 5 is 129, which puts the corner at z = 200 - 129 = 71.
    ExpectPointNear(Parameters().cutPolylinePoints[0], Point(1, 2, 200.0f - 129.0f), 1e-3f);
    // The depth range of 6 (134 to 140) with 5 added at both ends gives 16. From z 71 the cut
    // therefore reaches z 55, which is 5 below the lowest vertex.
    ExpectPointNear(Parameters().cutDirection, Point(0, 0, -16.0f), 1e-3f);
    // Later corners lie on the plane of the first one.
    ASSERT_TRUE(AddRay(30, -4));
    ExpectPointNear(Parameters().cutPolylinePoints[1], Point(30, -4, 71), 1e-3f);
    // One step for entering the mode and one for each of the two corners.
    EXPECT_EQ(UndoStepCount(), 3);
}

TEST_F(GeometryPickModes, CutCornersInAnEmptySceneSpanTheStartRange)
{
    Geometry::Geometry empty;
    empty.StartCuttingPolylinePicking();
    // The direction has length 2 on purpose: the expected values below are distances along a unit
    // vector.
    ASSERT_TRUE(empty.AddViewPoint(Point(0, 0, 0), Vector(0, 0, 2)));
    ExpectPointNear(empty.GetParameters().cutPolylinePoints[0], Point(0, 0, 999994.0f), 1.0f);
    // With no vertex to narrow it, the range stays inverted, from 999994 back to -999994, so the
    // cut direction points against the ray. The wide tolerance allows for float precision, about
    // 0.125 at this size.
    ExpectPointNear(empty.GetParameters().cutDirection, Point(0, 0, -1999988.0f), 1.0f);
}

TEST_F(GeometryPickModes, CutCornersKeepThePolygonSimple)
{
    struct Case {
        const char* label;
        Point next;
        bool taken;
    };
    // Corners A(0,0) B(10,0) C(10,10) D(-10,10) as seen along the view.
    for (const Case& c : {Case{"new edge crosses AB", Point(15, -5, 0), false},
                          Case{"closing edge crosses CD", Point(0, 20, 0), false},
                          Case{"simple", Point(-10, -5, 0), true}}) {
        SCOPED_TRACE(c.label);
        Parameters().cutPolylinePoints.clear();
        Parameters().pickMode = 1;
        for (const Point& p : {Point(0, 0, 0), Point(10, 0, 0), Point(10, 10, 0), Point(-10, 10, 0)})
            ASSERT_TRUE(AddRay(p.x, p.y));
        // The edge from D to (15, -5) meets AB near x = 6.7. With (0, 20) the new edge is clear,
        // but the closing edge back to A passes CD at (0, 10). For (-10, -5) neither edge meets
        // another.
        EXPECT_EQ(AddRay(c.next.x, c.next.y), c.taken);
        EXPECT_EQ(Parameters().cutPolylinePoints.size(), c.taken ? 5u : 4u);
    }
}

TEST_F(GeometryPickModes, ViewPointsNeedTheCutModeAndFewerThanThreePlanePoints)
{
    scene->StartCuttingPolylinePicking();
    Parameters().planePoints = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)};
    // The mode is right here, but three plane points already define a plane, so the polyline takes
    // no corner.
    EXPECT_FALSE(AddRay(0, 0));
    Parameters().planePoints.clear();
    Parameters().pickMode = 7;
    EXPECT_FALSE(AddRay(0, 0));
    EXPECT_TRUE(Parameters().cutPolylinePoints.empty());
    // The one step is from entering the mode; the refused rays leave none.
    EXPECT_EQ(UndoStepCount(), 1);
}

// ---- Drill-guide region -----------------------------------------------------------------------

TEST_F(GeometryPickModes, DrillGuideOutlineComesAsAdditionalPointsAfterThePlanePoints)
{
    scene->UseDrillGuideTab(true);
    Parameters().pickMode = 27;
    for (const Point& p : {Point(0, 0, 0), Point(10, 0, 0), Point(0, 10, 0)})
        ASSERT_TRUE(scene->AddGeometryObjectPoint(GeometryObjectPoint(p, MaxillaModelId)));
    ExpectPointNear(Parameters().drillGuideRegion.points[1], Point(10, 0, 60), 1e-3f);
    // With three plane points set, mesh picking ends while point picking stays enabled, so that
    // outline points can still come in through AddAdditionalPoint.
    EXPECT_FALSE(scene->IsPickingAllowed());
    EXPECT_TRUE(scene->IsPointPickingEnabled());

    // Returns false although the point is stored, as the size of 4 below shows, so callers cannot
    // read the result as a refusal.
    EXPECT_FALSE(scene->AddAdditionalPoint(Point(1, 1, 60)));
    EXPECT_EQ(Parameters().drillGuideRegion.points.size(), 4u);
    EXPECT_EQ(UndoStepCount(), 4);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Parameters().drillGuideRegion.points.size(), 3u);
}

TEST_F(GeometryPickModes, ContourEditingIsAnEditingToolOnlyAtStageThreeOnAnEditedContour)
{
    // Tooth 15 (index 4) has a contour; tooth 16 (index 5) has none.
    scene->GetToothContours()[4] = new Contours::ToothContour(scene.get());
    struct Case {
        const char* label;
        bool tab;
        int stage;
        int tooth;
        bool active;
    };
    // Each row after the first changes exactly one condition of the active case, so a failure
    // points to the condition that is not checked. The last row's tooth number lies far outside
    // the teeth and must not be used as an index.
    const Case cases[] = {
        {"edited contour at stage 3", true, 3, 4, true},
        {"contour tab hidden", false, 3, 4, false},
        {"contours not accepted yet", true, 2, 4, false},
        {"teeth already cut", true, 4, 4, false},
        {"edited tooth without contour", true, 3, 5, false},
        {"no edited tooth", true, 3, 99999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene->SetContourTabActive(c.tab);
        Parameters().segmentationStage = c.stage;
        Parameters().contourEditTooth = c.tooth;
        EXPECT_EQ(scene->IsEditingToolActive(), c.active);
    }
}

TEST(DrillGuideRegion, OutlineRefusesCrossingEdgesAndClosesOnlyWhenSimple)
{
    DrillGuideRegion region;
    // Without its three plane points the region has no plane to put an outline on, so the point is
    // refused.
    EXPECT_FALSE(region.AppendPoint(Point(0, 0, 0)));
    region.points = {Point(0, 0, 0), Point(10, 0, 0), Point(0, 10, 0)};
    // Outline points follow the plane points in the same list, starting at index 3.
    for (const Point& p : {Point(0, 0, 0), Point(4, 0, 0), Point(4, 4, 0)})
        ASSERT_TRUE(region.AppendPoint(p));
    EXPECT_TRUE(region.IsOutlineClosable());
    EXPECT_FALSE(region.AppendPoint(Point(2, -2, 0))); // crosses the first edge
    // Continues from (4, 4), because the refused point was not stored.
    ASSERT_TRUE(region.AppendPoint(Point(0, 4, 0)));
    EXPECT_TRUE(region.IsOutlineClosable());
    EXPECT_FALSE(region.AppendPoint(Point(6, 2, 0))); // crosses (4,0)-(4,4)
    // AppendPoint tests only the new edge, so a point that spoils the closing edge is still taken
    // and IsOutlineClosable reports it. The cutting polyline above refuses such a corner at once.
    ASSERT_TRUE(region.AppendPoint(Point(2, 6, 0))); // the closing edge now crosses (4,4)-(0,4)
    EXPECT_FALSE(region.IsOutlineClosable());
    // Three plane points and the five outline points that were accepted.
    EXPECT_EQ(region.points.size(), 8u);

    // A move that would make an edge cross is refused; a harmless one is taken.
    DrillGuideRegion square;
    square.points = {Point(0, 0, 0), Point(10, 0, 0), Point(0, 10, 0), Point(0, 0, 0), Point(4, 0, 0),
                     Point(4, 4, 0), Point(0, 4, 0)};
    // Index 6 counts from the start of the list and means the outline corner (0, 4). Moved to (2,
    // -2), its edge from (4, 4) would cross the side from (0, 0) to (4, 0), so it stays put.
    square.MoveOutlinePoint(6, Point(2, -2, 0));
    ExpectPointNear(square.points[6], Point(0, 4, 0), 1e-3f);
    square.MoveOutlinePoint(6, Point(-1, 5, 0));
    ExpectPointNear(square.points[6], Point(-1, 5, 0), 1e-3f);

    square.Clear();
    EXPECT_TRUE(square.points.empty());
    EXPECT_EQ(square.additionalHeight, 1.0f);
}

TEST(DrillGuideRegion, PlanePointMovesCarryTheOutlineOntoTheNewPlane)
{
    DrillGuideRegion region;
    region.points = {Point(0, 0, 0), Point(10, 0, 0), Point(0, 10, 0), Point(2, 2, 0), Point(3, 2, 0)};
    // Tilts the plane. The outline points had sums of 4 and 5 at z = 0, so they pass the check
    // below only if they were moved too.
    region.MovePlanePoint(0, Point(0, 0, 10));
    // The plane through (0,0,10), (10,0,0), (0,10,0): x + y + z = 10.
    for (int i = 3; i < 5; ++i) {
        const Point& p = region.points[i];
        EXPECT_NEAR(p.x + p.y + p.z, 10.0f, 1e-3f);
    }
    // Index 3 is an outline point, which MovePlanePoint must not move to the given place.
    region.MovePlanePoint(3, Point(5, 5, 5));
    EXPECT_NE(region.points[3], Point(5, 5, 5));

    // Hit tests: plane points as they are, outline points on the outline plane (1 below).
    Math::Matrix view;
    region.points = {Point(0, 0, 0), Point(0.5f, 0, 0), Point(0, 0.5f, 0), Point(0.2f, 0.2f, 3)};
    // A miss of 0.005 still hits, while 0.05 in the last check does not. Both searches return an
    // index into the whole points list, or -1 when nothing is near.
    EXPECT_EQ(region.FindPlanePoint(0.5f, 0.005f, view), 1);
    EXPECT_EQ(region.FindPlanePoint(0.3f, 0.3f, view), -1);
    EXPECT_EQ(region.FindOutlinePoint(0.2f, 0.2f, view), 3);
    EXPECT_EQ(region.FindOutlinePoint(0.25f, 0.2f, view), -1);
}

// ---- New user-created mesh --------------------------------------------------------------------

TEST_F(GeometryPickModes, DrawingANewMeshTakesSlicePointsUntilCancelled)
{
    Geometry::GeometryObject* nerve = scene->AddNewGeometryObject(L"Nerve");
    ASSERT_NE(nerve, nullptr);
    EXPECT_TRUE(nerve->IsUserCreated());
    // The new mesh gets the id after the fixture's extra object, and the lookup at the end relies
    // on that.
    EXPECT_EQ(nerve->GetObjectId(), ExtraObjectId + 1);
    EXPECT_EQ(Parameters().pickMode, 28);
    EXPECT_TRUE(scene->IsNewGeometryObjectBeingDrawn());
    EXPECT_TRUE(scene->IsMeasurementPickMode());
    EXPECT_FALSE(scene->IsCurrentObjectNotUserCreated());

    EXPECT_TRUE(scene->AddClickedSlicePoint(Point(1, 2, 3)));
    EXPECT_TRUE(scene->AddClickedSlicePoint(Point(1, 2, 8)));
    EXPECT_EQ(nerve->GetNervePoints().size(), 2u);

    scene->CancelPickMode();
    EXPECT_EQ(Parameters().pickMode, 0);
    // Back in mode 0 the slice point is refused, so nothing more is added to the mesh.
    EXPECT_FALSE(scene->AddClickedSlicePoint(Point(1, 2, 9)));
    // Counting undoes and redoes the creation as well, so from here on the mesh is looked up by id
    // and the earlier pointer is not used again.
    const int steps = UndoStepCount();
    // Nothing pending and mode 0: cancelling again records nothing.
    scene->CancelPickMode();
    EXPECT_EQ(UndoStepCount(), steps);

    // Undoing back past the creation takes the mesh out of the scene.
    while (HistoryManager::GetInstance()->CanUndo())
        HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGeometryObject(ExtraObjectId + 1), nullptr);
    EXPECT_EQ(Parameters().pickMode, 0);
}

} // namespace
} // namespace Tovo::Test
