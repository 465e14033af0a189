// Drags of the current item's manipulator: a drag that starts on a handle moves, turns or scales
// the item and makes exactly one undo step, whatever the number of moves; a drag that starts on
// empty space or meets a refusal (picked points, disabled movements, the movements lock, a
// user-created mesh, no item tool) changes and records nothing; the occlusion map goes off for
// the drag and comes back with its undo; with live occlusion the drag end recomputes it.

#include "SceneFixture.h"

#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;

// The extra mesh is current with its manipulator placed; the view shows the pivot at the screen
// centre at 0.05 units per mm, so the x arrow (20 mm towards -x) runs from (0, 0) to (-1, 0).
class GeometryManipulatorDrags : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        extra = Mesh(ExtraObjectId);
        extra->UpdateManipulatorAxes();
        const Math::Point pivot = extra->GetActiveManipulatorPoint();
        view = Math::Matrix();
        view.Scale(0.05, 0.05, 0.05);
        view.Translate(-pivot.x, -pivot.y, -pivot.z);
        scene->GetParameters().manipulatorRotate = true;
        scene->GetParameters().currentItemIsObject = true;
        scene->GetParameters().currentObjectId = ExtraObjectId;
        scene->UseObjectsTab(true);
        HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
    }

    // x of the mesh's object-matrix translation.
    double OffsetX() const { return extra->GetParameters()->objectMatrix.m[12]; }

    // A move drag along the x arrow: start plus two moves, then the end.
    void DragAlongX()
    {
        scene->SetActivePoseMoveDrag(view, onXArrow, Math::Vector(1.0f, 0.0f, 0.0f), true);
        scene->SetActivePoseMoveDrag(view, onXArrow, Math::Vector(2.0f, 0.0f, 0.0f), false);
        scene->SetActivePoseMoveDrag(view, onXArrow, Math::Vector(0.5f, 3.0f, 0.0f), false);
        scene->SetActivePoseMoveEnd();
    }

    Geometry::GeometryObject* extra = nullptr;
    Math::Matrix view;
    const Math::Point onXArrow{-0.5f, 0.0f, 0.0f};
};

// A view from above the front left that shows all three arms apart, at 0.05 units per mm with the
// point (in the scene's own coordinates) at the screen centre.
Math::Matrix ObliqueView(const Geometry::Geometry& scene, const Math::Point& pivot)
{
    const Math::Point world = pivot.Transform(scene.GetParameters().sceneMatrix);
    Math::Matrix oblique;
    oblique.Scale(0.05, 0.05, 0.05);
    oblique.RotateX(35.0f);
    oblique.RotateY(-30.0f);
    oblique.Translate(-world.x, -world.y, -world.z);
    return oblique;
}

// The view followed by the scene matrix: what the scene's own coordinates go through.
Math::Matrix WithSceneMatrix(const Geometry::Geometry& scene, const Math::Matrix& view)
{
    Math::Matrix drag = view;
    drag.Multiply(scene.GetParameters().sceneMatrix);
    return drag;
}

// Where a point of the scene's own coordinates lies on the screen of the view.
Math::Point OnScreen(const Geometry::Geometry& scene, const Math::Matrix& view, const Math::Point& point)
{
    Math::Point screen = point.Transform(WithSceneMatrix(scene, view));
    screen.z = 0.0f;
    return screen;
}

