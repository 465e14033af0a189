// Editing measurements through the scene: the measurement pick modes, undo and redo of every
// step, picking and dragging a point with a synthetic view, and the reference planes.

#include "tests/geometry/SceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/measurements/SegmentAreaMeasurement.h"
#include "tovo/measurements/SegmentMeasurement.h"

#include <cmath>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

namespace MeasurementEditingTestCases {

using namespace Measurements;

// Steps from scene picks and from measurements built directly in a test share this one stack.
// Several tests clear it first so that CanUndo speaks for the calls under test alone.
History::HistoryManager& Manager()
{
    return *History::HistoryManager::GetInstance();
}

// The coordinates are those of the mesh itself, which matters once a mesh has been moved. The
// fixed index 7 is nonzero, so a reset to 0 can be seen when a mesh is replaced.
GeometryObjectPoint At(float x, float y, float z, int id = MaxillaModelId)
{
    return GeometryObjectPoint(Point(x, y, z), id, 7);
}

using MeasurementEditingTest = SceneFixture;

TEST_F(MeasurementEditingTest, TwoPicksMakeOnePointToPointMeasurementAndUndoRemovesIt)
{
    // The first pick creates the measurement with one point and the second one completes it, which
    // makes two undo steps.
    ASSERT_TRUE(scene->AppendPointToPointPoint(At(0, 0, 0)));
    ASSERT_TRUE(scene->AppendPointToPointPoint(At(0, 3, 4)));
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    auto* first = dynamic_cast<PointToPointMeasurement*>(scene->GetMeasurements()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), L"Point to point");
    EXPECT_EQ(first->GetProjectionPlane(), 1);
    // The offsets are 0, 3 and 4, so the length is the root of 9 + 16, which is 5. The label sits
    // halfway between the points, at z = 4 / 2.
    EXPECT_FLOAT_EQ(first->GetValue(), 5.0f);
    EXPECT_EQ(first->GetLabelPosition().z, 2.0f);
    // A third pick starts a second measurement.
    ASSERT_TRUE(scene->AppendPointToPointPoint(At(1, 1, 1)));
    ASSERT_EQ(scene->GetMeasurements().size(), 2u);
    EXPECT_EQ(scene->GetParameters().currentMeasurementIndex, 1);

    // Takes back the third pick. It had created a measurement and made it current, and both go in
    // one step.
    Manager().Undo();
    EXPECT_EQ(scene->GetMeasurements().size(), 1u);
    EXPECT_EQ(scene->GetParameters().currentMeasurementIndex, 0);
    Manager().Undo(); // the second point
    // The pointer from above can still be used here, as this measurement is still in the list with
    // its first point.
    EXPECT_FALSE(first->HasBothPoints());
    EXPECT_EQ(first->GetText(), L"- mm. Point to point");
    Manager().Undo(); // the creation
    EXPECT_TRUE(scene->GetMeasurements().empty());
    Manager().Redo();
    Manager().Redo();
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    // Two redos bring back the creation and the second point. The value is read through the list
    // again, so the check does not depend on redo returning the same object.
    EXPECT_FLOAT_EQ(scene->GetMeasurements()[0]->GetValue(), 5.0f);
}

TEST_F(MeasurementEditingTest, AppendingBeyondTheLastPointStartsOverAsOneUndoStep)
{
    PointToPointMeasurement distance(scene.get(), L"D", At(0, 0, 0), 1);
    distance.AppendPoint(At(1, 0, 0));
    // Both points are set, so this one becomes point 0 and point 1 is marked unset. Until a new
    // second point comes, the value is 0.
    distance.AppendPoint(At(5, 5, 5));
    EXPECT_TRUE(distance.GetState().set[0]);
    EXPECT_FALSE(distance.GetState().set[1]);
    EXPECT_EQ(distance.GetValue(), 0.0f);
    // One undo has to restore both points, as emptying the slots and setting the new point were
    // recorded together.
    Manager().Undo();
    EXPECT_TRUE(distance.HasBothPoints());
    EXPECT_FLOAT_EQ(distance.GetValue(), 1.0f);

    AngleMeasurement angle(scene.get(), L"A", At(1, 0, 0));
    angle.AppendPoint(At(0, 0, 0));
    angle.AppendPoint(At(0, 1, 0));
    // The second point is the corner: from (0, 0, 0) the arms run along x and y, which gives 90
    // degrees.
    EXPECT_FLOAT_EQ(angle.GetValue(), 90.0f);
    angle.AppendPoint(At(2, 2, 2));
    EXPECT_FALSE(angle.HasAllPoints());
    EXPECT_EQ(angle.GetState().points[0].point.x, 2.0f);
    Manager().Undo();
    EXPECT_FLOAT_EQ(angle.GetValue(), 90.0f);
    Manager().Redo();
    EXPECT_FALSE(angle.HasAllPoints());
}

