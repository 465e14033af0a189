// Groups: building a group as one undo step, the outermost-group walk and the group item.

#include "tests/geometry/SceneFixture.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/math/MD5.h"

#include <cmath>
#include <cstring>

namespace Tovo::Test {
namespace {

using Geometry::GeometryGroup;
using History::HistoryManager;

using GeometryGroups = SceneFixture;

// Puts a group straight into the scene's list, without members, a history step or a change of the
// current item, so tests can build states that AddGroup would not. A parent of -1 makes it
// top-level. The list takes over the reference created here, so callers must not delete the group.
GeometryGroup* AddBareGroup(Geometry::Geometry& scene, int id, int parent = -1)
{
    auto* group = new GeometryGroup(&scene);
    group->SetId(id);
    group->GetParameters()->groupId = parent;
    group->AddObserver(&scene);
    scene.GetGroupList().push_back(group);
    return group;
}

TEST_F(GeometryGroups, NewGroupTakesOneMoreThanTheLargestIdAndAveragesItsMembers)
{
    // The three accepted items have their points at (3, 0, 0), (0, 6, 0) and (0, 0, 9). Their sum
    // (3, 6, 9) divided by 3 gives the (1, 2, 3) expected below.
    Mesh(MaxillaModelId)->GetParameters()->manipulatorPoints[0] = Math::Point(3, 0, 0);
    Mesh(ToothElevenId)->GetParameters()->manipulatorPoints[0] = Math::Point(0, 6, 0);
    Mesh(MandibleModelId)->GetParameters()->visible = false;
    Mesh(ExtraObjectId)->GetParameters()->visible = false;
    AddBareGroup(*scene, 0)->GetParameters()->manipulatorPoints[0] = Math::Point(0, 0, 9);
    // Hidden, so it is not taken into the new group, yet its id still counts when the next free id
    // is sought.
    AddBareGroup(*scene, 7)->GetParameters()->visible = false;
    // Nested in group 7, so it is not top-level and must not become a direct member of the new
    // group.
    AddBareGroup(*scene, 3, 7);

    GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    // The largest id in use is 7, held by a hidden group, so the new one is 8. Counting only the
    // accepted groups would give 1.
    EXPECT_EQ(group->GetId(), 8);
    // Two meshes and the visible top-level group 0.
    EXPECT_EQ(group->GetParameters()->manipulatorPoints[0], Math::Point(1, 2, 3));
    EXPECT_EQ(scene->GetGroupMembers(8).size(), 3u);
    EXPECT_EQ(scene->GetCurrentGroup(), group);
    EXPECT_EQ(group->GetObserverCount(), 1);
}

TEST_F(GeometryGroups, JawFlagsChooseTheMeshesButNotTheGroups)
{
    struct Row {
        const char* label;
        bool upper;
        bool lower;
        bool maxillaShown;
        bool mandibleShown;
        std::vector<int> grouped;
    };
    // With both jaws asked for, every mesh is taken although both are switched off. With a single
    // jaw asked for, its own switch decides, as "lower hidden" shows. The extra object belongs to
    // neither jaw choice and appears only in the first row. The order inside each list matters,
    // because whole vectors are compared.
    const Row rows[] = {
        {"both", true, true, false, false, {MaxillaModelId, ToothElevenId, MandibleModelId, ExtraObjectId}},
        {"upper", true, false, true, true, {MaxillaModelId, ToothElevenId}},
        {"lower", false, true, true, true, {MandibleModelId}},
        {"lower hidden", false, true, true, false, {}},
        {"neither", false, false, true, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Builds a new scene for each row. The framework has already called SetUp once and calls
        // TearDown once more after the last row, so both must bear being repeated.
        SetUp();
        // A visible top-level group is accepted whatever the jaw flags say. It keeps AddGroup from
        // returning null in the rows that accept no mesh.
        GeometryGroup* nested = AddBareGroup(*scene, 0);
        scene->SetJawsVisible(row.maxillaShown, row.mandibleShown);
        GeometryGroup* group = scene->AddGroup("Group", false, row.upper, row.lower);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(nested->GetGroupId(), group->GetId());
        std::vector<int> grouped;
        for (Geometry::GeometryObject* object : scene->GetGroupObjects(group->GetId()))
            grouped.push_back(object->GetObjectId());
        EXPECT_EQ(grouped, row.grouped);
        TearDown();
    }
}

TEST_F(GeometryGroups, NoAcceptedItemCreatesAndRecordsNothing)
{
    // No bare group is added in this test, since a visible one would be accepted regardless of the
    // jaw choice and a group would be created.
    scene->SetJawsVisible(true, false);
    // Visible top-level items exist, but the lower-jaw choice accepts none of them.
    EXPECT_EQ(scene->AddGroup("Group", false, false, true), nullptr);
    EXPECT_TRUE(scene->GetGroups().empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GeometryGroups, LockedWhenAnyMeshIsLockedWaxUpOnlyWhenAllAre)
{
    for (Geometry::GeometryObject* object : scene->GetObjects())
        object->GetParameters()->waxUp = true;
    GeometryGroup* first = GroupAll();
    EXPECT_TRUE(first->IsWaxUp());
    EXPECT_FALSE(first->IsLocked());

    // Starts again with a new scene, so the waxUp flags set above are gone and one locked mesh is
    // the only difference. The pointer first belongs to the earlier scene and is not used from
    // here on.
    SetUp();
    Mesh(ToothElevenId)->GetParameters()->locked = true;
    GeometryGroup* second = GroupAll();
    EXPECT_TRUE(second->IsLocked());
    EXPECT_FALSE(second->IsWaxUp());
}

TEST_F(GeometryGroups, AddGroupIsOneUndoStepThatUndoesAndRedoes)
{
    // An item is made current before grouping, so that the null current item after the undo shows
    // that this choice is not brought back.
    scene->GetParameters().currentObjectId = ExtraObjectId;
    GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    const int id = group->GetId();
    HistoryManager* history = HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());

    history->Undo();
    EXPECT_TRUE(scene->GetGroups().empty());
    for (Geometry::GeometryObject* object : scene->GetObjects())
        EXPECT_EQ(object->GetGroupId(), -1);
    EXPECT_EQ(scene->GetCurrentItem(), nullptr); // the step does not restore the current item
    EXPECT_FALSE(history->CanUndo());

    history->Redo();
    ASSERT_EQ(scene->GetGroups().size(), 1u);
    // The same object returns, not a copy, so pointers held by other steps stay valid across an
    // undo and a redo.
    EXPECT_EQ(scene->GetGroups()[0], group);
    EXPECT_EQ(scene->GetGroupObjects(id).size(), 4u);
    EXPECT_EQ(scene->GetCurrentGroup(), group);
}

TEST_F(GeometryGroups, BakingKeepsTheWorldPositionOfEveryVertex)
{
    Math::Matrix move;
    move.Translate(4, 0, 0);
    Mesh(ToothElevenId)->GetParameters()->objectMatrix = move;
    auto world = [this](int id) {
        Geometry::GeometryObject* o = Mesh(id);
        // The world position is the stored vertex taken through the object's whole scene matrix.
        // Baking may change both factors, but their product must stay the same.
        return o->GetVertices()[1].position.Transform(scene->GetObjectSceneMatrix(id));
    };
    const Math::Point before = world(ToothElevenId);
    ASSERT_NE(scene->AddGroup("Group", true, true, true), nullptr);
    const Math::Point after = world(ToothElevenId);
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);
    EXPECT_NEAR(after.z, before.z, 1e-4);
    // The vertices now hold scene coordinates: (3, 0, 0) moved by 4 and by the scene matrix.
    const Math::Point stored = Mesh(ToothElevenId)->GetVertices()[1].position;
    EXPECT_NEAR(stored.x, 7.0f, 1e-4);

    // Undoing has to bring back the vertex data too: the stored x goes from 7 to the original 3.
    HistoryManager::GetInstance()->Undo();
    const Math::Point restored = Mesh(ToothElevenId)->GetVertices()[1].position;
    EXPECT_NEAR(restored.x, 3.0f, 1e-4);
    EXPECT_NEAR(restored.z, 0.0f, 1e-4);
}

TEST_F(GeometryGroups, OutermostWalkRepairsAMissingParentAndACycle)
{
    GeometryGroup* outer = AddBareGroup(*scene, 1);
    GeometryGroup* inner = AddBareGroup(*scene, 2, 1);
    Geometry::GeometryObject* tooth = Mesh(ToothElevenId);
    // The chain is now tooth, group 2, group 1, so the walk from the tooth has to pass the inner
    // group and end at the outer one.
    tooth->GetParameters()->groupId = 2;
    EXPECT_EQ(scene->GetOutermostItem(tooth), outer);
    EXPECT_EQ(scene->GetItemGroupId(tooth), 1);
    EXPECT_EQ(scene->GetOutermostGroupId(inner), 1);

    // A parent id naming no group: no group without repair, the item itself with repair.
    Geometry::GeometryObject* extra = Mesh(ExtraObjectId);
    extra->GetParameters()->groupId = 42;
    // Asked before GetOutermostItem, because that call writes -1 over the unknown parent id. Here
    // the 42 must still be in place afterwards.
    EXPECT_EQ(scene->GetOutermostGroup(extra), nullptr);
    EXPECT_EQ(extra->GetGroupId(), 42);
    EXPECT_EQ(scene->GetOutermostItem(extra), extra);
    EXPECT_EQ(extra->GetGroupId(), -1);
    EXPECT_EQ(scene->GetItemGroupId(extra), -1);

    // A cycle (1 -> 2 -> 1) from a damaged study ends the walk and is broken.
    outer->GetParameters()->groupId = 2;
    EXPECT_EQ(scene->GetOutermostGroup(tooth), nullptr);
    Geometry::Moveable* reached = scene->GetOutermostItem(tooth);
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->GetGroupId(), -1);
    // Either link may be the one that is cut. What counts is that one group becomes top-level, so
    // that the next walk comes to an end.
    EXPECT_TRUE(outer->GetGroupId() == -1 || inner->GetGroupId() == -1);
    EXPECT_NE(scene->GetOutermostGroup(tooth), nullptr);
}

TEST_F(GeometryGroups, GroupTransformAllowsDifferencesUpToOneThousandth)
{
    // The two values lie on either side of the 0.001 limit: a tooth shifted by 0.0009 still counts
    // as placed like the others, while 0.0011 makes the call return false.
    for (float difference : {0.0009f, 0.0011f}) {
        SCOPED_TRACE(difference);
        SetUp();
        GeometryGroup* group = GroupAll();
        Math::Matrix m;
        m.Translate(difference, 0, 0);
        // Moved after grouping, so the tooth alone differs from the other members.
        Mesh(ToothElevenId)->GetParameters()->objectMatrix = m;
        Math::Point rotation;
        Math::Point position;
        EXPECT_EQ(scene->GetGroupTransform(group, rotation, position), difference < 0.001f);
        TearDown();
    }
    Geometry::Geometry empty;
    Math::Point r;
    EXPECT_FALSE(empty.GetGroupTransform(nullptr, r, r));
}

TEST_F(GeometryGroups, FlagSettersRecordOnlyChangesAndNotifyOnlyOwnSteps)
{
    GeometryGroup* group = GroupAll();
    // Creating the group recorded a step and notified observers. Both traces are removed, so that
    // the checks below see only the setters.
    HistoryManager::GetInstance()->ClearHistory();
    recorder.calls.clear();

    // Both calls pass the value the group already has, so neither may record a step or notify
    // anyone.
    group->SetMovesWithArticulator(false, nullptr);
    group->SetBeforeTreatment(true, nullptr);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());