float Along(const Math::Point& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The three arms: the handle the hit test names, the arm's end vector and the scene axis it shows.
struct Arm {
    const char* name;
    int handle;
    Math::Point Geometry::Moveable::*end;
    int axis;
};
const Arm Arms[] = {{"x", Geometry::Moveable::XArrow, &Geometry::Moveable::xAxisHandle, 0},
                    {"y", Geometry::Moveable::YArrow, &Geometry::Moveable::yAxisHandle, 1},
                    {"z", Geometry::Moveable::ZArrow, &Geometry::Moveable::zAxisHandle, 2}};

TEST_F(GeometryManipulatorDrags, MoveDragIsOneUndoStep)
{
    const Math::Matrix before = extra->GetParameters()->objectMatrix;
    DragAlongX();
    EXPECT_NEAR(OffsetX(), before.m[12] + 3.5, 1e-5) << "moved by the x parts of the three deltas";
    EXPECT_NEAR(extra->GetParameters()->objectMatrix.m[13], before.m[13], 1e-5) << "only along the arrow";
    EXPECT_FALSE(scene->IsDragMoved()) << "the end clears the flag";
    EXPECT_EQ(extra->activeHandle, 0);
    EXPECT_FALSE(extra->dragging);

    HistoryManager::GetInstance()->Undo();
    EXPECT_NEAR(OffsetX(), before.m[12], 1e-5);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "one step for the whole drag";
    HistoryManager::GetInstance()->Redo();
    EXPECT_NEAR(OffsetX(), before.m[12] + 3.5, 1e-5);
}

TEST_F(GeometryManipulatorDrags, RefusedDragsChangeAndRecordNothing)
{
    struct Case {
        std::string name;
        std::function<void(Geometry::Geometry&, Geometry::GeometryObject&)> arrange;
    };
    const std::vector<Case> cases = {
        {"start on empty space", [](Geometry::Geometry&, Geometry::GeometryObject&) {}},
        {"three picked points",
         [](Geometry::Geometry& s, Geometry::GeometryObject&) { s.GetParameters().planePoints.resize(3); }},
        {"movements disabled", [](Geometry::Geometry& s, Geometry::GeometryObject&) { s.SetMovementsEnabled(false); }},
        {"movements lock closed",
         [](Geometry::Geometry& s, Geometry::GeometryObject&) {
             s.SetStoredLockDigests({QByteArray(), QByteArray("A1"), QByteArray(), QByteArray(), QByteArray("B2"),
                                     QByteArray()});
         }},
        {"user-created mesh", [](Geometry::Geometry&, Geometry::GeometryObject& o) { o.SetUserCreated(true); }},
        {"no item tool", [](Geometry::Geometry& s, Geometry::GeometryObject&) { s.UseObjectsTab(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange(*scene, *extra);
        recorder.calls.clear();
        const double before = OffsetX();
        const Math::Point cursor = c.name == "start on empty space" ? Math::Point(0.7f, 0.7f, 0.0f) : onXArrow;
        scene->SetActivePoseMoveDrag(view, cursor, Math::Vector(1.0f, 0.0f, 0.0f), true);
        scene->SetActivePoseMoveDrag(view, cursor, Math::Vector(1.0f, 0.0f, 0.0f), false);
        scene->SetActivePoseScaleDrag(view, cursor, Math::Vector(1.0f, 0.0f, 0.0f), true);
        EXPECT_TRUE(recorder.calls.empty());
        scene->SetActivePoseMoveEnd();
        EXPECT_EQ(OffsetX(), before);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_FALSE(scene->IsDragMoved());
        TearDown();
    }
    SetUp();
}

TEST_F(GeometryManipulatorDrags, HoverFindsTheArrowExceptWhileAnotherToolOwnsTheMouse)
{
    EXPECT_EQ(scene->HitTestCurrentItemManipulator(view, onXArrow.x, onXArrow.y, false, false),
              Geometry::Moveable::XArrow);
    EXPECT_EQ(scene->HitTestCurrentItemManipulator(view, 0.7f, 0.7f, false, false), 0) << "empty space";

    struct Case {
        std::string name;
        std::function<void(Geometry::Geometry&, Geometry::GeometryObject&)> arrange;
    };
    const std::vector<Case> cases = {
        {"arches tab", [](Geometry::Geometry& s, Geometry::GeometryObject&) { s.SetArchesTabActive(true); }},
        {"bracket tooth measurement",
         [](Geometry::Geometry& s, Geometry::GeometryObject&) { s.SetToothMeasurementMode(true); }},
        {"hidden mesh", [](Geometry::Geometry&, Geometry::GeometryObject& o) { o.GetParameters()->visible = false; }},
        {"user-created mesh", [](Geometry::Geometry&, Geometry::GeometryObject& o) { o.SetUserCreated(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange(*scene, *extra);
        EXPECT_EQ(scene->HitTestCurrentItemManipulator(view, onXArrow.x, onXArrow.y, false, false), 0);
        EXPECT_EQ(scene->HitTestCurrentItemManipulator(view, onXArrow.x, onXArrow.y, true, false), 0);
        TearDown();
    }
    SetUp();
}

TEST_F(GeometryManipulatorDrags, OcclusionMapGoesOffForTheDragAndComesBackWithItsUndo)
{
    scene->GetParameters().distanceMapShown = true;
    scene->GetParameters().distanceMapKind = Geometry::Geometry::OcclusionDistanceMap;
    scene->SetActivePoseMoveDrag(view, onXArrow, Math::Vector(1.0f, 0.0f, 0.0f), true);
    EXPECT_FALSE(scene->IsOcclusionMapShown());
    EXPECT_TRUE(scene->IsDragMoved());
    scene->SetActivePoseMoveDrag(view, onXArrow, Math::Vector(1.0f, 0.0f, 0.0f), false);
    scene->SetActivePoseMoveEnd();

    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(scene->IsOcclusionMapShown());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(GeometryManipulatorDrags, LiveOcclusionKeepsTheMapAndTheEndRecomputesItForTheNeighbours)
{
    // A jaw object: its drag keeps the set of jaw objects it met, itself included.
    scene->GetParameters().currentObjectId = ToothElevenId;
    Geometry::GeometryObject* tooth = Mesh(ToothElevenId);
    tooth->UpdateManipulatorAxes();
    const Math::Point pivot = tooth->GetActiveManipulatorPoint();
    view = Math::Matrix();
    view.Scale(0.05, 0.05, 0.05);
    view.Translate(-pivot.x, -pivot.y, -pivot.z);
    scene->GetParameters().distanceMapShown = true;
    scene->GetParameters().distanceMapKind = Geometry::Geometry::OcclusionDistanceMap;
    scene->SetLiveOcclusion(true);

    scene->SetActivePoseMoveDrag(view, onXArrow, Math::Vector(1.0f, 0.0f, 0.0f), true);
    EXPECT_TRUE(scene->IsOcclusionMapShown());
    EXPECT_EQ(scene->GetCollidingObjects().count(ToothElevenId), 1u);
    recorder.calls.clear();
    scene->SetActivePoseMoveEnd();
    EXPECT_EQ(scene->GetJobKind(), Geometry::Geometry::OcclusionJob) << "the end ran the occlusion job";
    EXPECT_EQ(recorder.Count("UpdateDrawing"), 0) << "the job's end repaints, not the drag end";
    EXPECT_FALSE(scene->IsDragMoved());
}

TEST_F(GeometryManipulatorDrags, RotateDragIsOneStepAndScaleNeedsAWaxUpItem)
{
    const Math::Matrix before = extra->GetParameters()->objectMatrix;
    const double sizeBefore = extra->GetMatrix().m[0];
    scene->SetActivePoseScaleDrag(view, onXArrow, Math::Vector(2.0f, 0.0f, 0.0f), true);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "not a wax-up item";

    extra->SetWaxUp(true);
    scene->SetActivePoseScaleDrag(view, onXArrow, Math::Vector(2.0f, 0.0f, 0.0f), true);
    scene->SetActivePoseScaleDrag(view, onXArrow, Math::Vector(2.0f, 0.0f, 0.0f), false);
    scene->SetActivePoseMoveEnd();
    EXPECT_NEAR(extra->GetMatrix().m[0], sizeBefore * 0.9 * 0.9, 1e-5) << "scaled twice by 0.9";
    HistoryManager::GetInstance()->Undo();
    EXPECT_NEAR(extra->GetMatrix().m[0], sizeBefore, 1e-6);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "one step for the scale drag";

    // A rotation by the x arrow (arrow rotations turn about that axis).
    scene->SetActivePoseRotateDrag(view, onXArrow, true, Math::Vector(10.0f, 0.0f, 0.0f), true);
    scene->SetActivePoseRotateDrag(view, onXArrow, true, Math::Vector(10.0f, 0.0f, 0.0f), false);
    scene->SetActivePoseRotateDrag(view, onXArrow, true, Math::Vector(10.0f, 0.0f, 0.0f), false);
    scene->SetActivePoseRotateEnd();
    EXPECT_FALSE(extra->ringDragging);
    const Math::Matrix turned = extra->GetParameters()->objectMatrix;
    EXPECT_NE(turned.m[5], before.m[5]) << "turned about x";
    HistoryManager::GetInstance()->Undo();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(extra->GetParameters()->objectMatrix.m[i], before.m[i], 1e-6) << i;
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "one step for the rotation drag";
}

TEST_F(GeometryManipulatorDrags, PivotDragMovesThePivotAloneInOneStep)
{
    const Math::Point pivot = extra->GetActiveManipulatorPoint();
    const Math::Matrix before = extra->GetParameters()->objectMatrix;
    scene->SetActivePosePivotDrag(view, onXArrow, Math::Vector(1.0f, 0.0f, 0.0f), true);
    scene->SetActivePosePivotDrag(view, onXArrow, Math::Vector(2.0f, 0.0f, 0.0f), false);
    scene->SetActivePosePivotEnd();
    EXPECT_NE(extra->GetActiveManipulatorPoint().x, pivot.x);
    EXPECT_EQ(extra->GetParameters()->objectMatrix.m[12], before.m[12]) << "the mesh stays";
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(extra->GetActiveManipulatorPoint().x, pivot.x);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// Each arm is pressed at its middle, where the ring about x crosses the y and z arms: the press
// takes the arm, and the drag moves the point along the arm's axis by the movement's part along it.
TEST_F(GeometryManipulatorDrags, EachArmMovesThePivotAlongTheAxisItShows)
{
    const Math::Matrix oblique = ObliqueView(*scene, extra->GetActiveManipulatorPoint());
    // As the drawing and the hover place them before any press.
    extra->PlaceManipulator();
    const Math::Vector first(1.0f, 2.0f, 4.0f), second(0.5f, 0.25f, 0.125f);
    for (const Arm& arm : Arms) {
        SCOPED_TRACE(arm.name);
        const Math::Point pivot = extra->GetActiveManipulatorPoint();
        const Math::Point cursor = OnScreen(*scene, oblique, pivot + Math::Vector(extra->*arm.end) * 0.5f);
        scene->SetActivePosePivotDrag(oblique, cursor, first, true);
        EXPECT_EQ(extra->activeHandle, arm.handle);
        scene->SetActivePosePivotDrag(oblique, cursor, second, false);
        scene->SetActivePosePivotEnd();
        const Math::Point moved = extra->GetActiveManipulatorPoint();
        for (int axis = 0; axis < 3; ++axis) {
            const float shift = axis == arm.axis ? Along(Math::Point(first), axis) + Along(Math::Point(second), axis) : 0.0f;
            EXPECT_NEAR(Along(moved, axis), Along(pivot, axis) + shift, 1e-5) << "axis " << axis;
        }
        HistoryManager::GetInstance()->Undo();
        EXPECT_NEAR(extra->GetActiveManipulatorPoint().Distance(pivot), 0.0f, 1e-6);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "one step for the drag";
    }
}

// The hover answers the axis of what lies under the cursor, arrow or ring: the ring about x gives
// the x arrow's code, as the view's cursor colours go by axis.
TEST_F(GeometryManipulatorDrags, HoverOnARingAnswersTheAxisOfTheRing)
{
    const Math::Matrix oblique = ObliqueView(*scene, extra->GetActiveManipulatorPoint());
    extra->PlaceManipulator();
    const Math::Point pivot = extra->GetActiveManipulatorPoint();
    // A point of the ring about x (radius 10 in the plane of the y and z arms), between the arms.
    const float c = 10.0f * std::cos(0.7f), s = 10.0f * std::sin(0.7f);
    const Math::Vector y = Math::Normalized(Math::Vector(extra->yAxisHandle));
    const Math::Vector z = Math::Normalized(Math::Vector(extra->zAxisHandle));
    const Math::Point cursor = OnScreen(*scene, oblique, pivot + y * s + z * c);
    ASSERT_EQ(extra->HitTestManipulator(WithSceneMatrix(*scene, oblique), cursor, true), Geometry::Moveable::XRing);
    EXPECT_EQ(scene->HitTestCurrentItemManipulator(oblique, cursor.x, cursor.y, true, false), Geometry::Moveable::XArrow);
    EXPECT_EQ(scene->HitTestCurrentItemManipulator(oblique, cursor.x, cursor.y, false, false), 0) << "no ring to move by";
}

// A move press at the middle of an arm takes the arm, not the ring about x that crosses it there:
// the mesh moves along that arm, and a drag that moves nothing records nothing.
TEST_F(GeometryManipulatorDrags, MovePressWhereTheRingCrossesAnArmMovesAlongTheArm)
{
    const Math::Matrix oblique = ObliqueView(*scene, extra->GetActiveManipulatorPoint());
    extra->PlaceManipulator();
    for (const Arm& arm : {Arms[1], Arms[2]}) {
        SCOPED_TRACE(arm.name);
        const Math::Point pivot = extra->GetActiveManipulatorPoint();
        const Math::Point cursor = OnScreen(*scene, oblique, pivot + Math::Vector(extra->*arm.end) * 0.5f);
        EXPECT_EQ(scene->HitTestCurrentItemManipulator(oblique, cursor.x, cursor.y, false, false), arm.handle);
        const Math::Matrix before = extra->GetParameters()->objectMatrix;
        const Math::Vector delta(3.0f, 3.0f, 3.0f);
        scene->SetActivePoseMoveDrag(oblique, cursor, delta, true);
        scene->SetActivePoseMoveEnd();
        const Math::Matrix after = extra->GetParameters()->objectMatrix;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(after.m[12 + axis], before.m[12 + axis] + (axis == arm.axis ? 3.0 : 0.0), 1e-4) << "axis " << axis;
        HistoryManager::GetInstance()->Undo();
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "one step for the drag";
    }
}

TEST_F(GeometryManipulatorDrags, GroupPivotFollowsTheDeltaOfTheHitArrow)
{
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    group->PlaceManipulator();
    scene->GetParameters().currentItemIsObject = false;
    scene->GetParameters().currentGroupId = group->GetId();
    HistoryManager::GetInstance()->ClearHistory();
    const Math::Point pivot = group->GetActiveManipulatorPoint();
    Math::Matrix groupView;
    groupView.Scale(0.05, 0.05, 0.05);
    groupView.Translate(-pivot.x, -pivot.y, -pivot.z);
    const Math::Point cursor(Math::Point(group->xAxisHandle).x * 0.025f, Math::Point(group->xAxisHandle).y * 0.025f,
                             0.0f);

    scene->SetActivePosePivotDrag(groupView, cursor, Math::Vector(1.5f, 9.0f, 9.0f), true);
    scene->SetActivePosePivotDrag(groupView, cursor, Math::Vector(0.5f, 9.0f, 9.0f), false);
    scene->SetActivePosePivotEnd();
    const Math::Point moved = group->GetActiveManipulatorPoint();
    EXPECT_FLOAT_EQ(moved.x, pivot.x + 2.0f);
    EXPECT_FLOAT_EQ(moved.y, pivot.y) << "only the hit arrow's component";
    EXPECT_FLOAT_EQ(group->axisDragDistance, -2.0f);
    HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(group->GetActiveManipulatorPoint().x, pivot.x);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Each arm of the group, from a view that shows all three apart.
    const Math::Matrix oblique = ObliqueView(*scene, pivot);
    const Math::Vector delta(1.0f, 2.0f, 4.0f);
    for (const Arm& arm : Arms) {
        SCOPED_TRACE(arm.name);
        const Math::Point cursor = OnScreen(*scene, oblique, pivot + Math::Vector(group->*arm.end) * 0.75f);
        scene->SetActivePosePivotDrag(oblique, cursor, delta, true);
        scene->SetActivePosePivotEnd();
        const Math::Point shifted = group->GetActiveManipulatorPoint();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(Along(shifted, axis), Along(pivot, axis) + (axis == arm.axis ? Along(Math::Point(delta), axis) : 0.0f))
                << "axis " << axis;
        HistoryManager::GetInstance()->Undo();
    }
}

} // namespace
} // namespace Tovo::Test