TEST_F(MeasurementEditingTest, AppendWithACallersSetOnlyMarksTheSceneModified)
{
    PointToPointMeasurement distance(scene.get(), L"D", 1);
    History::HistorySet set;
    recorder.calls.clear();
    // With a set from the caller the command goes into that set and nothing is pushed to the
    // history. Updating the display is left to the caller as well, so a single notification is
    // seen here against three for the plain append below.
    distance.AppendPointWithHistorySet(At(0, 0, 0), &set);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"StateModified"});
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_FALSE(Manager().CanUndo());
    recorder.calls.clear();
    distance.AppendPoint(At(1, 0, 0));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified", "UpdateState", "UpdateGeometry"}));
}

TEST_F(MeasurementEditingTest, ChangesWithoutEffectRecordNothing)
{
    PointToPointMeasurement distance(scene.get(), L"D", At(0, 0, 0), 1);
    // Clears whatever the setup recorded, so CanUndo below answers for the calls under test.
    Manager().ClearHistory();
    // The measurement is already visible and already has this name, so neither call may leave an
    // empty step for the user to undo.
    distance.SetVisible(true, nullptr);
    distance.SetName(L"D");
    EXPECT_FALSE(Manager().CanUndo());
    distance.Clear();
    EXPECT_TRUE(Manager().CanUndo());
    Manager().ClearHistory();
    distance.Clear();
    // The measurement has points 0 and 1, so index 2 is ignored and nothing is recorded, just as
    // for clearing it a second time.
    distance.SetPointWithHistory(2, At(1, 1, 1), true);
    EXPECT_FALSE(Manager().CanUndo());
    distance.SetName(L"E");
    Manager().Undo();
    EXPECT_EQ(distance.GetName(), L"D");
}

TEST_F(MeasurementEditingTest, ClearAndClearPointsAreUndone)
{
    PointToPointMeasurement distance(scene.get(), L"D", At(1, 2, 3), 1);
    distance.AppendPoint(At(4, 6, 3));
    // Clear marks the measurement as cleared, sets its coordinates to zero and lets it count as
    // complete. ClearPoints, further down, only unmarks the points: the x = 4 of the second one is
    // still stored.
    distance.Clear();
    EXPECT_TRUE(distance.IsCleared());
    EXPECT_TRUE(distance.IsComplete());
    EXPECT_EQ(distance.GetState().points[1].point.x, 0.0f);
    Manager().Undo();
    EXPECT_FALSE(distance.IsCleared());
    // The offsets 3, 4 and 0 give 5, so the undo has to bring back the coordinates as well as the
    // marks.
    EXPECT_FLOAT_EQ(distance.GetValue(), 5.0f);
    distance.ClearPoints();
    EXPECT_TRUE(distance.HasNoPoints());
    EXPECT_EQ(distance.GetState().points[1].point.x, 4.0f);
    Manager().Undo();
    EXPECT_FLOAT_EQ(distance.GetValue(), 5.0f);
}

