// Tooth-contour points grabbed and dragged with the mouse: the press picks the point under the
// cursor, the moves put it on the mesh under the cursor, one undo step per drag; in the insert
// and delete modes the press itself splits an edge at the point or deletes it.
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Geometry_ContourPointDragTestCases {

using namespace Tovo;

using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Point;


constexpr int Tooth = 3;
constexpr int ContourMode = 7; // the mouse-action code of a grabbed contour point
constexpr std::uint32_t AnyId = std::numeric_limits<std::uint32_t>::max();

// Turns every face of object the other way round.
void TurnFaces(Geometry::GeometryObject* object)
{
    for (int f = 0; f < object->GetFaceCount(); ++f)
        std::swap(object->GetFaces()[f].corners[1], object->GetFaces()[f].corners[2]);
    object->RecalculateGeometry();
}

class ContourPointDrag : public Tovo::Test::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The maxilla model becomes a large tetrahedron whose base (z = 0) faces the view: it
        // covers the screen where x + y <= 0 (maxilla coordinates).
        // Its faces are turned so that their right-hand normals point into it, as a scene's
        // meshes have them.
        Tovo::Test::MakeTetrahedron(Mesh(Tovo::Test::MaxillaModelId), Point(-5.0f, -5.0f, 0.0f), 10.0f);
        TurnFaces(Mesh(Tovo::Test::MaxillaModelId));
        scene->GetParameters().sceneMatrix = Math::Matrix();
        scene->GetParameters().contourTabShown = true;
        scene->GetParameters().segmentationStage = 2;
        view = Math::Matrix();
        view.Scale(0.1, 0.1, 0.1);
        contour = new Contours::ToothContour(scene.get());
        for (const Point& p : {Point(-2.0f, -2.0f, 0.0f), Point(2.0f, -3.0f, 0.0f), Point(-3.0f, 2.0f, 0.0f)})
            contour->GetPoints().emplace_back(p, Tovo::Test::MaxillaModelId, 0);
        scene->GetToothContours()[Tooth] = contour;
        History::HistoryManager::GetInstance()->ClearHistory();
    }

    // The contour keeps one point, on the base (z = 20, facing the viewer) of a small mesh behind
    // the maxilla's base.
    void PutTheOnlyPointOnAMeshBehind()
    {
        Tovo::Test::MakeTetrahedron(Mesh(Tovo::Test::ExtraObjectId), Point(-3.0f, -3.0f, 20.0f), 2.0f);
        TurnFaces(Mesh(Tovo::Test::ExtraObjectId));
        contour->GetPoints().assign(1, GeometryObjectPoint(Point(-2.5f, -2.5f, 20.0f), Tovo::Test::ExtraObjectId, 0));
    }

    // The screen place of a point of the maxilla.
    Point Screen(const Point& p) const { return p.Transform(view); }

    bool Press(const Point& p, bool grab = true)
    {
        const Point s = Screen(p);
        return scene->PickMeasurementHandle(s.x, s.y, 1.0f, view, grab);
    }

    // Moves the cursor over the given maxilla points, then releases.
    void Drag(const std::vector<Point>& path)
    {
        for (const Point& p : path) {
            const Point s = Screen(p);
            EXPECT_TRUE(scene->MouseDragPickedPoint(s.x, s.y, view, 0, static_cast<int>(AnyId >> 1)));
        }
        scene->MouseDragPickedPointEnd();
    }

    // What the scene's own surface pick answers under the screen place of p.
    GeometryObjectPoint SurfaceUnder(const Point& p)
    {
        const Point s = Screen(p);
        GeometryObjectPoint hit;
        EXPECT_TRUE(scene->PickObjectPoint(s.x, s.y, view, hit, 0, AnyId));
        return hit;
    }

    static void ExpectSamePoint(const GeometryObjectPoint& a, const GeometryObjectPoint& b)
    {
        EXPECT_FLOAT_EQ(a.point.x, b.point.x);
        EXPECT_FLOAT_EQ(a.point.y, b.point.y);
        EXPECT_FLOAT_EQ(a.point.z, b.point.z);
        EXPECT_EQ(a.objectId, b.objectId);
        EXPECT_EQ(a.index, b.index);
    }

    Math::Matrix view;
    Contours::ToothContour* contour = nullptr;
};