    // A null set makes the setter record its own step, and the observers then hear these three
    // calls in exactly this order.
    group->SetAfterTreatment(true, nullptr);
    EXPECT_TRUE(group->IsAfterTreatment());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified", "UpdateGeometry", "UpdateState"}));
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(group->IsAfterTreatment());

    recorder.calls.clear();
    // With a set given, the command goes into that set and no notification is sent, so several
    // changes can be gathered into one step.
    History::HistorySet set;
    group->SetMovesWithArticulator(true, &set);
    EXPECT_TRUE(group->IsMovingWithArticulator());
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GeometryGroups, NameAndColourAreOneUndoStepEach)
{
    GeometryGroup* group = GroupAll();
    HistoryManager::GetInstance()->ClearHistory();
    group->SetName(L"Upper teeth");
    group->SetColor(0x00FF0000);
    EXPECT_EQ(group->GetName(), L"Upper teeth");
    EXPECT_EQ(group->GetParameters()->color.ToRGB(), 0x00FF0000u);
    // Steps come off in reverse order: first the colour, with the name still in place, and then
    // the name.
    HistoryManager::GetInstance()->Undo();
    EXPECT_NE(group->GetParameters()->color.ToRGB(), 0x00FF0000u);
    EXPECT_EQ(group->GetName(), L"Upper teeth");
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(group->GetName(), L"");
}