TEST_F(MeasurementEditingTest, SegmentPicksGrowOneMeasurementUntilTheSelectionIsFinished)
{
    ASSERT_TRUE(scene->AppendSegmentPoint(At(0, 0, 0)));
    ASSERT_TRUE(scene->AppendSegmentPoint(At(3, 0, 0)));
    ASSERT_TRUE(scene->AppendSegmentPoint(At(3, 4, 0)));
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    auto* segment = dynamic_cast<SegmentMeasurement*>(scene->GetMeasurements()[0]);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->GetName(), L"Segment");
    // The legs add up: 3 along x and then 4 along y make 7. The label's y of 2 is halfway up the
    // second leg.
    EXPECT_FLOAT_EQ(segment->GetValue(), 7.0f);
    EXPECT_EQ(segment->GetLabelPosition().y, 2.0f);
    // Until this is set, each pick extends the same measurement. Afterwards the next pick starts a
    // new one.
    segment->SetSelectionFinished(true);
    ASSERT_TRUE(scene->AppendSegmentPoint(At(9, 9, 9)));
    EXPECT_EQ(scene->GetMeasurements().size(), 2u);
    Manager().Undo();
    // The first undo removes the second measurement and this one takes the point (3, 4, 0) away,
    // so marking the selection finished left no step in between.
    Manager().Undo();
    EXPECT_EQ(segment->GetPointCount(), 2);
    EXPECT_FLOAT_EQ(segment->GetValue(), 3.0f);
    segment->ClearPoints();
    // Unlike a distance, a segment has no fixed number of points, so clearing them brings the
    // count to 0.
    EXPECT_EQ(segment->GetPointCount(), 0);
    Manager().Undo();
    EXPECT_EQ(segment->GetPointCount(), 2);

    ASSERT_TRUE(scene->AppendSegmentAreaPoint(At(0, 0, 0)));
    auto* area = dynamic_cast<SegmentAreaMeasurement*>(scene->GetMeasurements().back());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetName(), L"Segment Area");
}

TEST_F(MeasurementEditingTest, AnglePicksAndReferencePoints)
{
    ASSERT_TRUE(scene->AddAngleMeasurementPoint(At(1, 0, 0)));
    ASSERT_TRUE(scene->AddAngleMeasurementPoint(At(0, 0, 0)));
    ASSERT_TRUE(scene->AddAngleMeasurementPoint(At(-1, 0, 0)));
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    EXPECT_FLOAT_EQ(scene->GetMeasurements()[0]->GetValue(), 180.0f);
    // Halfway between the corner at x = 0 and the third point at x = -1.
    EXPECT_EQ(scene->GetMeasurements()[0]->GetLabelPosition().x, -0.5f);

    Manager().ClearHistory();
    // The last argument decides whether the creation is recorded. Both calls add a measurement,
    // but just the second one can be undone, which is why two measurements are left at the end.
    ASSERT_TRUE(scene->AddReferencePointMeasurement(At(1, 2, 3), false));
    EXPECT_FALSE(Manager().CanUndo());
    ASSERT_TRUE(scene->AddReferencePointMeasurement(At(1, 2, 3), true));
    EXPECT_EQ(scene->GetMeasurements().size(), 3u);
    auto* reference = dynamic_cast<ReferencePointMeasurement*>(scene->GetMeasurements()[2]);
    ASSERT_NE(reference, nullptr);
    // Called with false the renaming leaves no step: the two undos below take back the new
    // position and then the creation.
    reference->Rename(L"Sella", false);
    EXPECT_EQ(reference->GetName(), L"Sella");
    // A reference point has a single point, so appending replaces it, and undo returns x from 4 to
    // 1.
    reference->AppendPoint(At(4, 4, 4));
    Manager().Undo();
    EXPECT_EQ(reference->GetState().points[0].point.x, 1.0f);
    Manager().Undo();
    EXPECT_EQ(scene->GetMeasurements().size(), 2u);
}

TEST_F(MeasurementEditingTest, PickingAndDraggingAPointIsOneUndoStep)
{
    PointToPointMeasurement distance(scene.get(), L"D", At(0.5f, 0.0f, 0.0f), 1);
    distance.AppendPoint(At(0.5f, 0.5f, 0.0f));
    Manager().ClearHistory();
    // The synthetic view maps world x and y straight to the view's coordinates.
    const Math::Matrix view;
    // The limit is exclusive: at a distance of 0.01 in view coordinates the point is missed, at
    // 0.0099 it is hit.
    EXPECT_EQ(distance.PickPoint(0.5f, 0.01f, view, false), -1);
    EXPECT_EQ(distance.PickPoint(0.5f, 0.0099f, view, false), 0);
    EXPECT_EQ(distance.PickPoint(0.5f, 0.5f, view, false), 1);
    EXPECT_FALSE(Manager().CanUndo());

    // With true as the last argument the pick records the state before the drag. The moves that
    // follow add no steps, so a single undo goes back to the start however many moves were made.
    const int picked = distance.PickPoint(0.5f, 0.505f, view, true);
    ASSERT_EQ(picked, 1);
    for (int step = 1; step <= 15; ++step)
        distance.SetPoint(picked, At(0.5f, 0.5f + 0.1f * float(step), 0.0f));
    // Fifteen moves of 0.1 take y from 0.5 to 2.0 while the other point stays at y = 0.
    EXPECT_NEAR(distance.GetValue(), 2.0f, 1e-5f);
    Manager().Undo();
    EXPECT_FLOAT_EQ(distance.GetValue(), 0.5f);
    EXPECT_FALSE(Manager().CanUndo());

    // Hidden meshes and hidden measurements offer no point.
    History::HistorySet scratch;
    // Visibility changes go into a set that is not pushed, so they do not disturb the history
    // under test.
    Mesh(MaxillaModelId)->SetVisible(false, &scratch);
    EXPECT_EQ(distance.PickPoint(0.5f, 0.0f, view, false), -1);
    Mesh(MaxillaModelId)->SetVisible(true, &scratch);
    EXPECT_EQ(distance.PickPoint(0.5f, 0.0f, view, false), 0);
    distance.SetVisible(false, &scratch);
    EXPECT_EQ(distance.PickPoint(0.5f, 0.0f, view, false), -1);
}

