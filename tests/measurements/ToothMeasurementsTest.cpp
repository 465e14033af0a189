// The scene's tooth measurements: one per kind, created on first use by the kind's class and
// projection selector, filled by picking in pick mode 16 as one undo step per point, and the
// switch into that pick mode with the camera turned to the tooth.

#include "tests/geometry/SceneFixture.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/PointToLineMeasurement.h"
#include "tovo/measurements/PointToPTPMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"

#include <typeinfo>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

namespace ToothMeasurementsTestCases {

using namespace Measurements;

// Drives a scene's tooth measurements through its calls and checks three places: the measurement
// objects, the shared undo history and the notifications that two recorders receive. A pick does
// not name its kind: AddToothMeasurementPoint takes it from toothMeasurementKind in the scene's
// parameters, so a test sets that field before picking. StartToothMeasurement writes the same
// field together with the pick mode and turns the camera. The history is one shared instance, so a
// test that counts undo steps relies on it being empty where the count begins.
History::HistoryManager& Manager()
{
    return *History::HistoryManager::GetInstance();
}

// Keeps the camera and jaws the scene asks its views for.
class CameraRecorder : public SceneNotificationRecorder {
public:
    // Each call overwrites these values, so they hold the last request; the counters tell whether
    // a request came at all.
    Point rotation;
    float zoom = 0.0f;
    bool maxilla = true;
    bool mandible = true;
    int cameraCalls = 0;
    int jawCalls = 0;

    // The first point and the set are dropped, so these tests check only rotation and zoom.
    void SetViewCameraFit(Point, Point r, float z, History::HistorySet*) override
    {
        rotation = r;
        zoom = z;
        ++cameraCalls;
    }
    void SetViewJaws(bool upper, bool lower, History::HistorySet*) override
    {
        maxilla = upper;
        mandible = lower;
        ++jawCalls;
    }
};

class ToothMeasurementsTest : public SceneFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the observer is added to the scene it leaves
        // behind.
        SceneFixture::SetUp();
        scene->AddObserver(&camera);
    }

    // The scene is given this object's address, so the tests read here what it reported.
    CameraRecorder camera;
};

TEST_F(ToothMeasurementsTest, EachKindIsCreatedOnceWithItsClassAndSelector)
{
    const struct {
        int kind;
        // A reference, because type_info cannot be copied; the objects typeid refers to last until
        // the program ends.
        const std::type_info& type;
        int selector;
    } rows[] = {
        {0, typeid(PointToPointMeasurement), 2},   {15, typeid(PointToPointMeasurement), 2},
        {16, typeid(PointToPointMeasurement), 3},  {31, typeid(PointToPointMeasurement), 3},
        {49, typeid(PointToPointMeasurement), 2},  {50, typeid(PointToPointMeasurement), 3},
        {52, typeid(PointToPTPMeasurement), 0},    {53, typeid(PointToPTPMeasurement), 0},
        {64, typeid(PointToPointMeasurement), 2},  {65, typeid(PointToPointMeasurement), 3},
        {76, typeid(PointToPointMeasurement), 0},  {107, typeid(PointToPointMeasurement), 0},
        {108, typeid(PointToPointMeasurement), 3}, {111, typeid(PointToLineMeasurement), 3},
        {116, typeid(PointToLineMeasurement), 3},  {119, typeid(PointToPointMeasurement), 3},
        {120, typeid(PointToPointMeasurement), 2}, {122, typeid(PointToPointMeasurement), 2},
        {125, typeid(PointToPointMeasurement), 3}, {126, typeid(ReferencePointMeasurement), 2},
        {127, typeid(ReferencePointMeasurement), 3},
    };
    for (const auto& row : rows) {
        Measurement* m = scene->GetToothMeasurement(row.kind);
        // Stops the test on null, since the next line dereferences the pointer.
        ASSERT_NE(m, nullptr) << row.kind;
        // typeid gives the exact dynamic class, so a class derived from the expected one would
        // fail here, where a dynamic_cast would let it pass.
        EXPECT_EQ(typeid(*m), row.type) << row.kind;
        EXPECT_EQ(m->GetProjectionPlane(), row.selector) << row.kind;
        // The same pointer on a second request shows that the measurement is kept and not built
        // again.
        EXPECT_EQ(scene->GetToothMeasurement(row.kind), m) << row.kind;
    }
    // The references cross over: kind 52 refers to 50, and kind 53 to 49.
    EXPECT_EQ(dynamic_cast<PointToPTPMeasurement*>(scene->GetToothMeasurement(52))->GetReferenceKind(), 50);
    EXPECT_EQ(dynamic_cast<PointToPTPMeasurement*>(scene->GetToothMeasurement(53))->GetReferenceKind(), 49);
    // Kinds 49 and 50 are rows themselves, so the references of 53 and 52 add nothing to the
    // count.
    EXPECT_EQ(scene->GetToothMeasurements().size(), std::size(rows));
    // Creating measurements leaves no undo step, so the tests below can count picks alone.
    EXPECT_FALSE(Manager().CanUndo());
}

