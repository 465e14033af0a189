// Handle picking and mouse drags in the 3D view, given as cursor positions and a view matrix
// without a window: objects carried by a Control drag end where an independent numpy
// computation of the same drag puts them, and each drag is one undo step undone and redone
// exactly; plane and condyle points step along the grabbed arm in millimetres; a drill-guide
// outline point follows the pointer on the region's plane and refuses a crossing; presses on
// empty space, hidden or degenerate meshes or items that are not current grab nothing; points of
// measurements, custom planes, guide lines and the drill-guide plane are grabbed by a press and
// follow the surface or the slice under the cursor, each drag one undo step.

#include "SceneFixture.h"

#include "tests/support/TestSupport.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Math::Matrix;
using Math::Point;

// A flat square plate of half-width 20 in z = 0 (two triangles); degenerate squeezes it onto a line.
void MakePlate(Geometry::GeometryObject* object, bool degenerate = false)
{
    object->CreateVertices(4);
    object->CreateFaces(2);
    Geometry::Vertex* v = object->GetVertices();
    const float h = degenerate ? 0.0f : 20.0f;
    v[0].position = Point(-20, -h, 0);
    v[1].position = Point(20, -h, 0);
    v[2].position = Point(20, h, 0);
    v[3].position = Point(-20, h, 0);
    Geometry::Face* f = object->GetFaces();
    // The shared edge runs from (20, -20) to (-20, 20), away from the cursors of the tests: a
    // cursor on it meets neither triangle.
    f[0] = Geometry::Face(0, 1, 3);
    f[1] = Geometry::Face(1, 2, 3);
    object->RecalculateGeometry();
}

// The view: the world scaled by 0.05 into the normalised view plane and turned about z.
Matrix TurnedView(float degrees)
{
    Matrix view;
    view.Scale(0.05, 0.05, 0.05);
    view.RotateZ(degrees);
    return view;
}

void ExpectIdenticalMatrix(const Matrix& a, const Matrix& b)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.m[i], b.m[i]) << "element " << i;
}

class GeometryMouseDrag : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        plate = Mesh(ExtraObjectId);
        MakePlate(plate);
        Parameters().currentItemIsObject = true;
        Parameters().currentObjectId = ExtraObjectId;
    }

    Geometry::GeometryParameters& Parameters() { return scene->GetParameters(); }

    Point WorldOfPlateCorner()
    {
        Matrix world;
        scene->GetObjectMatrix(world, ExtraObjectId);
        return plate->GetVertices()[0].position.Transform(world);
    }

    // Presses at the first cursor position, moves through the others and releases.
    void Drag(const Matrix& view, const std::vector<Point>& cursors)
    {
        for (std::size_t i = 1; i < cursors.size(); ++i)
            scene->MouseDrag(view, cursors[i - 1], cursors[i], i == 1);
        scene->MouseDragEnd();
    }

    Geometry::GeometryObject* plate = nullptr;
};

// The numpy computation of a translating drag's end position of a world point.
Point NumpyDragEnd(const Matrix& view, const Matrix& scene, const Point& start, const std::vector<Point>& cursors)
{
    return RunDragScript(QStringLiteral("object_drag_end.py"), view, scene, start, {}, cursors);
}

TEST_F(GeometryMouseDrag, ControlDragCarriesTheCurrentObjectAsNumpyDoesInOneStep)
{
    for (float turn : {0.0f, 30.0f}) {
        SCOPED_TRACE(turn);
        HistoryManager::GetInstance()->ClearHistory();
        const Matrix view = TurnedView(turn);
        const std::vector<Point> cursors{Point(-0.5f, -0.5f, 0), Point(-0.4f, -0.55f, 0), Point(-0.2f, -0.3f, 0),
                                         Point(-0.25f, -0.1f, 0)};
        const Point start = WorldOfPlateCorner();
        const Matrix before = plate->GetParameters()->objectMatrix;

        scene->SetHeldKeys(false, true, false);
        ASSERT_TRUE(scene->PickDragHandle(cursors[0].x, cursors[0].y, view, ViewWidth, ViewHeight, false));
        EXPECT_EQ(scene->GetDragKind(), 10);
        EXPECT_EQ(scene->GetDragIndex(), ExtraObjectId);
        EXPECT_EQ(scene->GetDragPart(), 2);
        Drag(view, cursors);
        EXPECT_EQ(scene->GetDragKind(), 0);

        ExpectPointNear(WorldOfPlateCorner(), NumpyDragEnd(view, Parameters().sceneMatrix, start, cursors), 1e-3f);
        const Matrix after = plate->GetParameters()->objectMatrix;
        ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
        HistoryManager::GetInstance()->Undo();
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        ExpectIdenticalMatrix(plate->GetParameters()->objectMatrix, before);
        HistoryManager::GetInstance()->Redo();
        ExpectIdenticalMatrix(plate->GetParameters()->objectMatrix, after);
    }
}