// The meshes cut by the section of an incisor overlap measurement: the ids of the list entries
// that stand for a whole mesh.
std::vector<int> SectionedIds(Geometry::Geometry& scene)
{
    // The ids come in the order of the scene's object list, and the comparisons with fixed vectors
    // depend on that order.
    std::vector<int> ids;
    for (const Geometry::GeometryObject* object : scene.GetObjectList())
        if (object->GetWholeObject() != nullptr)
            ids.push_back(object->GetObjectId());
    return ids;
}

// Runs the same checks for both overlap kinds. The caller must have moved the mandible by 10 along
// x, and history must be empty, as the check after the fourth undo expects nothing below it. The
// scene is left uncut and the history empty, so the check can run again on the same scene.
template <class Kind>
void CheckFirstOverlapPointCutsTheMovedModelInOneStep(Geometry::Geometry& scene,
                                                      SceneNotificationRecorder& recorder)
{
    Kind overlap(&scene, L"O");
    recorder.calls.clear();
    // The mandible lies 10 mm further along x in the scene than in its own coordinates: the cut
    // must run through the picked point where the scene shows it (x = 10.3), which misses the
    // maxilla model (x from 0 to 1).
    ASSERT_TRUE(overlap.AppendPoint(At(0.3f, -2.8f, 0.1f, MandibleModelId)));
    EXPECT_EQ(SectionedIds(scene), std::vector<int>{MandibleModelId});
    // The part keeps the mesh's own coordinates: its cut edge lies at x = 0.3 there.
    int onCut = 0;
    // While the scene is cut, the object found under the mesh's id is the remaining part, not the
    // whole mesh.
    const Geometry::GeometryObject* part = scene.GetGeometryObject(MandibleModelId);
    for (int v = 0; v < part->GetVertexCount(); ++v)
        onCut += std::fabs(part->GetVertices()[v].position.x - 0.3f) < 1e-4f ? 1 : 0;
    // A plane through a solid leaves an outline with at least three corners, so fewer vertices at
    // x = 0.3 would mean the cut went elsewhere.
    EXPECT_GE(onCut, 3);
    EXPECT_EQ(recorder.Count("SetViewCameraFit"), 1);
    EXPECT_TRUE(overlap.GetState().set[0]);

    overlap.AppendPoint(At(0.5f, -2.5f, 0.5f, MandibleModelId));
    overlap.AppendPoint(At(0.5f, -2.7f, 0.2f, MandibleModelId));
    // Further points replace point 2; every append is one undo step, the cut undone with the first.
    overlap.AppendPoint(At(0.4f, -2.6f, 0.75f, MandibleModelId));
    // Measured from point 1 at (0.5, -2.5, 0.5) to the replaced point 2 at (0.4, -2.6, 0.75): 0.25
    // along z or 0.1 along y, depending on the kind's normal. The earlier point 2 would have given
    // 0.3 or 0.2.
    EXPECT_NEAR(overlap.GetValue(), Kind::Normal().z != 0.0f ? 0.25f : 0.1f, 1e-5f);
    Manager().Undo();
    Manager().Undo();
    Manager().Undo();
    // Three undos take back the replacement, point 2 and point 1. The cut belongs to the first
    // point and has to be still there.
    EXPECT_EQ(SectionedIds(scene), std::vector<int>{MandibleModelId});
    Manager().Undo();
    EXPECT_FALSE(overlap.GetState().set[0]);
    EXPECT_TRUE(SectionedIds(scene).empty());
    // The whole meshes are back in the list, with no cut part left as an extra entry.
    EXPECT_EQ(scene.GetObjectList().size(), 4u);
    EXPECT_FALSE(Manager().CanUndo());
    Manager().Redo();
    EXPECT_TRUE(overlap.GetState().set[0]);
    EXPECT_EQ(SectionedIds(scene), std::vector<int>{MandibleModelId});
    // The steps refer to this measurement: undo the cut and forget them before it goes.
    Manager().Undo();
    Manager().ClearHistory();
}