TEST_F(ToothMeasurementsTest, PicksFillTheCurrentKindOneUndoStepEach)
{
    // Tooth 14 (kind 3): two points make its width.
    scene->GetParameters().toothMeasurementKind = 3;
    // Drops earlier notifications, so the counts below belong to the first pick only.
    recorder.calls.clear();
    EXPECT_TRUE(scene->AddToothMeasurementPoint(GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId, 1)));
    // The measurement records into the scene's set and only marks it modified; the scene
    // notifies once.
    EXPECT_EQ(recorder.Count("UpdateState"), 1);
    EXPECT_EQ(recorder.Count("UpdateDrawing"), 1);
    EXPECT_TRUE(scene->AddToothMeasurementPoint(GeometryObjectPoint(Point(0, 7.5f, 0), MaxillaModelId, 2)));
    Measurement* width = scene->GetToothMeasurement(3);
    EXPECT_FLOAT_EQ(width->GetValue(), 7.5f);
    // The first undo takes back the second point, leaving one of two; the next takes back the
    // first. The history is then empty, so two picks made exactly two steps. The measurement
    // object itself survives, as width is still used afterwards.
    Manager().Undo();
    EXPECT_FALSE(width->IsComplete());
    Manager().Undo();
    EXPECT_FALSE(Manager().CanUndo());
    Manager().Redo();
    Manager().Redo();
    EXPECT_FLOAT_EQ(width->GetValue(), 7.5f);

    // Kind 52 measures to the line of kind 50; each pick moves its one point as one step.
    scene->GetParameters().toothMeasurementKind = 50;
    // These two picks lay the reference line along x at y = -3, z = 0. They must come before the
    // picks of kind 52, whose value is the distance to that line.
    scene->AddToothMeasurementPoint(GeometryObjectPoint(Point(0, -3, 0), MandibleModelId, 1));
    scene->AddToothMeasurementPoint(GeometryObjectPoint(Point(1, -3, 0), MandibleModelId, 1));
    scene->GetParameters().toothMeasurementKind = 52;
    // Removes the steps of the reference line, so that the final CanUndo check counts only the two
    // picks of kind 52.
    Manager().ClearHistory();
    // From (0.5, -1, 0) to the line is 2; the next pick, (0.5, -3, 4), replaces this point and is
    // 4 away.
    EXPECT_TRUE(scene->AddToothMeasurementPoint(GeometryObjectPoint(Point(0.5f, -1, 0), MandibleModelId, 1)));
    EXPECT_TRUE(scene->AddToothMeasurementPoint(GeometryObjectPoint(Point(0.5f, -3, 4), MandibleModelId, 1)));
    Measurement* segment = scene->GetToothMeasurement(52);
    EXPECT_FLOAT_EQ(segment->GetValue(), 4.0f);
    // Undoing the replacement brings back the first point and with it the value 2; undoing that
    // pick leaves no point.
    Manager().Undo();
    EXPECT_FLOAT_EQ(segment->GetValue(), 2.0f);
    Manager().Undo();
    EXPECT_FALSE(segment->IsComplete());
    EXPECT_FALSE(Manager().CanUndo());

    // Reference points (kinds 126, 127) take their one point; point-to-line kinds three.
    scene->GetParameters().toothMeasurementKind = 127;
    EXPECT_TRUE(scene->AddToothMeasurementPoint(GeometryObjectPoint(Point(1, 2, 3), MandibleModelId, 1)));
    EXPECT_TRUE(scene->GetToothMeasurement(127)->IsComplete());
    scene->GetParameters().toothMeasurementKind = 111;
    // The first two picks are the line and the third is the measured point: (5, 2, 0) lies 2 from
    // the x axis. Taking either of the others as the point would give about 3.71, so the value
    // also checks the order.
    for (const Point& p : {Point(0, 0, 0), Point(10, 0, 0), Point(5, 2, 0)})
        EXPECT_TRUE(scene->AddToothMeasurementPoint(GeometryObjectPoint(p, MaxillaModelId, 1)));
    EXPECT_FLOAT_EQ(scene->GetToothMeasurement(111)->GetValue(), 2.0f);
}

