// Transforms of the scene's current item: a world matrix moves a mesh's world placement by that
// matrix (or every mesh of a group and the group's pivot once), with or without an undo step;
// locked items, pending picked points and disabled movements refuse; the pivot alone moves even
// on a locked item; typed poses and the reset give the expected world placements.

#include "SceneFixture.h"

#include "tovo/history/HistoryManager.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using History::HistoryManager;

// Taking the left factor by value gives Multiply, which works in place, a copy to change, so
// neither argument is altered. As the tests use it, the right factor acts on a point first: scene
// x object maps mesh coordinates to the scene's and then to the world's.
Math::Matrix Times(Math::Matrix a, const Math::Matrix& b)
{
    a.Multiply(b);
    return a;
}

// The tolerance is absolute and applies to each of the 16 elements, so translations and rotation
// terms are held to the same bound.
void ExpectMatrixNear(const Math::Matrix& actual, const Math::Matrix& expected, double tolerance = 1e-5)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// Gives the tests a scene matrix that both translates and rotates, and a move that turns about
// another axis. The two do not commute, so multiplying them in the wrong order shows up as a wrong
// placement.
class GeometryTransforms : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        Math::Matrix sceneMatrix;
        sceneMatrix.Translate(0.0f, 5.0f, 60.0f);
        sceneMatrix.RotateY(30.0f);
        scene->GetParameters().sceneMatrix = sceneMatrix;
        Mesh(ExtraObjectId)->GetParameters()->objectMatrix.Translate(1.0f, 2.0f, 3.0f);
        Mesh(ExtraObjectId)->GetParameters()->manipulatorPoints[0] = Math::Point(1.0f, 1.0f, 1.0f);
        move.Translate(4.0f, -1.0f, 2.0f);
        move.RotateZ(25.0f);
        scene->GetParameters().currentItemIsObject = true;
        scene->GetParameters().currentObjectId = ExtraObjectId;
        // Cleared last, so any undo step a test finds comes from its own calls.
        HistoryManager::GetInstance()->ClearHistory();
    }

    Math::Matrix World(const Geometry::GeometryObject* object) const
    {
        return Times(scene->GetParameters().sceneMatrix, object->GetParameters()->objectMatrix);
    }

    Math::Matrix move;
};

// Runs the same move twice, first unrecorded and then recorded, so one undo must land on the
// placement after the first move and not on the starting one.
TEST_F(GeometryTransforms, WorldMatrixMovesTheMeshWithOrWithoutAStep)
{
    Geometry::GeometryObject* extra = Mesh(ExtraObjectId);
    const Math::Matrix before = World(extra);
    const Math::Point pivotBefore = extra->GetParameters()->manipulatorPoints[0];

    scene->SetActivePoseMatrix(move, false);
    ExpectMatrixNear(World(extra), Times(move, before));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Filled directly, without a history entry, just before the recorded move: that move has to
    // empty the block, and its single step has to bring both entries back.
    scene->GetParameters().virtualSetup.contacts.resize(2);
    scene->SetActivePoseMatrix(move, true);
    ExpectMatrixNear(World(extra), Times(move, Times(move, before)));
    EXPECT_TRUE(scene->GetParameters().virtualSetup.contacts.empty());
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "one step";
    ExpectMatrixNear(World(extra), Times(move, before));
    EXPECT_EQ(scene->GetParameters().virtualSetup.contacts.size(), 2u) << "the block came back too";
    const Math::Point pivot = extra->GetParameters()->manipulatorPoints[0];
    EXPECT_NE(pivot.x, pivotBefore.x) << "the first, unrecorded move stays";
}

// Every attempt asks for an undo step, so an empty history shows that the refusal came before
// anything was recorded.
TEST_F(GeometryTransforms, RefusalsMoveNothingAndRecordNothing)
{
    Geometry::GeometryObject* extra = Mesh(ExtraObjectId);
    const Math::Matrix before = extra->GetParameters()->objectMatrix;
    struct Refusal {
        const char* label;
        void (*prepare)(Geometry::Geometry&, Geometry::GeometryObject*);
    };
    const Refusal refusals[] = {
        {"locked", [](Geometry::Geometry&, Geometry::GeometryObject* o) { o->GetParameters()->locked = true; }},
        {"three picked points", [](Geometry::Geometry& g, Geometry::GeometryObject*) { g.GetParameters().planePoints.resize(3); }},
        {"movements disabled", [](Geometry::Geometry& g, Geometry::GeometryObject*) { g.SetMovementsEnabled(false); }},
    };
    for (const Refusal& refusal : refusals) {
        refusal.prepare(*scene, extra);
        scene->SetActivePoseMatrix(move, true);
        ExpectMatrixNear(extra->GetParameters()->objectMatrix, before);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << refusal.label;
        // All three obstacles are lifted after each case, whichever was set, so the next case is
        // refused for its own reason alone.
        extra->GetParameters()->locked = false;
        scene->GetParameters().planePoints.clear();
        scene->SetMovementsEnabled(true);
    }
}