TEST_F(MeasurementEditingTest, FirstOverlapPointCutsTheSceneThroughItsScenePositionInOneStep)
{
    History::HistorySet scratch;
    Math::Matrix moved;
    moved.Translate(10.0f, 0.0f, 0.0f);
    // Moved with a set that is not pushed, so the history stays empty as the checks require.
    Mesh(MandibleModelId)->SetMatrix(moved, &scratch);
    CheckFirstOverlapPointCutsTheMovedModelInOneStep<OverbiteMeasurement>(*scene, recorder);
    CheckFirstOverlapPointCutsTheMovedModelInOneStep<OverjetMeasurement>(*scene, recorder);
}

TEST_F(MeasurementEditingTest, OverlapPointsIntoACallersSetCutTheSceneWithoutAStep)
{
    OverbiteMeasurement overbite(scene.get(), L"O");
    recorder.calls.clear();
    // Created with new because it is handed to the history manager by PushSet further down and is
    // not deleted here.
    History::HistorySet* set = new History::HistorySet;
    ASSERT_TRUE(overbite.AppendPointWithHistorySet(At(0.3f, 0.2f, 0.1f), set));
    EXPECT_FALSE(Manager().CanUndo());
    // The plane x = 0.3 crosses both jaw models, not tooth 11 (x from 2 to 3).
    EXPECT_EQ(SectionedIds(*scene), (std::vector<int>{MaxillaModelId, MandibleModelId}));
    // With a caller's set the cut and the point mark the scene as modified once between them, and
    // the state update is left to the caller.
    EXPECT_EQ(recorder.Count("StateModified"), 1);
    EXPECT_EQ(recorder.Count("UpdateState"), 0);
    Manager().PushSet(set);
    // Once pushed, the set is one ordinary step: its undo takes back the cut and the point
    // together.
    Manager().Undo();
    EXPECT_TRUE(SectionedIds(*scene).empty());
    EXPECT_FALSE(overbite.GetState().set[0]);
}

TEST_F(MeasurementEditingTest, PointsFollowTheirMeshAndReplacedJawMeshes)
{
    PointToPointMeasurement distance(scene.get(), L"D", At(0, 0, 0), 1);
    distance.AppendPoint(At(0, 0, 2));
    History::HistorySet scratch;
    Math::Matrix moved;
    moved.Translate(10.0f, 0.0f, 0.0f);
    moved.RotateY(90.0f);
    Mesh(MaxillaModelId)->SetMatrix(moved, &scratch);
    // Points are stored in mesh coordinates and the value is worked out from where the mesh now
    // lies. A turn and a shift do not change lengths, so 2 remains.
    EXPECT_NEAR(distance.GetValue(), 2.0f, 1e-5f);
    Point world;
    ASSERT_TRUE(distance.GetWorldPoint(0, world));
    // The turn leaves the mesh's origin in place and the shift then puts it at x = 10. Were the
    // shift applied first, the turn would carry the point off the x axis.
    EXPECT_NEAR(world.x, 10.0f, 1e-5f);

    SegmentMeasurement segment(scene.get(), L"S", At(0, 0, 0, 0x10000), 1);
    segment.AppendPoint(At(1, 0, 0, 0x20001));
    History::HistorySet set;
    distance.ReplaceObject(0x10100, 0x100, &set);
    segment.ReplaceObject(0x10100, 0x100, &set);
    // One command for each of the two measurements, both in the caller's set, so that replacing a
    // mesh can be undone as a whole.
    EXPECT_EQ(set.GetCommandCount(), 2);
    EXPECT_EQ(distance.GetState().points[0].objectId, 0x100);
    // The index 7 belonged to the old mesh and means nothing in the new one, so it is reset to 0.
    EXPECT_EQ(distance.GetState().points[1].index, 0);
    EXPECT_EQ(segment.GetState().points[0].point.objectId, 0x10100);
    // This point keeps its id through the replacement, but its index is still reset, as the next
    // check shows.
    EXPECT_EQ(segment.GetState().points[1].point.objectId, 0x20001);
    EXPECT_EQ(segment.GetState().points[1].point.index, 0);
}

