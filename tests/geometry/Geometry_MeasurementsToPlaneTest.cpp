// Point-to-plane measurements made on a custom plane from a list of measurements of any kind:
// each measurement with a first point gives one, at that point and named after both; the others
// are skipped; the whole list is one undo step. The axis planes carry the user's axis names, and
// a plane-to-plane measurement needs two existing planes.
#include "SceneFixture.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/PlaneToPlaneMeasurement.h"
#include "tovo/measurements/PointToPlaneMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Point;
namespace Measurements = Tovo::Measurements;

// The expected results are read from the same table that builds the input, so the order of the new
// measurements is checked along with their content.
TEST(MeasurementsToPlane, EveryMeasurementWithAFirstPointGivesOneAtThatPointInOneStep)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Geometry::Geometry scene;
    scene.AddAxisPlanes();
    ASSERT_FALSE(scene.GetCustomPlanes().empty());
    Measurements::CustomPlane* plane = scene.GetCustomPlanes().front();
    // Adding the axis planes is itself an undo step, so it is dropped here; otherwise the count of
    // 1 at the end would be 2.
    history->ClearHistory();

    // Object ids, indices and coordinates differ enough that a result built from the wrong point
    // fails: a and c share an object but have indices 7 and 2.
    const GeometryObjectPoint a(Point(1, 2, 3), 0x10000, 7), b(Point(-4, 5, 6), 0x100, 11), c(Point(0, 0, 9), 0x10000, 2);
    // The listed measurements are not the scene's: the operation only reads them.
    Measurements::ReferencePointMeasurement reference(&scene, L"Ref", a, 0);
    Measurements::PointToPointMeasurement distance(&scene, L"Distance", b, 1);
    Measurements::AngleMeasurement angle(&scene, L"Angle", c);
    Measurements::PointToPointMeasurement empty(&scene, L"Empty", 1);
    // The same plane on both sides is enough here, as the entry only has to be a measurement that
    // is skipped.
    Measurements::PlaneToPlaneMeasurement planes(&scene, L"Planes", plane, plane);
    const struct {
        Measurements::Measurement* listed;
        const GeometryObjectPoint* first; // null: skipped
    } cases[] = {
        {&reference, &a}, {nullptr, nullptr}, {&distance, &b}, {&empty, nullptr}, {&angle, &c}, {&planes, nullptr},
    };
    std::vector<Measurements::Measurement*> list;
    for (const auto& entry : cases)
        list.push_back(entry.listed);
    scene.AddMeasurementsToPlane(plane, list);

    const std::vector<Measurements::Measurement*>& made = scene.GetMeasurements();
    // Runs over the results, not the table, since skipped entries leave no gap: the angle is entry
    // 4 of the list but result 2.
    std::size_t next = 0;
    for (const auto& entry : cases) {
        // This has to come before the name is read, because one of the skipped entries is a null
        // pointer.
        if (!entry.first)
            continue;
        const std::wstring name = entry.listed->GetName();
        // Copying character by character narrows the name correctly only because the names used
        // here are plain ASCII.
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        // Stops the test before the index below could run past the end when too few measurements
        // were made.
        ASSERT_LT(next, made.size());
        auto* toPlane = dynamic_cast<Measurements::PointToPlaneMeasurement*>(made[next++]);
        ASSERT_NE(toPlane, nullptr);
        EXPECT_EQ(toPlane->GetName(), plane->GetName() + L" to " + entry.listed->GetName());
        const GeometryObjectPoint& at = toPlane->GetState().At(0);
        EXPECT_EQ(at.objectId, entry.first->objectId);
        EXPECT_EQ(at.index, entry.first->index);
        // Exact comparison holds because the point is taken over unchanged, in the coordinates it
        // was given in.
        EXPECT_EQ(at.point.x, entry.first->point.x);
        EXPECT_EQ(at.point.y, entry.first->point.y);
        EXPECT_EQ(at.point.z, entry.first->point.z);
    }
    // The loop finds missing results but not surplus ones; with this table next ends at 3.
    EXPECT_EQ(made.size(), next) << "a measurement without a first point gave one";

    // Three measurements were added, so a step recorded for each would give 3 here.
    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    EXPECT_TRUE(scene.GetMeasurements().empty());
    // The history outlives the local scene, so it is emptied while the scene still exists.
    history->ClearHistory();
}

TEST(MeasurementsToPlane, AxisPlanesAreNamedByTheUsersAxesWhoseVerticalIsTheScenesZ)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Geometry::Geometry scene;
    scene.AddAxisPlanes();
    // Name and the scene axis its normal runs along: XZ is the horizontal plane of the user.
    const struct {
        const wchar_t* name;
        Point axis;
    } expected[] = {{L"XZ", Point(0, 0, 1)}, {L"XY", Point(0, 1, 0)}, {L"YZ", Point(1, 0, 0)}};
    // The loop below indexes three planes, so a different count must end the test here.
    ASSERT_EQ(scene.GetCustomPlanes().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Measurements::CustomPlane* plane = scene.GetCustomPlanes()[i];
        const std::wstring name = plane->GetName();
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_EQ(name, expected[i].name);
        const Point& n = plane->GetPlane().normal;
        // The dot product of the normal with the expected axis. Its absolute value is taken
        // because the normal may point either way: (0, 0, -1) for XZ gives -1 and passes.
        const double along = n.x * expected[i].axis.x + n.y * expected[i].axis.y + n.z * expected[i].axis.z;
        EXPECT_NEAR(std::fabs(along), 1.0, 1e-6);
        EXPECT_NEAR(plane->GetPlane().SignedDistance(Point(0, 0, 0)), 0.0, 1e-6) << "through the origin";
    }
    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    EXPECT_TRUE(scene.GetCustomPlanes().empty());
    history->ClearHistory();
}

TEST(MeasurementsToPlane, PlaneToPlaneNeedsTwoExistingPlanesAndRepaintsOnly)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Geometry::Geometry scene;
    Tovo::Test::SceneNotificationRecorder recorder;
    scene.AddObserver(&recorder);
    // Pushed straight into the list, the plane records no undo step and notifies no observer,
    // which the empty call list and the single step below rely on.
    scene.GetCustomPlanes().push_back(
        new Measurements::CustomPlane(&scene, L"A", GeometryObjectPoint(), Measurements::CustomPlane::Horizontal));
    EXPECT_FALSE(scene.AddPlaneToPlaneMeasurement(0, 0)) << "one plane";
    scene.GetCustomPlanes().push_back(
        new Measurements::CustomPlane(&scene, L"B", GeometryObjectPoint(), Measurements::CustomPlane::Horizontal));
    // With two planes the valid indices are 0 and 1, so 2 is the first one out of range.
    EXPECT_FALSE(scene.AddPlaneToPlaneMeasurement(0, 2)) << "an index equal to the plane count";
    // Both refusals must leave no trace, neither a notification nor a measurement.
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(scene.GetMeasurements().empty());

    // Two planes have to exist, but the indices may be equal: plane 1 measured against itself is
    // accepted.
    ASSERT_TRUE(scene.AddPlaneToPlaneMeasurement(1, 1));
    ASSERT_EQ(scene.GetMeasurements().size(), 1u);
    // The new measurement becomes the current one, here index 0 as the only entry.
    EXPECT_EQ(scene.GetParameters().currentMeasurementIndex, 0);
    // The whole sequence is compared, so an additional call such as UpdateGeometry or a changed
    // order fails.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateDrawing", "StateModified", "UpdateState"}));
    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    EXPECT_TRUE(scene.GetMeasurements().empty());
    history->ClearHistory();
}

} // namespace