TEST_F(GeometryMouseDrag, TransformModeIsChosenOnceAndKeptWhenTheKeysAreReleased)
{
    const Matrix view = TurnedView(0);
    const Matrix before = plate->GetParameters()->objectMatrix;
    // Keys released before the first move: nothing moves, yet the drag is one undo step.
    scene->SetHeldKeys(false, true, false);
    ASSERT_TRUE(scene->PickDragHandle(-0.5f, -0.5f, view, ViewWidth, ViewHeight, false));
    scene->SetHeldKeys(false, false, false);
    Drag(view, {Point(-0.5f, -0.5f, 0), Point(-0.3f, -0.5f, 0)});
    ExpectIdenticalMatrix(plate->GetParameters()->objectMatrix, before);
    EXPECT_TRUE(HistoryManager::GetInstance()->CanUndo());

    // Control on the first move, released later: the drag keeps translating.
    scene->SetHeldKeys(false, true, false);
    ASSERT_TRUE(scene->PickDragHandle(-0.5f, -0.5f, view, ViewWidth, ViewHeight, false));
    scene->MouseDrag(view, Point(-0.5f, -0.5f, 0), Point(-0.45f, -0.5f, 0), true);
    scene->SetHeldKeys(false, false, false);
    scene->MouseDrag(view, Point(-0.45f, -0.5f, 0), Point(-0.4f, -0.5f, 0), false);
    scene->MouseDragEnd();
    EXPECT_NEAR(plate->GetParameters()->objectMatrix.GetTranslation().x, 2.0f, 1e-4f);

    // Shift and Control scale only wax-up items: the plate keeps its size.
    scene->SetHeldKeys(true, true, false);
    ASSERT_TRUE(scene->PickDragHandle(-0.5f, -0.5f, view, ViewWidth, ViewHeight, false));
    Drag(view, {Point(-0.5f, -0.5f, 0), Point(-0.9f, -0.9f, 0)});
    EXPECT_NEAR(plate->GetParameters()->objectMatrix.GetScale().x, 1.0f, 1e-5f);
}

TEST_F(GeometryMouseDrag, PressesOnNothingGrabNothing)
{
    struct Case {
        const char* label;
        Point cursor;
        bool hidden;
        bool degenerate;
        bool current;
    };
    const Matrix view = TurnedView(0);
    for (const Case& c : {Case{"empty space beyond the plate", Point(-1.5f, -0.5f, 0), false, false, true},
                          Case{"hidden plate", Point(-0.5f, -0.5f, 0), true, false, true},
                          Case{"degenerate plate", Point(-0.5f, 0.0f, 0), false, true, true},
                          Case{"plate not current", Point(-0.5f, -0.5f, 0), false, false, false}}) {
        SCOPED_TRACE(c.label);
        MakePlate(plate, c.degenerate);
        plate->GetParameters()->visible = !c.hidden;
        Parameters().currentObjectId = c.current ? ExtraObjectId : MaxillaModelId;
        scene->SetHeldKeys(false, true, false);
        EXPECT_FALSE(scene->PickDragHandle(c.cursor.x, c.cursor.y, view, ViewWidth, ViewHeight, false));
        EXPECT_EQ(scene->GetDragKind(), 0);
        EXPECT_EQ(scene->GetDragPart(), 0);
    }
    // Without Shift or Control a press on the current plate is no item drag.
    MakePlate(plate);
    plate->GetParameters()->visible = true;
    Parameters().currentObjectId = ExtraObjectId;
    scene->SetHeldKeys(false, false, false);
    EXPECT_FALSE(scene->PickDragHandle(-0.5f, -0.5f, view, ViewWidth, ViewHeight, false));
}