TEST_F(ToothMeasurementsTest, WithTheBracketSwitchOnTwoPointPicksAlsoGoToTheBracketTooth)
{
    // The registry getter hands out the same measurement as the creating one.
    EXPECT_EQ(scene->GetToothMeasurementAt(5), scene->GetToothMeasurement(5));
    EXPECT_FALSE(scene->IsBracketMeasurementActive());

    // Tooth index 5 (kind 5) has a bracket tooth.
    auto* tooth = new Brackets::BracketTooth(scene.get(), 5);
    // The test does not delete the tooth; from here on it is left to the scene's registry, under
    // the tooth index it was built with.
    scene->GetBracketTeeth()[5] = tooth;
    const GeometryObjectPoint picks[] = {GeometryObjectPoint(Point(1, 0, 0), MaxillaModelId, 1),
                                         GeometryObjectPoint(Point(2, 0, 0), MaxillaModelId, 2),
                                         GeometryObjectPoint(Point(3, 0, 0), MaxillaModelId, 3)};
    scene->GetParameters().toothMeasurementKind = 5;
    // Switch off: the bracket tooth takes nothing.
    EXPECT_TRUE(scene->AddToothMeasurementPoint(picks[0]));
    // The pick still succeeds for the measurement itself; only the bracket tooth is left out.
    EXPECT_FALSE(tooth->IsMeasurementPointSet(0));

    // Switch on: points alternate between its measurement points 0 and 1.
    scene->SetToothMeasurementMode(true);
    EXPECT_TRUE(scene->IsBracketMeasurementActive());
    // The picks land on 0, 1 and 0 again, so (3, 0, 0) replaces (1, 0, 0) in point 0 while point 1
    // keeps (2, 0, 0). The pick made with the switch off does not shift this alternation.
    for (const GeometryObjectPoint& pick : picks)
        EXPECT_TRUE(scene->AddToothMeasurementPoint(pick));
    EXPECT_EQ(tooth->GetMeasurementPoint(0).point, Point(3, 0, 0));
    EXPECT_EQ(tooth->GetMeasurementPoint(1).point, Point(2, 0, 0));
    EXPECT_EQ(tooth->GetMeasurementPoint(1).objectId, MaxillaModelId);
    EXPECT_TRUE(tooth->IsMeasurementPointSet(0) && tooth->IsMeasurementPointSet(1));
    EXPECT_FALSE(tooth->IsMeasurementPointSet(2));
    scene->SetToothMeasurementMode(false);
    EXPECT_FALSE(scene->IsBracketMeasurementActive());
}