TEST_F(GeometryGroups, DigestFeedsFlagsAndIdLeastSignificantByteFirst)
{
    GeometryGroup group(scene.get());
    group.SetId(0x01020304);
    group.GetParameters()->movesWithArticulator = true;
    Math::MD5 fed;
    group.AddToDigest(fed);
    unsigned char expected[16];
    unsigned char actual[16];
    fed.Final(actual);
    // Two flags of one byte each come first, then the id 0x01020304 as 04, 03, 02, 01. Spelling
    // out the bytes pins the order, so that the digest does not depend on how the machine stores
    // an int.
    const unsigned char bytes[6] = {1, 1, 0x04, 0x03, 0x02, 0x01};
    Math::MD5 reference;
    reference.Update(bytes, sizeof bytes);
    reference.Final(expected);
    EXPECT_EQ(0, std::memcmp(expected, actual, 16));
}

TEST_F(GeometryGroups, ATransformOfTheGroupReachesEveryNestedItemOnce)
{
    GeometryGroup* inner = scene->AddGroup("Group", false, true, false);
    // The second grouping takes the inner group as one item beside the mandible and the extra
    // mesh. The upper meshes keep the inner group as their parent, so a walk that also listed them
    // under the outer group would count more than 6.
    GeometryGroup* outer = GroupAll();
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(inner->GetGroupId(), outer->GetId());
    int visits = 0;
    outer->ForEachItem([&visits](Geometry::Item3D*) { ++visits; });
    EXPECT_EQ(visits, 6); // outer, inner, two upper meshes, mandible, extra mesh
    EXPECT_TRUE(inner->IsTooth());
}