TEST_F(MeasurementEditingTest, LabelMovesAreUndoneWithoutANewStep)
{
    PointToPointMeasurement distance(scene.get(), L"D", At(0, 0, 0), 1);
    distance.AppendPoint(At(2, 4, 0));
    Manager().ClearHistory();
    distance.SetLabelPosition(Point(7, 8, 9), true);
    // The label's rectangle is centred on its position. The rectangle set next, 10 by 4 from the
    // origin, moves the centre to (5, 2) and counts as a second step.
    EXPECT_EQ(distance.GetLabelRect().center(), QPointF(7, 8));
    distance.SetLabelRect(QRectF(0, 0, 10, 4), true);
    Manager().Undo();
    EXPECT_EQ(distance.GetLabelRect().center(), QPointF(7, 8));
    Manager().Undo();
    // Back at the automatic place halfway between x = 0 and x = 2.
    EXPECT_EQ(distance.GetLabelPosition().x, 1.0f);
    // Undoing a label move must not record a move itself, or the history would not run empty here.
    EXPECT_FALSE(Manager().CanUndo());
    Manager().Redo();
    EXPECT_EQ(distance.GetLabelPosition().z, 9.0f);
}

TEST_F(MeasurementEditingTest, AxisPlanesFollowTheSceneRotationAndMove)
{
    // The pick mode decides which plane a pick makes. In this test 12 gives a normal along x, 15
    // along z and 13 along y, each complete after a single pick.
    scene->GetParameters().pickMode = 12;
    ASSERT_TRUE(scene->AddCustomPlanePoint(GeometryObjectPoint(Point(5, 0, 0), -1)));
    CustomPlane* sagittal = scene->GetCustomPlane(0);
    ASSERT_NE(sagittal, nullptr);
    EXPECT_EQ(sagittal->GetName(), L"Sagittal plane");
    ExpectPointNear(sagittal->GetPlane().normal, Point(-1, 0, 0));
    Point third;
    ASSERT_TRUE(sagittal->GetPlanePoint(2, third));
    // The other two points of an axis plane are derived from the pick: the third lies one unit
    // along z from it.
    ExpectPointNear(third, Point(5, 0, 1));
    // An axis plane is fully defined by its first point, so a further one is refused.
    EXPECT_FALSE(sagittal->AppendPoint(GeometryObjectPoint(Point(1, 1, 1), -1), nullptr));
    sagittal->Move(1.0f);
    Point origin;
    ASSERT_TRUE(sagittal->GetPlanePoint(0, origin));
    // The plane moves along its normal (-1, 0, 0), so a move of 1 takes x from 5 to 4.
    ExpectPointNear(origin, Point(4, 0, 0));
    Manager().Undo();
    ASSERT_TRUE(sagittal->GetPlanePoint(0, origin));
    ExpectPointNear(origin, Point(5, 0, 0));

    scene->GetParameters().pickMode = 15;
    ASSERT_TRUE(scene->AddCustomPlanePoint(GeometryObjectPoint(Point(0, 0, 0), -1)));
    ExpectPointNear(scene->GetCustomPlane(1)->GetPlane().normal, Point(0, 0, -1));
    scene->GetParameters().pickMode = 13;
    ASSERT_TRUE(scene->AddCustomPlanePoint(GeometryObjectPoint(Point(0, 0, 0), -1)));
    ExpectPointNear(scene->GetCustomPlane(2)->GetPlane().normal, Point(0, 1, 0));
    EXPECT_EQ(scene->GetParameters().currentPlaneIndex, 2);

    // A rotated scene turns the axis planes; its translation does not move them.
    Math::Matrix sceneMatrix;
    sceneMatrix.Translate(3.0f, 4.0f, 5.0f);
    sceneMatrix.RotateZ(90.0f);
    scene->GetParameters().sceneMatrix = sceneMatrix;
    // The plane was made before the matrix was set and still follows it, so its normal is worked
    // out on request. A quarter turn about z takes (-1, 0, 0) to (0, -1, 0).
    ExpectPointNear(sagittal->GetPlane().normal, Point(0, -1, 0));
}