TEST_F(GeometryMouseDrag, PlanePointStepsAlongTheGrabbedArm)
{
    Parameters().planePoints = {Point(0, 0, 60), Point(10, 10, 60), Point(-10, 10, 60)};
    const Matrix view = TurnedView(0);
    // Hover test: the arm is reported, no drag target is kept.
    ASSERT_TRUE(scene->PickDragHandle(-0.5f, 0.01f, view, ViewWidth, ViewHeight, true));
    EXPECT_EQ(scene->GetDragKind(), 0);
    ASSERT_TRUE(scene->PickDragHandle(-0.5f, 0.01f, view, ViewWidth, ViewHeight, false));
    EXPECT_EQ(scene->GetDragKind(), 1);
    EXPECT_EQ(scene->GetDragIndex(), 0);
    EXPECT_EQ(scene->GetDragPart(), 1);
    // Cursor motion (0.1, 0.2) is (2, 4) mm in the scene; only x follows the x arm.
    Drag(view, {Point(-0.5f, 0.01f, 0), Point(-0.45f, 0.11f, 0), Point(-0.4f, 0.21f, 0)});
    ExpectPointNear(Parameters().planePoints[0], Point(2, 0, 60), 1e-3f);
    HistoryManager::GetInstance()->Undo();
    ExpectPointNear(Parameters().planePoints[0], Point(0, 0, 60), 0.0f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// Lifting one of the three wafer plane points tilts the plane: the four outline corners move onto
// the new plane, a 2 x 2 square around the points' centroid (the plane passes far above the jaw
// meshes, so no vertex widens it), and the undo puts back the old corners with the point.
TEST_F(GeometryMouseDrag, DraggedPlanePointTakesTheOutlineCornersOntoTheTiltedPlane)
{
    Parameters().planePoints = {Point(0, 0, 200), Point(10, 10, 200), Point(-10, 10, 200)};
    scene->CalculateWaferPlaneOutline();
    ASSERT_EQ(Parameters().planePoints.size(), 7u);
    const std::vector<Point> before = Parameters().planePoints;

    // Seen from the side, the z arm of the first point stands in the view plane.
    Matrix view = TurnedView(0);
    view.RotateX(90.0f);
    const auto cursor = [&view](const Point& world) {
        const Point p = world.Transform(view);
        return Point(p.x, p.y, 0.0f);
    };
    const Point press = cursor(Point(0, 0, 210));
    ASSERT_TRUE(scene->PickDragHandle(press.x, press.y, view, ViewWidth, ViewHeight, false));
    ASSERT_EQ(scene->GetDragKind(), 1);
    ASSERT_EQ(scene->GetDragIndex(), 0);
    ASSERT_EQ(scene->GetDragPart(), 4);
    Drag(view, {press, cursor(Point(0, 0, 211.5f)), cursor(Point(0, 0, 213))});

    const std::vector<Point>& points = Parameters().planePoints;
    ASSERT_EQ(points.size(), 7u);
    ExpectPointNear(points[0], Point(0, 0, 203), 1e-3f);
    // The tilted plane, in double, from the three points.
    const double u[3] = {points[1].x - points[0].x, points[1].y - points[0].y, points[1].z - points[0].z};
    const double v[3] = {points[2].x - points[0].x, points[2].y - points[0].y, points[2].z - points[0].z};
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n)
        c /= length;
    ASSERT_GT(std::fabs(n[1]), 0.1) << "the plane did not tilt";
    const double centroid[3] = {(points[0].x + points[1].x + points[2].x) / 3.0,
                                (points[0].y + points[1].y + points[2].y) / 3.0,
                                (points[0].z + points[1].z + points[2].z) / 3.0};
    for (size_t i = 3; i < 7; ++i) {
        const double d[3] = {points[i].x - centroid[0], points[i].y - centroid[1], points[i].z - centroid[2]};
        EXPECT_NEAR(d[0] * n[0] + d[1] * n[1] + d[2] * n[2], 0.0, 1e-4) << "corner " << i;
        EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), std::sqrt(2.0), 1e-4) << "corner " << i;
    }

    HistoryManager::GetInstance()->Undo();
    ASSERT_EQ(Parameters().planePoints.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        ExpectPointNear(Parameters().planePoints[i], before[i], 0.0f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(GeometryMouseDrag, CondyleDragShowsItsDistanceUntilRelease)
{
    scene->SetArticulatorTabActive(true);
    // A view from the side: world z runs down the view's y axis.
    Matrix view;
    view.Scale(0.05, 0.05, 0.05);
    view.RotateX(90.0f);
    // The middle of a point's z arm (21.5 mm long) in the view plane, and the arm's direction.
    const auto zArm = [&](const Point& p, Math::Vector& direction) {
        const Point a = p.Transform(view);
        const Point b = (p + Math::Vector(0, 0, 21.5f)).Transform(view);
        direction = Math::Normalized(Math::Vector(b.x - a.x, b.y - a.y, 0));
        return Point((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
    };
    Math::Vector direction;
    const Point press = zArm(Parameters().rightCondylePoint, direction);
    ASSERT_TRUE(scene->PickDragHandle(press.x, press.y, view, ViewWidth, ViewHeight, false));
    EXPECT_EQ(scene->GetDragKind(), 2);
    EXPECT_EQ(scene->GetDragPart(), 4);
    // +3 mm along z (0.15 in the view plane), then back by 1 mm.
    const Point up = press + direction * 0.15f;
    const Point back = press + direction * 0.1f;
    scene->MouseDrag(view, press, up, true);
    scene->MouseDrag(view, up, back, false);
    EXPECT_TRUE(scene->IsDragDistanceShown());
    EXPECT_NEAR(scene->GetDragDistance(), 2.0f, 1e-3f);
    ExpectPointNear(Parameters().rightCondylePoint, Point(45, 25, 38), 1e-3f);
    scene->MouseDragEnd();
    EXPECT_FALSE(scene->IsDragDistanceShown());

    // Without a jaw-motion recording the incisal point offers no handle.
    const Point incisal = zArm(Parameters().incisalPoint, direction);
    EXPECT_FALSE(scene->PickDragHandle(incisal.x, incisal.y, view, ViewWidth, ViewHeight, false));
}

TEST_F(GeometryMouseDrag, DrillGuideOutlinePointFollowsThePointerAndRefusesACrossing)
{
    scene->UseDrillGuideTab(true);
    Parameters().pickMode = 27;
    Parameters().drillGuideRegion.points = {Point(-20, -20, 60), Point(20, -20, 60), Point(-20, 20, 60),
                                            Point(-10, -10, 60), Point(0, -10, 60), Point(0, 0, 60),
                                            Point(-10, 0, 60)};
    const Matrix view = TurnedView(0);
    ASSERT_TRUE(scene->PickDragHandle(0.0f, -0.5f, view, ViewWidth, ViewHeight, false));
    EXPECT_EQ(scene->GetDragKind(), 8);
    EXPECT_EQ(scene->GetDragIndex(), 4);
    // To (-6, 5): the edge from (-10, -10) would cross the edge (0, 0)-(-10, 0).
    scene->MouseDrag(view, Point(0.0f, -0.5f, 0), Point(-0.3f, 0.25f, 0), true);
    ExpectPointNear(Parameters().drillGuideRegion.points[4], Point(0, -10, 60), 0.0f);
    scene->MouseDrag(view, Point(-0.3f, 0.25f, 0), Point(-0.1f, -0.6f, 0), false);
    scene->MouseDragEnd();
    ExpectPointNear(Parameters().drillGuideRegion.points[4], Point(-2, -12, 60), 1e-3f);
    HistoryManager::GetInstance()->Undo();
    ExpectPointNear(Parameters().drillGuideRegion.points[4], Point(0, -10, 60), 0.0f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(GeometryMouseDrag, ModelAndComparisonPointsAreGrabbedAndMovedOnTheSurface)
{
    const Matrix view = TurnedView(0);
    // The plate lies 5 mm behind the base of the maxilla's tetrahedron.
    plate->GetParameters()->objectMatrix.Translate(0, 0, 5);
    Parameters().orientationPoints = {Math::GeometryObjectPoint(Point(-10, -10, 0), ExtraObjectId)};
    EXPECT_FALSE(scene->PickModelPoint(-0.5f, -0.5f, view, 0, 0x10000, true));
    ASSERT_TRUE(scene->PickModelPoint(-0.5f, -0.5f, view, 0, 0x30000, true));
    EXPECT_TRUE(scene->IsReferencePointDragged());
    EXPECT_FALSE(scene->MouseDragReferencePoint(-0.6f, -0.2f, view, 0, 0x30000));
    ExpectPointNear(Parameters().orientationPoints[0].point, Point(-12, -4, 0), 1e-3f);
    scene->MouseDragReferencePointEnd();
    EXPECT_FALSE(scene->IsReferencePointDragged());
    HistoryManager::GetInstance()->Undo();
    ExpectPointNear(Parameters().orientationPoints[0].point, Point(-10, -10, 0), 0.0f);

    // With the same-item rule a comparison point does not leave its object.
    Parameters().superimposeSeparately = true;
    Parameters().comparisonPoints = {Math::GeometryObjectPoint(Point(-10, -10, 0), ExtraObjectId)};
    ASSERT_TRUE(scene->PickComparisonPoint(-0.5f, -0.5f, view, 0, 0x30000, true));
    scene->MouseDragRegistrationPoint(0.01f, 0.01f, view, 0, 0x30000); // on the maxilla's tetrahedron
    EXPECT_EQ(Parameters().comparisonPoints[0].objectId, ExtraObjectId);
    scene->MouseDragRegistrationPoint(-0.3f, -0.3f, view, 0, 0x30000);
    ExpectPointNear(Parameters().comparisonPoints[0].point, Point(-6, -6, 0), 1e-3f);
    scene->MouseDragRegistrationPointEnd();
    EXPECT_FALSE(scene->IsRegistrationPointDragged());
}

// A point on the plate (the extra mesh), in its coordinates.
Math::GeometryObjectPoint OnPlate(float x, float y)
{
    return Math::GeometryObjectPoint(Point(x, y, 0), ExtraObjectId);
}

// The world position of a point kept in the coordinates of its mesh.
Point WorldOf(const Geometry::Geometry& scene, const Math::GeometryObjectPoint& point)
{
    Matrix matrix;
    scene.GetObjectMatrix(matrix, point.objectId);
    return point.point.Transform(matrix);
}

// A scene with one point-to-point measurement, one custom plane and one guide line on the plate,
// their second points at distinct places, the measurements tab shown and the history empty.
class GeometryMeasurementDrag : public GeometryMouseDrag {
protected:
    void SetUp() override
    {
        GeometryMouseDrag::SetUp();
        scene->SetMeasurementsTabActive(true, false);
        measurement = new Measurements::PointToPointMeasurement(scene.get(), L"Distance", OnPlate(-10, -4), 0);
        measurement->AppendPoint(OnPlate(8, -12));
        scene->GetMeasurements().push_back(measurement);
        plane = new Measurements::CustomPlane(scene.get(), L"Plane", OnPlate(-10, -4), Measurements::CustomPlane::Custom);
        plane->AppendPoint(OnPlate(-8, 12), nullptr);
        plane->AppendPoint(OnPlate(4, 10), nullptr);
        scene->GetCustomPlanes().push_back(plane);
        guide = std::make_unique<Measurements::GuideLine>(scene.get(), L"Guide", OnPlate(-10, -4));
        guide->AppendPoint(OnPlate(12, 8));
        scene->GetGuideLines().push_back(guide.get());
        HistoryManager::GetInstance()->ClearHistory();
    }

    void TearDown() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        scene->GetGuideLines().clear();
        guide.reset();
        GeometryMouseDrag::TearDown();
    }

    Point MeasurementPoint1() const
    {
        Point p;
        EXPECT_TRUE(measurement->GetWorldPoint(1, p));
        return p;
    }
    Point PlanePoint1() const { return WorldOf(*scene, plane->GetState().points[1]); }
    // Where a point of the plate lies in the world.
    Point PlateWorld(float x, float y) const { return WorldOf(*scene, OnPlate(x, y)); }
    Point GuidePoint1() const
    {
        Point p;
        EXPECT_TRUE(guide->GetWorldPoint(1, p));
        return p;
    }

    Measurements::PointToPointMeasurement* measurement = nullptr;
    Measurements::CustomPlane* plane = nullptr;
    std::unique_ptr<Measurements::GuideLine> guide;
};

TEST_F(GeometryMeasurementDrag, GrabbedPointsFollowTheSurfaceInOneUndoStepPerDrag)
{
    const Matrix view = TurnedView(0);
    const Point first = PlateWorld(5, 6), second = PlateWorld(10, 3);
    struct Row {
        const char* item;
        Point start;
        int code;
        std::function<Point()> point1;
    } rows[] = {
        {"measurement", PlateWorld(8, -12), 1, [this] { return MeasurementPoint1(); }},
        {"custom plane", PlateWorld(-8, 12), 2, [this] { return PlanePoint1(); }},
        {"guide line", PlateWorld(12, 8), 5, [this] { return GuidePoint1(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        HistoryManager::GetInstance()->ClearHistory();
        const Point cursor = row.start.Transform(view);
        // A hover answers without grabbing or recording.
        EXPECT_TRUE(scene->PickMeasurementHandle(cursor.x, cursor.y, 1.0f, view, false));
        EXPECT_EQ(scene->GetMouseActionCode(), 0);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_FALSE(scene->PickMeasurementHandle(cursor.x + 0.1f, cursor.y, 1.0f, view, true));

        ASSERT_TRUE(scene->PickMeasurementHandle(cursor.x, cursor.y, 1.0f, view, true));
        EXPECT_EQ(scene->GetMouseActionCode(), row.code);
        EXPECT_TRUE(scene->MouseDragPickedPoint(0.25f, 0.3f, view, 0, 0x30000));
        ExpectPointNear(row.point1(), first, 1e-3f);
        // Off the plate nothing is hit: the point stays.
        EXPECT_FALSE(scene->MouseDragPickedPoint(1.5f, 1.5f, view, 0, 0x30000));
        EXPECT_TRUE(scene->MouseDragPickedPoint(0.5f, 0.15f, view, 0, 0x30000));
        ExpectPointNear(row.point1(), second, 1e-3f);
        scene->MouseDragPickedPointEnd();
        EXPECT_EQ(scene->GetMouseActionCode(), 0);
        EXPECT_FALSE(scene->MouseDragPickedPoint(0.25f, 0.3f, view, 0, 0x30000));
        ExpectPointNear(row.point1(), second, 1e-3f);

        HistoryManager::GetInstance()->Undo();
        ExpectPointNear(row.point1(), row.start, 0.0f);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        HistoryManager::GetInstance()->Redo();
        ExpectPointNear(row.point1(), second, 1e-3f);
        HistoryManager::GetInstance()->Undo();
    }
}

TEST_F(GeometryMeasurementDrag, APressGrabsOnlyCurrentItemsOfTheShownTab)
{
    const Matrix view = TurnedView(0);
    const Point onMeasurement = PlateWorld(8, -12).Transform(view);
    const Point onPlane = PlateWorld(-8, 12).Transform(view);
    const Point onGuide = PlateWorld(12, 8).Transform(view);
    struct Row {
        const char* what;
        bool measurementsTab;
        bool programsTab;
        bool analysisTab;
        int currentIndex;
        Point cursor;
        int code;
    } rows[] = {
        {"no tab", false, false, false, 0, onMeasurement, 0},
        {"measurement not current", true, false, false, 1, onMeasurement, 0},
        {"plane not current", true, false, false, 1, onPlane, 0},
        {"measurement of the measurements tab", true, false, false, 0, onMeasurement, 1},
        {"free measurement in the analysis tab", false, false, true, 0, onMeasurement, 0},
        {"measurement in the programs tab", false, true, false, 0, onMeasurement, 0},
        {"guide line in the programs tab", false, true, false, 0, onGuide, 5},
        {"guide line without either tab", false, false, true, 0, onGuide, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        scene->SetMeasurementsTabActive(row.measurementsTab, row.programsTab);
        scene->SetAnalysisTabActive(row.analysisTab);
        Parameters().currentMeasurementIndex = row.currentIndex;
        Parameters().currentPlaneIndex = row.currentIndex;
        EXPECT_EQ(scene->PickMeasurementHandle(row.cursor.x, row.cursor.y, 1.0f, view, true), row.code != 0);
        EXPECT_EQ(scene->GetMouseActionCode(), row.code);
        scene->MouseDragPickedPointEnd();
    }
    // Presses that grab nothing record nothing; the grabs undo to the same points.
    while (HistoryManager::GetInstance()->CanUndo())
        HistoryManager::GetInstance()->Undo();
    ExpectPointNear(MeasurementPoint1(), PlateWorld(8, -12), 0.0f);
}

TEST_F(GeometryMeasurementDrag, AMeasurementPointDraggedOnASliceBecomesAFreePoint)
{
    const Matrix view = TurnedView(0);
    const Point cursor = PlateWorld(8, -12).Transform(view);
    ASSERT_TRUE(scene->PickMeasurementHandle(cursor.x, cursor.y, 1.0f, view, true));
    EXPECT_TRUE(scene->MouseDragPickedPointTo(Point(3, -7, 25)));
    ExpectPointNear(MeasurementPoint1(), Point(3, -7, 25), 0.0f);
    const Point start = PlateWorld(-10, -4);
    const double dx = 3.0 - start.x, dy = -7.0 - start.y, dz = 25.0 - start.z;
    EXPECT_NEAR(measurement->GetValue(), std::sqrt(dx * dx + dy * dy + dz * dz), 1e-4);
    scene->MouseDragPickedPointEnd();
    HistoryManager::GetInstance()->Undo();
    ExpectPointNear(MeasurementPoint1(), PlateWorld(8, -12), 0.0f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Only measurement points take volume positions.
    const Point onPlane = PlateWorld(-8, 12).Transform(view);
    ASSERT_TRUE(scene->PickMeasurementHandle(onPlane.x, onPlane.y, 1.0f, view, true));
    EXPECT_FALSE(scene->MouseDragPickedPointTo(Point(3, -7, 25)));
    ExpectPointNear(PlanePoint1(), PlateWorld(-8, 12), 0.0f);
}

TEST_F(GeometryMouseDrag, DrillGuidePlanePointIsSnapshotAtThePressAndFollowsTheSurface)
{
    scene->UseDrillGuideTab(true);
    // The region lies 20 mm above the plate (which the world holds at z = 60).
    Parameters().drillGuideRegion.points = {Point(-20, -20, 80), Point(20, -20, 80), Point(-20, 20, 80),
                                            Point(-10, -10, 80), Point(0, -10, 80), Point(0, 0, 80)};
    const std::vector<Point> before = Parameters().drillGuideRegion.points;
    const Matrix view = TurnedView(0);
    EXPECT_TRUE(scene->PickMeasurementHandle(1.0f, -1.0f, 1.0f, view, false));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    recorder.calls.clear();
    ASSERT_TRUE(scene->PickMeasurementHandle(1.0f, -1.0f, 1.0f, view, true));
    EXPECT_EQ(scene->GetMouseActionCode(), 9);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateGeometry", "UpdateState"}));
    EXPECT_TRUE(HistoryManager::GetInstance()->CanUndo());
    // To (5, 6) on the plate: the outline follows onto the tilted plane through the three.
    EXPECT_TRUE(scene->MouseDragPickedPoint(0.25f, 0.3f, view, 0, 0x30000));
    const std::vector<Point>& moved = Parameters().drillGuideRegion.points;
    ExpectPointNear(moved[1], Point(5, 6, 60), 1e-3f);
    const Math::Vector normal = (moved[1] - moved[0]).Cross(moved[2] - moved[0]);
    for (std::size_t i = 3; i < moved.size(); ++i)
        EXPECT_NEAR(normal.Dot(moved[i] - moved[0]) / normal.Length(), 0.0f, 1e-3f) << i;
    scene->MouseDragPickedPointEnd();
    HistoryManager::GetInstance()->Undo();
    for (std::size_t i = 0; i < before.size(); ++i)
        ExpectPointNear(Parameters().drillGuideRegion.points[i], before[i], 0.0f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test