// Clear drops the scene's reference of each group; the history keeps its own, so steps recorded
// before Clear neither touch freed memory nor leak (ASan and LeakSanitizer watch both endings).
TEST_F(GeometryGroups, GroupStepsRecordedBeforeClearStayUsable)
{
    using History::Geometry::HistoryCommandGeometryGroup;
    // Two endings: the steps are undone and redone after Clear, or they are dropped without being
    // used. The scene is empty again after each pass, so id 4 can be reused.
    for (bool undoFirst : {true, false}) {
        SCOPED_TRACE(undoFirst ? "undone, then dropped" : "dropped at once");
        HistoryManager* history = HistoryManager::GetInstance();
        history->ClearHistory();
        GeometryGroup* group = AddBareGroup(*scene, 4);
        group->SetName(L"Before");
        // Recorded by hand, because AddBareGroup leaves no step. The history now holds the name
        // change and, above it, the adding.
        history->AddCommand(
            new HistoryCommandGeometryGroup(nullptr, HistoryCommandGeometryGroup::Added, scene.get(), group, nullptr));
        scene->Clear();
        EXPECT_TRUE(scene->GetGroups().empty());
        // From Clear on, the pointer is valid only because the recorded steps hold references to
        // the group.
        EXPECT_EQ(group->GetName(), L"Before");
        if (undoFirst) {
            history->Undo(); // the adding: nothing left to take out
            history->Undo(); // the name
            EXPECT_EQ(group->GetName(), L"");
            EXPECT_TRUE(scene->GetGroups().empty());
            history->Redo();
            history->Redo(); // the group is put back into the emptied scene
            ASSERT_EQ(scene->GetGroups().size(), 1u);
            EXPECT_EQ(scene->GetGroups()[0], group);
            EXPECT_EQ(group->GetName(), L"Before");
            history->Undo(); // out again: now the history holds the last reference
        }
        // Dropping the steps releases the last references, so the group pointer must not be used
        // after this line.
        history->ClearHistory();
        EXPECT_TRUE(scene->GetGroups().empty());
    }
}

} // namespace
} // namespace Tovo::Test