TEST_F(MeasurementEditingTest, CustomPlanesTakeThreePointsAndAxisPlanesAreAddedOnce)
{
    scene->GetParameters().pickMode = 14;
    ASSERT_TRUE(scene->AddCustomPlanePoint(GeometryObjectPoint(Point(0, 0, 1), -1)));
    ASSERT_TRUE(scene->AddCustomPlanePoint(GeometryObjectPoint(Point(1, 0, 1), -1)));
    CustomPlane* plane = scene->GetCustomPlane(0);
    // Two points do not fix a plane. Until the third one arrives the normal reads as zero, so
    // callers have to ask IsDefined first.
    EXPECT_FALSE(plane->IsDefined());
    EXPECT_EQ(plane->GetPlane().normal.z, 0.0f);
    ASSERT_TRUE(scene->AddCustomPlanePoint(GeometryObjectPoint(Point(0, 1, 1), -1)));
    EXPECT_EQ(scene->GetCustomPlanes().size(), 1u);
    // The cross product of the edges from point 0, (1, 0, 0) and (0, 1, 0), is (0, 0, 1). The
    // normal is its opposite, so picking the points the other way round would flip it.
    ExpectPointNear(plane->GetPlane().normal, Point(0, 0, -1));
    plane->Move(2.0f);
    Point p;
    ASSERT_TRUE(plane->GetPlanePoint(1, p));
    // A move of 2 along (0, 0, -1) takes z from 1 to -1, and every point of the plane moves along.
    ExpectPointNear(p, Point(1, 0, -1));
    // Starts at a value that is neither result, so it shows that the index is written in both
    // cases: 0 when found and -1 when not.
    int index = 5;
    EXPECT_TRUE(scene->GetCustomPlaneIndex(plane, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(scene->GetCustomPlaneIndex(nullptr, index));
    EXPECT_EQ(index, -1);

    scene->GetCustomPlanes().push_back(
        new CustomPlane(scene.get(), L"XY", GeometryObjectPoint(), CustomPlane::Horizontal));
    scene->AddAxisPlanes();
    // The custom plane and the XY plane put in by hand are already there, so just XZ and YZ are
    // added, at 2 and 3.
    ASSERT_EQ(scene->GetCustomPlanes().size(), 4u);
    // The user's XZ plane is the scene's x-y plane (the user's vertical Y is the scene's z), so
    // its normal is the z axis.
    EXPECT_EQ(scene->GetCustomPlane(2)->GetName(), L"XZ");
    ExpectPointNear(scene->GetCustomPlane(2)->GetPlane().normal, Point(0, 0, -1));
    EXPECT_EQ(scene->GetCustomPlane(3)->GetName(), L"YZ");
    ExpectPointNear(scene->GetCustomPlane(3)->GetPlane().normal, Point(-1, 0, 0));
    Manager().Undo();
    // Both added planes go in one undo. The XY plane stays, as it was put into the list without a
    // step.
    EXPECT_EQ(scene->GetCustomPlanes().size(), 2u);

    // Without an owner the three points are taken as they are stored.
    CustomPlane alone(nullptr, L"Alone", GeometryObjectPoint(Point(0, 0, 1), -1), CustomPlane::Custom);
    ASSERT_TRUE(alone.AppendPoint(GeometryObjectPoint(Point(1, 0, 1), -1), nullptr));
    ASSERT_TRUE(alone.AppendPoint(GeometryObjectPoint(Point(0, 1, 1), -1), nullptr));
    ASSERT_TRUE(alone.IsDefined());
    ExpectPointNear(alone.GetPlane().normal, Point(0, 0, -1));
    // The point's z of 1 puts it in the plane, whatever its x and y are.
    EXPECT_NEAR(alone.GetPlane().SignedDistance(Point(5, -3, 1)), 0.0, 1e-6);
}

} // namespace
} // namespace Tovo::Test

}  // namespace MeasurementEditingTestCases