TEST_F(ToothMeasurementsTest, StartingAKindTurnsTheCameraToItsToothAndJaw)
{
    const struct {
        int kind;
        // Expected rotation about x and z; y is 0 for every row.
        float x, z;
        bool maxilla;
    } rows[] = {
        {0, -30, 180, true},   {3, -30, 135, true},     {8, -30, 180, true},     {11, -30, 225, true},
        {16, 210, 180, false}, {27, 210, 135, false},   {33, -30, 142.5f, true}, {36, -30, 217.5f, true},
        {40, 210, 187.5f, false}, {42, 210, 142.5f, false}, {45, -30, 217.5f, true}, {46, 210, 217.5f, false},
        {49, 0, 180, true},    {52, 180, 180, false},   {64, 0, 180, true},      {70, 180, 180, false},
        {79, -70, 135, true},  {85, -70, 195, true},    {95, 250, 225, false},   {103, 250, 135, false},
        {112, 0, 180, true},   {113, -90, 180, true},   {114, -90, 180, false},  {115, 180, 180, false},
        {121, 0, 180, true},   {124, 180, 180, false},  {126, -90, 180, true},   {127, -90, 180, false},
    };
    for (const auto& row : rows) {
        // Collects each row's changes, which is why the shared history is still empty after the
        // loop.
        History::HistorySet set;
        // Reset for each row, so a start that sent no camera request cannot pass on the previous
        // row's values.
        camera.cameraCalls = 0;
        scene->StartToothMeasurement(row.kind, &set);
        EXPECT_EQ(camera.cameraCalls, 1) << row.kind;
        EXPECT_EQ(camera.rotation, Point(row.x, 0, row.z)) << row.kind;
        EXPECT_FLOAT_EQ(camera.zoom, 0.6f);
        EXPECT_EQ(camera.maxilla, row.maxilla) << row.kind;
        // Exactly one jaw is shown for each kind in the table.
        EXPECT_EQ(camera.mandible, !row.maxilla) << row.kind;
        EXPECT_EQ(scene->GetParameters().pickMode, 16);
        EXPECT_EQ(scene->GetParameters().toothMeasurementKind, row.kind);
    }
    EXPECT_EQ(scene->GetEditContext(), 2);
    EXPECT_FALSE(Manager().CanUndo());

    // A kind outside 0-127 hides both jaws and leaves the camera.
    camera.cameraCalls = 0;
    History::HistorySet set;
    scene->StartToothMeasurement(128, &set);
    EXPECT_EQ(camera.cameraCalls, 0);
    // Row 127 left the upper jaw hidden and the lower one shown, so it is the lower flag that
    // changes here.
    EXPECT_FALSE(camera.maxilla);
    EXPECT_FALSE(camera.mandible);
}

TEST_F(ToothMeasurementsTest, EachFocusChangeWithoutASetIsAnUndoStep)
{
    // Seeds a plane point, so the test can see the start clear it and the undo restore it.
    scene->GetParameters().planePoints = {Point(1, 2, 3)};
    scene->StartToothMeasurement(5, nullptr);
    EXPECT_TRUE(scene->GetParameters().planePoints.empty());
    scene->StartToothMeasurement(20, nullptr);
    EXPECT_EQ(scene->GetParameters().toothMeasurementKind, 20);
    // Goes back one start only: the kind returns from 20 to 5, and pick mode 16 stays because the
    // first start had already set it.
    Manager().Undo();
    EXPECT_EQ(scene->GetParameters().toothMeasurementKind, 5);
    EXPECT_EQ(scene->GetParameters().pickMode, 16);
    // The first start is a single step: one undo restores both the old pick mode and the cleared
    // plane point.
    Manager().Undo();
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_EQ(scene->GetParameters().planePoints.size(), 1u);
    EXPECT_FALSE(Manager().CanUndo());
}

} // namespace
} // namespace Tovo::Test

}  // namespace ToothMeasurementsTestCases