TEST_F(ContourPointDrag, DragMovesThePointOntoTheMeshAsOneUndoStep)
{
    const std::vector<GeometryObjectPoint> before = contour->GetPoints();
    // A hover finds the point but grabs nothing and records nothing.
    EXPECT_TRUE(Press(Point(2.0f, -3.0f, 0.0f), false));
    EXPECT_EQ(scene->GetMouseActionCode(), 0);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());

    // The grab makes the contour's tooth the current one and starts the drag's undo step.
    scene->GetParameters().currentToothIndex = 20;
    ASSERT_TRUE(Press(Point(2.003f, -3.004f, 0.0f)));
    EXPECT_EQ(scene->GetMouseActionCode(), ContourMode);
    EXPECT_EQ(scene->GetParameters().contourEditTooth, Tooth);
    EXPECT_EQ(scene->GetParameters().currentToothIndex, Tooth);

    const Point end(-1.0f, 0.5f, 0.0f);
    Drag({Point(1.5f, -2.5f, 0.0f), Point(0.5f, -1.5f, 0.0f), end});
    EXPECT_EQ(scene->GetMouseActionCode(), 0);
    const GeometryObjectPoint expected = SurfaceUnder(end);
    ExpectSamePoint(contour->GetPoints()[1], expected);
    ExpectSamePoint(contour->GetPoints()[0], before[0]);
    ExpectSamePoint(contour->GetPoints()[2], before[2]);

    // A second drag of another point is a step of its own.
    ASSERT_TRUE(Press(Point(-3.0f, 2.0f, 0.0f)));
    Drag({Point(-3.0f, 1.0f, 0.0f)});

    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 2);
    ASSERT_EQ(contour->GetPoints().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        ExpectSamePoint(contour->GetPoints()[i], before[i]);
    EXPECT_EQ(scene->GetParameters().currentToothIndex, 20);
    Tovo::Test::RedoAllSteps();
    ExpectSamePoint(contour->GetPoints()[1], expected);
    ExpectSamePoint(contour->GetPoints()[2], SurfaceUnder(Point(-3.0f, 1.0f, 0.0f)));
}

// With the scene's contour edit span at 1 the two neighbours of the dragged point follow it by
// half of each move, over the base of the maxilla, in the same undo step.
TEST_F(ContourPointDrag, TheEditSpansNeighboursFollowTheDrag)
{
    const std::vector<GeometryObjectPoint> before = contour->GetPoints();
    scene->SetContourEditSpan(14);
    EXPECT_EQ(scene->GetContourEditSpan(), 10);
    scene->SetContourEditSpan(1);
    ASSERT_TRUE(Press(Point(2.0f, -3.0f, 0.0f)));
    Drag({Point(1.5f, -3.0f, 0.0f), Point(1.0f, -3.0f, 0.0f)});
    const GeometryObjectPoint dragged = contour->GetPoints()[1];
    EXPECT_NEAR(dragged.point.x, 1.0f, 1e-5);
    const float moved = dragged.point.x - before[1].point.x;
    for (const size_t i : {size_t(0), size_t(2)}) {
        EXPECT_NEAR(contour->GetPoints()[i].point.x, before[i].point.x + 0.5f * moved, 1e-5) << i;
        EXPECT_NEAR(contour->GetPoints()[i].point.y, before[i].point.y, 1e-5) << i;
        EXPECT_EQ(contour->GetPoints()[i].index, 0) << i;
    }
    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    for (size_t i = 0; i < before.size(); ++i)
        ExpectSamePoint(contour->GetPoints()[i], before[i]);
}