TEST_F(GeometryTransforms, PivotMovesAloneAlsoOnALockedMesh)
{
    Geometry::GeometryObject* extra = Mesh(ExtraObjectId);
    extra->GetParameters()->locked = true;
    const Math::Matrix before = extra->GetParameters()->objectMatrix;
    const Math::Point pivot = extra->GetParameters()->manipulatorPoints[0];

    scene->SetActivePoseManipulator(move, true);
    ExpectMatrixNear(extra->GetParameters()->objectMatrix, before);
    // The pivot is stored in scene coordinates while the move is given in world ones. Reading from
    // the right: scene to world, the move, then back by the inverse. The lambda inverts a copy
    // because Invert works in place.
    const Math::Matrix local =
        Times(Times([&] { Math::Matrix m = scene->GetParameters().sceneMatrix; m.Invert(); return m; }(), move),
              scene->GetParameters().sceneMatrix);
    ExpectPointNear(extra->GetParameters()->manipulatorPoints[0], pivot.Transform(local));
    HistoryManager::GetInstance()->Undo();
    // Zero tolerance: undo must give back the very pivot, with no rounding left from transforming
    // it there and back.
    ExpectPointNear(extra->GetParameters()->manipulatorPoints[0], pivot, 0.0f);
}

TEST_F(GeometryTransforms, GroupMovesEveryMeshOfItsTreeAndItsPivotOnce)
{
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    // Drops whatever the grouping recorded, so the undo below can only take back the move.
    HistoryManager::GetInstance()->ClearHistory();
    scene->GetParameters().currentItemIsObject = false;
    scene->GetParameters().currentGroupId = group->GetId();
    std::vector<Math::Matrix> before;
    for (const Geometry::GeometryObject* object : scene->GetObjects())
        before.push_back(World(object));
    const Math::Point pivot = group->GetActiveManipulatorPoint();

    scene->SetActivePoseMatrix(move, true);
    for (size_t i = 0; i < before.size(); ++i) {
        const Geometry::GeometryObject* object = scene->GetObjects()[i];
        // Membership goes by the outermost group, so meshes in nested groups count as well;
        // objects outside the tree must stay where they were.
        const bool member = scene->GetOutermostGroup(const_cast<Geometry::GeometryObject*>(object)) == group;
        ExpectMatrixNear(World(object), member ? Times(move, before[i]) : before[i]);
    }
    Math::Matrix inverseScene = scene->GetParameters().sceneMatrix;
    inverseScene.Invert();
    // The move is applied to the pivot a single time here, however many meshes the group holds.
    ExpectPointNear(group->GetActiveManipulatorPoint(),
                    pivot.Transform(Times(Times(inverseScene, move), scene->GetParameters().sceneMatrix)));
    HistoryManager::GetInstance()->Undo();
    for (size_t i = 0; i < before.size(); ++i)
        ExpectMatrixNear(World(scene->GetObjects()[i]), before[i]);
    ExpectPointNear(group->GetActiveManipulatorPoint(), pivot, 1e-6f);
}

TEST_F(GeometryTransforms, TypedPoseAndResetGiveTheirWorldPlacements)
{
    Geometry::GeometryObject* extra = Mesh(ExtraObjectId);
    const Math::Vector angles(10.0f, -20.0f, 30.0f), position(5.0f, 6.0f, 7.0f);
    // The third argument chooses between an absolute pose (false) and a turn relative to the
    // present one (true); the fourth asks for an undo step.
    scene->SetActivePoseValues(angles, position, false, true);
    // Angles (10, -20, 30) belong to X, Y and Z, but the pose is built as translation, then Z, Y
    // and X.
    Math::Matrix pose;
    pose.Translate(5.0f, 6.0f, 7.0f);
    pose.RotateZ(30.0f);
    pose.RotateY(-20.0f);
    pose.RotateX(10.0f);
    // The 3D-objects tab shows object matrix x scene matrix: the typed pose comes back.
    ExpectMatrixNear(Times(extra->GetParameters()->objectMatrix, scene->GetParameters().sceneMatrix), pose);

    // Relative: turning about the pivot leaves the pivot's world position where it was.
    const Math::Point pivot = extra->GetActiveManipulatorPoint();
    const Math::Point pivotWorld = pivot.Transform(scene->GetParameters().sceneMatrix);
    scene->SetActivePoseValues(Math::Vector(0.0f, 0.0f, 45.0f), Math::Vector(), true, true);
    ExpectPointNear(extra->GetActiveManipulatorPoint().Transform(scene->GetParameters().sceneMatrix), pivotWorld);

    ASSERT_TRUE(scene->ResetTransformOfObject(extra));
    // Identity in the world means the object matrix becomes the inverse of the scene matrix, not
    // the identity itself.
    ExpectMatrixNear(World(extra), Math::Matrix());
    EXPECT_FALSE(scene->ResetTransformOfObject(nullptr));
    // Three steps were recorded: typed pose, turn and reset. Two undos take back the reset and the
    // turn, leaving the typed pose; this also relies on the refused null reset adding no step.
    HistoryManager::GetInstance()->Undo();
    HistoryManager::GetInstance()->Undo();
    ExpectMatrixNear(Times(extra->GetParameters()->objectMatrix, scene->GetParameters().sceneMatrix), pose);
}

TEST_F(GeometryTransforms, GroupResetPutsEveryMemberAtTheIdentity)
{
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(scene->ResetTransformOfGroup(group));
    // Only meshes directly in this group are checked, by their own group id.
    for (const Geometry::GeometryObject* object : scene->GetObjects())
        if (object->GetGroupId() == group->GetId())
            ExpectMatrixNear(World(object), Math::Matrix());
    EXPECT_FALSE(scene->ResetTransformOfGroup(nullptr));
}

} // namespace
} // namespace Tovo::Test
