// Editing the point-to-line, point-to-plane and plane-to-plane measurements: the order of
// picking, what is recorded and undone, picking, and planes deleted from the scene.

#include "tests/geometry/SceneFixture.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/PlaneToPlaneMeasurement.h"
#include "tovo/measurements/PointToLineMeasurement.h"
#include "tovo/measurements/PointToPlaneMeasurement.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

namespace PlaneAndLineMeasurementsTestCases {

using namespace Measurements;

History::HistoryManager& Manager()
{
    return *History::HistoryManager::GetInstance();
}

// The default id -1 leaves coordinates as given, while a jaw id makes the point follow that mesh.
// Index 5 is deliberately nonzero here, because the jaw replacement test checks that the index
// drops to 0.
GeometryObjectPoint At(float x, float y, float z, int id = -1)
{
    return GeometryObjectPoint(Point(x, y, z), id, 5);
}

class PlaneAndLineMeasurementsTest : public SceneFixture {
protected:
    // A reference plane z = height through world points.
    CustomPlane* AddFlatPlane(float height)
    {
        auto* plane = new CustomPlane(scene.get(), L"Flat", At(0, 0, height), CustomPlane::Custom);
        // The appends record into a throwaway set, so building a plane leaves no undo step.
        // PointToPlaneAppendClearAndUndo depends on this when it expects an empty history. The
        // three points must not lie on one line, or they would span no plane.
        History::HistorySet scratch;
        plane->AppendPoint(At(0, 1, height), &scratch);
        plane->AppendPoint(At(1, 0, height), &scratch);
        scene->GetCustomPlanes().push_back(plane);
        return plane;
    }
    // Takes the plane out of the scene (as its deletion does) and deletes it afterwards.
    void RemovePlane(CustomPlane* plane)
    {
        auto& planes = scene->GetCustomPlanes();
        planes.erase(std::remove(planes.begin(), planes.end(), plane), planes.end());
        // Ownership moves here only after the scene has dropped its pointer. A second call would
        // delete the plane held from the first one.
        removed.reset(plane);
    }
    // Lives as long as the fixture, so measurements local to a test body are destroyed before the
    // plane they were built from.
    std::unique_ptr<CustomPlane> removed;
};

TEST_F(PlaneAndLineMeasurementsTest, PointToLineTakesItsPointsInOrderAndRecordsNothing)
{
    PointToLineMeasurement line(scene.get(), 0);
    EXPECT_FALSE(line.IsComplete());
    EXPECT_TRUE(line.AppendPoint(At(0, 0, 0)));
    EXPECT_TRUE(line.AppendPoint(At(10, 0, 0)));
    EXPECT_EQ(line.GetValue(), 0.0f); // point 2 not set yet
    recorder.calls.clear();
    EXPECT_TRUE(line.AppendPoint(At(5, 3, 4)));
    // The comparison covers the whole list, so an extra notification or a different order fails as
    // well.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified", "UpdateState", "UpdateGeometry"}));
    EXPECT_TRUE(line.IsComplete());
    // Points 0 and 1 span the x axis and point 2 is (5, 3, 4), so the distance is sqrt(3² + 4²) =
    // 5.
    EXPECT_FLOAT_EQ(line.GetValue(), 5.0f);
    EXPECT_FALSE(Manager().CanUndo());

    // A fourth point starts over at point 0.
    EXPECT_TRUE(line.AppendPoint(At(1, 1, 1)));
    EXPECT_TRUE(line.GetState().set[0]);
    EXPECT_FALSE(line.GetState().set[1]);
    EXPECT_FALSE(line.GetState().set[2]);
    EXPECT_EQ(line.GetState().points[0].point, Point(1, 1, 1));

    // A caller's set: only StateModified.
    History::HistorySet set;
    recorder.calls.clear();
    EXPECT_TRUE(line.AppendPointWithHistorySet(At(2, 2, 2), &set));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified"}));

    // Points 0 and 2 set, 1 not: no slot follows.
    line.GetState().set = {true, false, true};
    EXPECT_FALSE(line.AppendPoint(At(3, 3, 3)));

    // Picking never records, even when asked.
    line.GetState().set = {true, true, true};
    // Only the flags were overwritten above, so slots 0 and 1 still hold (1, 1, 1) and (2, 2, 2).
    // With the default matrix the pick compares plain x and y: (2, 2) finds point 1 whatever its
    // z. The two offsets below, 0.0099 and 0.011, bracket the pick radius.
    const Math::Matrix view;
    EXPECT_EQ(line.PickPoint(2.0f, 2.0f, view, true), 1);
    EXPECT_EQ(line.PickPoint(1.0f, 1.0f + 0.0099f, view, true), 0);
    EXPECT_EQ(line.PickPoint(1.0f, 1.0f + 0.011f, view, true), -1);
    EXPECT_FALSE(Manager().CanUndo());
}

TEST_F(PlaneAndLineMeasurementsTest, PointToLineFollowsItsMeshesAndReplacedJaws)
{
    History::HistorySet scratch;
    Math::Matrix up;
    up.Translate(0, 0, 7);
    // The matrix goes into a scratch set, and the mesh is lifted before any point is placed on it.
    Mesh(MandibleModelId)->SetMatrix(up, &scratch);
    PointToLineMeasurement line(scene.get(), L"L", At(0, 0, 0, MaxillaModelId), 2);
    line.AppendPoint(At(10, 0, 0, MaxillaModelId));
    line.AppendPoint(At(4, 0, 0, MandibleModelId)); // lifted onto z = 7 by its mesh
    EXPECT_FLOAT_EQ(line.GetValue(), 7.0f);
    History::HistorySet replaced;
    line.ReplaceObject(0x10100, 0x100, &replaced);
    // The replacement adds no command to the caller's set, yet it does change the measurement:
    // point 2 loses the index 5 it got from At.
    EXPECT_EQ(replaced.GetCommandCount(), 0);
    EXPECT_EQ(line.GetState().points[0].objectId, 0x100);
    EXPECT_EQ(line.GetState().points[2].objectId, 0x10100);
    EXPECT_EQ(line.GetState().points[2].index, 0);
}

TEST_F(PlaneAndLineMeasurementsTest, PointToPlaneAppendClearAndUndo)
{
    CustomPlane* plane = AddFlatPlane(1.0f);
    PointToPlaneMeasurement toPlane(scene.get());
    EXPECT_FALSE(toPlane.IsComplete());
    // The plane is z = 1 and the point has z = 6, giving 5; x and y have no influence.
    PointToPlaneMeasurement measured(scene.get(), L"Height", At(3, 4, 6), plane);
    EXPECT_FLOAT_EQ(measured.GetValue(), 5.0f);
    EXPECT_FALSE(measured.AppendPoint(At(0, 0, 0))); // its point is set
    EXPECT_FALSE(Manager().CanUndo());

    // After ClearPoints the stored point still measures; after Clear it is zero.
    measured.ClearPoints();
    // ClearPoints lowers the set flag but keeps the coordinates. GetValue therefore still computes
    // a distance, and callers must ask IsComplete to know whether it counts, as the dash in the
    // text shows.
    EXPECT_FALSE(measured.IsComplete());
    EXPECT_FLOAT_EQ(measured.GetValue(), 5.0f);
    EXPECT_EQ(measured.GetText(), L"- mm. Height");
    recorder.calls.clear();
    EXPECT_TRUE(measured.AppendPoint(At(0, 0, -2)));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified", "UpdateState", "UpdateDrawing"}));
    // The point now lies below the plane, and |-2 - 1| = 3 shows that the distance is unsigned.
    EXPECT_FLOAT_EQ(measured.GetValue(), 3.0f);
    measured.Clear();
    EXPECT_TRUE(measured.IsComplete());
    EXPECT_FLOAT_EQ(measured.GetValue(), 1.0f); // the zero point's distance

    // Three steps are on the stack: ClearPoints, the append and Clear. They come off in reverse
    // order, and the two redos further down stop before Clear, which is why the value ends at 3.
    Manager().Undo(); // Clear
    EXPECT_FALSE(measured.IsCleared());
    EXPECT_FLOAT_EQ(measured.GetValue(), 3.0f);
    Manager().Undo(); // the append
    EXPECT_FALSE(measured.GetState().set[0]);
    Manager().Undo(); // ClearPoints
    EXPECT_TRUE(measured.GetState().set[0]);
    EXPECT_FLOAT_EQ(measured.GetValue(), 5.0f);
    Manager().Redo();
    Manager().Redo();
    EXPECT_FLOAT_EQ(measured.GetValue(), 3.0f);

    // SetPoint redraws the geometry.
    recorder.calls.clear();
    measured.SetPoint(0, At(0, 0, 11));
    EXPECT_EQ(recorder.calls.back(), "UpdateGeometry");
    // Index 1 is ignored, as this measurement has a single point. Had it been stored, the value
    // would be 49 instead of |11 - 1| = 10.
    measured.SetPoint(1, At(0, 0, 50));
    EXPECT_FLOAT_EQ(measured.GetValue(), 10.0f);
}

TEST_F(PlaneAndLineMeasurementsTest, DeletedPlanesKeepTheirLastCopy)
{
    CustomPlane* floor = AddFlatPlane(0.0f);
    CustomPlane* lifted = AddFlatPlane(2.0f);
    // Its points (0, 0, 0), (0, 1, 0) and (1, 0, 1) span the plane z = x, which meets the flat
    // floor at 45 degrees.
    auto* tilted = new CustomPlane(scene.get(), L"Tilted", At(0, 0, 0), CustomPlane::Custom);
    History::HistorySet scratch;
    tilted->AppendPoint(At(0, 1, 0), &scratch);
    tilted->AppendPoint(At(1, 0, 1), &scratch);
    scene->GetCustomPlanes().push_back(tilted);

    PointToPlaneMeasurement toPlane(scene.get(), L"P", At(0, 0, 9), lifted);
    PlaneToPlaneMeasurement planes(scene.get(), L"PP", floor, tilted);
    EXPECT_FLOAT_EQ(toPlane.GetValue(), 7.0f);
    EXPECT_NEAR(planes.GetValue(), 45.0f, 1e-4f);

    // Moving a held plane refreshes the copy.
    lifted->Move(1.0f);
    // The direction of the plane's normal decides whether it moves to z = 3 or z = 1, so both 6
    // and 8 are accepted. The value is kept to compare with after the removal.
    const float moved = toPlane.GetValue();
    EXPECT_NEAR(std::fabs(moved - 7.0f), 1.0f, 1e-5f);

    RemovePlane(lifted);
    EXPECT_FLOAT_EQ(toPlane.GetValue(), moved);
    // RemovePlane cannot be used again here, since it would delete the lifted plane that the
    // fixture still holds.
    auto keep = std::unique_ptr<CustomPlane>(tilted);
    auto& list = scene->GetCustomPlanes();
    list.erase(std::remove(list.begin(), list.end(), tilted), list.end());
    // The copy no longer follows the removed plane.
    tilted->Move(3.0f);
    EXPECT_NEAR(planes.GetValue(), 45.0f, 1e-4f);
    EXPECT_TRUE(planes.IsComplete());
    EXPECT_EQ(planes.PickPoint(0, 0, Math::Matrix(), true), -1);
    EXPECT_FALSE(planes.AppendPoint(At(0, 0, 0)));

    // Clear only sets the flag, recording nothing.
    Manager().ClearHistory();
    planes.Clear();
    EXPECT_TRUE(planes.IsCleared());
    EXPECT_FALSE(Manager().CanUndo());
    // Renaming and hiding are recorded.
    planes.SetName(L"Renamed");
    planes.SetVisible(false, nullptr);
    Manager().Undo();
    Manager().Undo();
    EXPECT_EQ(planes.GetName(), L"PP");
    EXPECT_TRUE(planes.IsVisible());
}

TEST_F(PlaneAndLineMeasurementsTest, OverbiteAndOverjetMeasureUnsignedFromTheSecondPoint)
{
    // Overbite is the z difference and overjet the y difference between the second and third
    // points. In the last row |5.5 - 3| = 2.5 and |-1 - 2| = 3.
    struct Row {
        Point first, second, third;
        float overbite, overjet;
    } rows[] = {
        {Point(0, 0, 0), Point(0, 0, 3.0f), Point(0, 0, 1.5f), 1.5f, 0.0f},
        {Point(0, 0, 0), Point(0, 3.0f, 0), Point(0, 1.5f, 0), 0.0f, 1.5f},
        {Point(50, -7, 9), Point(1, 2, 3), Point(4, -1, 5.5f), 2.5f, 3.0f}, // point 0 has no influence
    };
    for (const Row& row : rows) {
        OverbiteMeasurement overbite(scene.get(), L"Overbite", At(row.first.x, row.first.y, row.first.z));
        OverjetMeasurement overjet(scene.get(), L"Overjet", At(row.first.x, row.first.y, row.first.z));
        for (const Point& p : {row.second, row.third}) {
            // Checked before each append, so with one or two points set the value is still 0.
            EXPECT_EQ(overbite.GetValue(), 0.0f);
            overbite.AppendPoint(At(p.x, p.y, p.z));
            overjet.AppendPoint(At(p.x, p.y, p.z));
        }
        EXPECT_FLOAT_EQ(overbite.GetValue(), row.overbite);
        EXPECT_FLOAT_EQ(overjet.GetValue(), row.overjet);
        EXPECT_EQ(overjet.GetUnit(), L"mm");
    }
}

TEST_F(PlaneAndLineMeasurementsTest, OverbitePicksTurnTheViewAndAreOneUndoStepEach)
{
    OverbiteMeasurement overbite(scene.get());
    EXPECT_FALSE(overbite.IsComplete());
    recorder.calls.clear();
    overbite.AppendPoint(At(1, 1, 1));
    // Only the first pick is checked to turn the view and the last one not to; the turn shares the
    // first point's undo step.
    EXPECT_EQ(recorder.Count("SetViewCameraFit"), 1);
    EXPECT_EQ(recorder.calls.back(), "UpdateDrawing");
    overbite.AppendPoint(At(0, 0, 4));
    recorder.calls.clear();
    overbite.AppendPoint(At(0, 0, 1));
    EXPECT_EQ(recorder.Count("SetViewCameraFit"), 0);
    EXPECT_TRUE(overbite.IsComplete());
    // |1 - 4| = 3, and the text ends in a space because the name is empty.
    EXPECT_EQ(overbite.GetText(), L"3.00 mm. ");
    // A fourth point replaces point 2 and keeps points 0 and 1.
    overbite.AppendPoint(At(0, 0, 6));
    EXPECT_FLOAT_EQ(overbite.GetValue(), 2.0f);
    EXPECT_EQ(overbite.GetState().points[0].point, Point(1, 1, 1));
    Point world;
    EXPECT_TRUE(overbite.GetWorldPoint(1, world));
    // Index 2 is refused although slot 2 is set, so these indices cannot be taken for the slot
    // numbers of GetState.
    EXPECT_FALSE(overbite.GetWorldPoint(2, world));

    Manager().Undo();
    EXPECT_FLOAT_EQ(overbite.GetValue(), 3.0f);
    // Four appends made four steps. After the third undo only the first point is left.
    Manager().Undo();
    Manager().Undo();
    EXPECT_TRUE(overbite.GetState().set[0]);
    EXPECT_FALSE(overbite.GetState().set[1]);
    Manager().Undo(); // the first point with its view turn
    EXPECT_FALSE(overbite.GetState().set[0]);
    EXPECT_FALSE(Manager().CanUndo());
    for (int i = 0; i < 4; ++i)
        Manager().Redo();
    EXPECT_FLOAT_EQ(overbite.GetValue(), 2.0f);

    // A caller's set: nothing pushed, only StateModified.
    OverjetMeasurement overjet(scene.get(), L"Overjet");
    // The redos above left four steps, which would make the CanUndo check below fail.
    Manager().ClearHistory();
    History::HistorySet set;
    recorder.calls.clear();
    overjet.AppendPointWithHistorySet(At(0, 0, 0), &set);
    EXPECT_FALSE(Manager().CanUndo());
    EXPECT_EQ(recorder.Count("StateModified"), 1);
    EXPECT_EQ(recorder.Count("UpdateState"), 0);
    // A lower bound, so the test does not fix how many commands one pick puts into the set.
    EXPECT_GE(set.GetCommandCount(), 1);
}

} // namespace
} // namespace Tovo::Test

}  // namespace PlaneAndLineMeasurementsTestCases