TEST_F(ContourPointDrag, PressOffersContourPointsOnlyWhereTheyAreEdited)
{
    struct Case {
        const char* name;
        std::function<void(Geometry::Geometry&)> prepare;
        Point cursor;
        bool picked;
    } cases[] = {
        {"on a point", [](Geometry::Geometry&) {}, Point(-2.0f, -2.0f, 0.0f), true},
        {"beside every point", [](Geometry::Geometry&) {}, Point(-1.0f, -1.0f, 0.0f), false},
        {"contour tab hidden", [](Geometry::Geometry& s) { s.GetParameters().contourTabShown = false; },
         Point(-2.0f, -2.0f, 0.0f), false},
        {"teeth already cut (stage 3)", [](Geometry::Geometry& s) { s.GetParameters().segmentationStage = 3; },
         Point(-2.0f, -2.0f, 0.0f), false},
        {"upper jaw hidden", [](Geometry::Geometry& s) { s.SetJawsVisible(false, true); }, Point(-2.0f, -2.0f, 0.0f),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare(*scene);
        EXPECT_EQ(Press(c.cursor), c.picked);
        EXPECT_EQ(scene->GetMouseActionCode(), c.picked ? ContourMode : 0);
        scene->MouseDragPickedPointEnd();
    }
    // A point off every mesh is not offered: the press needs a mesh under the cursor.
    SetUp();
    contour->GetPoints().emplace_back(Point(20.0f, 20.0f, 0.0f), Tovo::Test::MaxillaModelId, 0);
    EXPECT_FALSE(Press(Point(20.0f, 20.0f, 0.0f)));
}

// Only a point the viewer sees is grabbed: the tetrahedron's slanted face (x + y + z = 0, face 3)
// lies behind its base where x + y < 0, and a mesh seen from inside shows no outer side.
TEST_F(ContourPointDrag, PressGrabsOnlyPointsOnTheVisibleOuterSide)
{
    const Point hidden(-2.0f, -2.0f, 4.0f); // on face 3, straight behind the base point (-2, -2, 0)
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Point cursor;
        int picked;
    } cases[] = {
        {"the base point in front", [] {}, Point(-2.0f, -2.0f, 0.0f), 0},
        {"only a point behind the base",
         [&] {
             contour->GetPoints().assign(1, GeometryObjectPoint(hidden, Tovo::Test::MaxillaModelId, 3));
         },
         hidden, -1},
        {"a point behind first, the front one second",
         [&] {
             contour->GetPoints().insert(contour->GetPoints().begin(),
                                           GeometryObjectPoint(hidden, Tovo::Test::MaxillaModelId, 3));
         },
         hidden, 1},
        {"a point facing the viewer behind the base", [this] { PutTheOnlyPointOnAMeshBehind(); },
         Point(-2.5f, -2.5f, 0.0f), -1},
        {"the same point with the maxilla moved away",
         [this] {
             PutTheOnlyPointOnAMeshBehind();
             Tovo::Test::MakeTetrahedron(Mesh(Tovo::Test::MaxillaModelId), Point(50.0f, 50.0f, 0.0f), 10.0f);
             TurnFaces(Mesh(Tovo::Test::MaxillaModelId));
         },
         Point(-2.5f, -2.5f, 0.0f), 0},
        {"the mesh seen from inside", [this] { TurnFaces(Mesh(Tovo::Test::MaxillaModelId)); },
         Point(-2.0f, -2.0f, 0.0f), -1},
        {"a point without a face",
         [this] { contour->GetPoints()[0].index = -1; }, Point(-2.0f, -2.0f, 0.0f), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare();
        const Point s = Screen(c.cursor);
        EXPECT_EQ(contour->PickPoint(s.x, s.y, 1.0f, view), c.picked);
        EXPECT_EQ(Press(c.cursor), c.picked >= 0);
        EXPECT_EQ(scene->GetParameters().contourEditTooth, c.picked >= 0 ? Tooth : 99999);
        scene->MouseDragPickedPointEnd();
    }
}

TEST_F(ContourPointDrag, DeleteModeRemovesThePointAsOneUndoStep)
{
    const std::vector<GeometryObjectPoint> before = contour->GetPoints();
    scene->GetParameters().pickMode = 21;
    ASSERT_TRUE(Press(Point(2.0f, -3.0f, 0.0f)));
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_EQ(scene->GetMouseActionCode(), 0);
    ASSERT_EQ(contour->GetPoints().size(), 2u);
    ExpectSamePoint(contour->GetPoints()[1], before[2]);
    EXPECT_GE(recorder.Count("StateModified"), 1);

    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    ASSERT_EQ(contour->GetPoints().size(), before.size());
    ExpectSamePoint(contour->GetPoints()[1], before[1]);
    Tovo::Test::RedoAllSteps();
    EXPECT_EQ(contour->GetPoints().size(), 2u);

    // While a contour edit mode is on, the moves of a drag change nothing.
    Tovo::Test::UndoAllSteps();
    ASSERT_TRUE(Press(Point(-2.0f, -2.0f, 0.0f)));
    for (const int mode : {20, 21}) {
        scene->GetParameters().pickMode = mode;
        const Point s = Screen(Point(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(scene->MouseDragPickedPoint(s.x, s.y, view, 0, 0x7fffffff));
    }
    scene->MouseDragPickedPointEnd();
    ExpectSamePoint(contour->GetPoints()[0], before[0]);
}

TEST_F(ContourPointDrag, InsertModeSplitsTheLongerEdgeOnTheMeshAsOneUndoStep)
{
    // The contour runs P0 (-2, -2), P1 (2, -3), P2 (-3, 2) on the base z = 0 of the maxilla.
    struct Case {
        const char* name;
        Point third;    // replaces P2
        Point pressed;  // the point under the press
        size_t position; // where the new point goes
        Point expected; // the new point: a copy of the pressed one walked over the surface toward
                        // the longer edge's midpoint for the straight distance to it
        int face;       // the face it ends on
    } cases[] = {
        {"longer edge to the next point", Point(-3.0f, 2.0f, 0.0f), Point(2.0f, -3.0f, 0.0f), 2,
         Point(-0.5f, -0.5f, 0.0f), 0},
        {"longer edge to the previous point", Point(-3.0f, 2.0f, 0.0f), Point(-3.0f, 2.0f, 0.0f), 2,
         Point(-0.5f, -0.5f, 0.0f), 0},
        // |P0 - P2| = |P1 - P0|: the edge to the next point, across the closing edge's start.
        {"equal edges", Point(-3.0f, 2.0f, 0.0f), Point(-2.0f, -2.0f, 0.0f), 1, Point(0.0f, -2.5f, 0.0f), 0},
        // The midpoint (4, 1.5, 0) lies off the mesh, beyond the edge x + y = 0 of its base: the
        // walk from (2, -3) crosses that edge after 0.7576 and goes on up the slanted face
        // x + y + z = 0 in the vertical plane of its start and the midpoint, for the 4.9244 in all.
        {"midpoint off the mesh", Point(6.0f, 6.0f, 0.0f), Point(2.0f, -3.0f, 0.0f), 2,
         Point(1.2857547f, -4.6070519f, 3.3212972f), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        contour->GetPoints()[2].point = c.third;
        const std::vector<GeometryObjectPoint> before = contour->GetPoints();
        scene->GetParameters().pickMode = 20;
        recorder.calls.clear();
        ASSERT_TRUE(Press(c.pressed));
        EXPECT_EQ(scene->GetParameters().pickMode, 0);
        EXPECT_EQ(scene->GetMouseActionCode(), 0);
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified", "UpdateDrawing", "UpdateState"}));

        const std::vector<GeometryObjectPoint>& points = contour->GetPoints();
        ASSERT_EQ(points.size(), before.size() + 1);
        const GeometryObjectPoint& added = points[c.position];
        EXPECT_NEAR(added.point.x, c.expected.x, 1e-4);
        EXPECT_NEAR(added.point.y, c.expected.y, 1e-4);
        EXPECT_NEAR(added.point.z, c.expected.z, 1e-4);
        EXPECT_EQ(added.objectId, Tovo::Test::MaxillaModelId);
        EXPECT_EQ(added.index, c.face);
        for (size_t i = 0, j = 0; i < points.size(); ++i) {
            if (i != c.position)
                ExpectSamePoint(points[i], before[j++]);
        }

        ASSERT_EQ(Tovo::Test::UndoAllSteps(), 1);
        ASSERT_EQ(points.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            ExpectSamePoint(points[i], before[i]);
        Tovo::Test::RedoAllSteps();
        ASSERT_EQ(points.size(), before.size() + 1);
        ExpectSamePoint(points[c.position], added);
    }
}

TEST_F(ContourPointDrag, InsertionWithoutAMeshOrAnEdgeChangesNothing)
{
    // A point of a mesh the scene does not hold, and a contour of one point.
    contour->GetPoints()[1].objectId = 0x7000;
    EXPECT_FALSE(contour->InsertMidPoint(1));
    EXPECT_EQ(contour->GetPoints().size(), 3u);
    contour->GetPoints().resize(1);
    for (const int index : {0, -1, 1})
        EXPECT_FALSE(contour->InsertMidPoint(index));
    EXPECT_EQ(contour->GetPoints().size(), 1u);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(ContourPointDrag, AppendedAndRemovedPointsAreUndoStepsOnlyWhenRecorded)
{
    auto* history = History::HistoryManager::GetInstance();
    const GeometryObjectPoint extra(Point(1.0f, 1.0f, 0.0f), Tovo::Test::MaxillaModelId, 0);

    // Unrecorded: the point is there, and nothing else happened.
    recorder.calls.clear();
    contour->AppendPoint(extra, false, nullptr);
    ASSERT_EQ(contour->GetPoints().size(), 4u);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());

    // Recorded without a set, and into a set that becomes the step: one step each, undone in turn.
    contour->AppendPoint(GeometryObjectPoint(Point(0.5f, 0.0f, 0.0f), Tovo::Test::MaxillaModelId, 0), true, nullptr);
    EXPECT_GE(recorder.Count("StateModified"), 1);
    auto* set = new History::HistorySet();
    contour->AppendPoint(GeometryObjectPoint(Point(0.0f, 0.5f, 0.0f), Tovo::Test::MaxillaModelId, 0), true, set);
    ASSERT_EQ(contour->GetPoints().size(), 6u);
    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 2);
    ASSERT_EQ(contour->GetPoints().size(), 4u);
    ExpectSamePoint(contour->GetPoints()[3], extra);
    Tovo::Test::RedoAllSteps();
    ASSERT_EQ(contour->GetPoints().size(), 6u);
    ExpectSamePoint(contour->GetPoints()[5], GeometryObjectPoint(Point(0.0f, 0.5f, 0.0f), Tovo::Test::MaxillaModelId, 0));
    history->ClearHistory();

    // A removal is its own step; an index outside the list removes nothing and still notifies.
    const std::vector<GeometryObjectPoint> before = contour->GetPoints();
    for (const int outside : {-1, 6}) {
        recorder.calls.clear();
        contour->RemovePoint(outside);
        EXPECT_EQ(contour->GetPoints().size(), before.size());
        EXPECT_EQ(recorder.Count("StateModified"), 1) << outside;
        EXPECT_EQ(recorder.Count("UpdateState"), 1) << outside;
    }
    EXPECT_FALSE(history->CanUndo());
    contour->RemovePoint(1);
    ASSERT_EQ(contour->GetPoints().size(), before.size() - 1);
    ExpectSamePoint(contour->GetPoints()[1], before[2]);
    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    ASSERT_EQ(contour->GetPoints().size(), before.size());
    ExpectSamePoint(contour->GetPoints()[1], before[1]);
}

TEST_F(ContourPointDrag, ClearingWithoutASetCannotBeUndone)
{
    contour->SetFinished(true);
    contour->RemoveAllPoints(nullptr);
    EXPECT_TRUE(contour->GetPoints().empty());
    EXPECT_FALSE(contour->IsFinished());
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

// A pending tooth selection takes the next move of a contour-tab drag over a mesh: the tooth
// becomes the contour-edit, current and selected tooth and the grabbed point stays; the moves
// after it drag the point again. In the contour edit modes the move is consumed first.
TEST_F(ContourPointDrag, APendingToothSelectionTakesTheNextMoveInsteadOfThePoint)
{
    constexpr int Pending = 20;
    const std::vector<GeometryObjectPoint> before = contour->GetPoints();
    ASSERT_TRUE(Press(Point(2.0f, -3.0f, 0.0f)));
    scene->SetPendingToothSelection(Pending);
    EXPECT_TRUE(scene->IsToothSelectionPending());

    // A move off every mesh leaves the selection pending.
    const Point off = Screen(Point(20.0f, 20.0f, 0.0f));
    EXPECT_FALSE(scene->MouseDragPickedPoint(off.x, off.y, view, 0, 0x7fffffff));
    EXPECT_TRUE(scene->IsToothSelectionPending());
    // So does a move in an edit mode.
    scene->GetParameters().pickMode = 20;
    const Point first = Screen(Point(1.0f, -2.0f, 0.0f));
    EXPECT_TRUE(scene->MouseDragPickedPoint(first.x, first.y, view, 0, 0x7fffffff));
    EXPECT_TRUE(scene->IsToothSelectionPending());
    scene->GetParameters().pickMode = 0;

    recorder.calls.clear();
    EXPECT_TRUE(scene->MouseDragPickedPoint(first.x, first.y, view, 0, 0x7fffffff));
    EXPECT_FALSE(scene->IsToothSelectionPending());
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"UpdateState"});
    const Geometry::GeometryParameters& parameters = scene->GetParameters();
    EXPECT_EQ(parameters.contourEditTooth, Pending);
    EXPECT_EQ(parameters.currentToothIndex, Pending);
    EXPECT_EQ(parameters.selectedBracketTooth, Pending);
    ExpectSamePoint(contour->GetPoints()[1], before[1]);

    // The next move drags the grabbed point.
    const Point end(0.5f, -1.5f, 0.0f);
    Drag({end});
    ExpectSamePoint(contour->GetPoints()[1], SurfaceUnder(end));
}

}  // namespace Geometry_ContourPointDragTestCases
