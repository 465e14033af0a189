// Choosing the scene's current item by mesh id, by id and kind, and by list position: which item
// becomes current (a grouped mesh selects its outermost group), the markers of the unused id,
// the undo step and the notifications.

#include "SceneFixture.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Calls = std::vector<std::string>;

// The tests choose a current item through the scene and then compare the scene parameters, the
// calls collected by the recorder and the undo steps in the shared HistoryManager. SetUp starts
// from values that a selection by id replaces, so a passing check can't come from the starting
// state. UndoSteps empties the history and takes the scene back with it, so checks of the selected
// state come before it. Tests that build groups clear the history first, which keeps the grouping
// out of the count.
class GeometryItemSelection : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        Geometry::GeometryParameters& p = scene->GetParameters();
        p.currentItemIsObject = true;
        p.currentObjectId = -1;
        p.currentGroupId = -1;
        p.manipulatorRotate = false;
        p.selectedBracketTooth = 4;
    }

    // Whether the current item is of this kind with this id, the other id holding other.
    void ExpectCurrent(bool isObject, int id, int other)
    {
        const Geometry::GeometryParameters& p = scene->GetParameters();
        EXPECT_EQ(p.currentItemIsObject, isObject);
        // The kind decides which field must hold id: ExpectCurrent(false, 77, 9999) wants
        // currentGroupId 77 and currentObjectId 9999.
        EXPECT_EQ(isObject ? p.currentObjectId : p.currentGroupId, id);
        EXPECT_EQ(isObject ? p.currentGroupId : p.currentObjectId, other);
    }

    int UndoSteps()
    {
        int steps = 0;
        for (; HistoryManager::GetInstance()->CanUndo(); ++steps)
            HistoryManager::GetInstance()->Undo();
        return steps;
    }
};

TEST_F(GeometryItemSelection, UngroupedMeshBecomesCurrentAsOneStep)
{
    scene->SelectItemById(ExtraObjectId);
    ExpectCurrent(true, ExtraObjectId, 9999);
    EXPECT_TRUE(scene->GetParameters().manipulatorRotate);
    EXPECT_EQ(scene->GetParameters().selectedBracketTooth, 99999);
    EXPECT_EQ(recorder.calls, (Calls{"UpdateGeometry", "UpdateState"}));

    recorder.calls.clear();
    scene->SelectItemById(ExtraObjectId);
    EXPECT_TRUE(recorder.calls.empty()) << "already current";

    EXPECT_EQ(UndoSteps(), 1);
    ExpectCurrent(true, -1, -1);
    EXPECT_EQ(scene->GetParameters().selectedBracketTooth, 4);
}

TEST_F(GeometryItemSelection, GroupedMeshSelectsItsOutermostGroup)
{
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(Mesh(ToothElevenId)->GetGroupId(), -1);
    HistoryManager::GetInstance()->ClearHistory();
    // Put back to the mesh kind, so the group kind expected below must come from the selection.
    scene->GetParameters().currentItemIsObject = true;

    scene->SelectItemById(ToothElevenId);
    ExpectCurrent(false, group->GetId(), 9999);
    // This mesh leads to the group that is already current, so the two calls leave one step.
    scene->SelectItemById(MaxillaModelId);
    EXPECT_EQ(UndoSteps(), 1) << "another mesh of the same group records nothing";
}

TEST_F(GeometryItemSelection, IdOfNoMeshIsTakenAsAGroupId)
{
    scene->SelectItemById(77);
    ExpectCurrent(false, 77, 9999);
    scene->SelectItemById(77);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(GeometryItemSelection, IdAndKindGoIntoTheCallersSetAndStillNotify)
{
    History::HistorySet set;
    scene->SelectItemByIdAndKind(MandibleModelId, true, &set);
    ExpectCurrent(true, MandibleModelId, 9999);
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(recorder.calls, (Calls{"UpdateGeometry", "UpdateState"}));
    EXPECT_TRUE(scene->GetParameters().manipulatorRotate);

    scene->SelectItemByIdAndKind(MandibleModelId, true, &set);
    EXPECT_EQ(set.GetCommandCount(), 1);
    // The same id with the other kind is a different item. With no set given, the step goes to the
    // HistoryManager, which is the one counted below.
    scene->SelectItemByIdAndKind(MandibleModelId, false, nullptr);
    ExpectCurrent(false, MandibleModelId, 9999);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(GeometryItemSelection, IndexCountsGroupsFirstThenMeshes)
{
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    const int groupCount = static_cast<int>(scene->GetGroups().size());
    // Without this reset the first group could already be current, and selecting index 0 would
    // then change nothing.
    scene->GetParameters().currentGroupId = -1;
    scene->GetParameters().currentItemIsObject = true;

    scene->SelectItemByIndex(0);
    EXPECT_FALSE(scene->GetParameters().currentItemIsObject);
    EXPECT_EQ(scene->GetParameters().currentGroupId, scene->GetGroups()[0]->GetId());
    // Selecting by index writes only the id of the chosen kind; selecting by id also puts 9999 in
    // the other one.
    EXPECT_EQ(scene->GetParameters().currentObjectId, -1) << "the other id is left alone";
    EXPECT_FALSE(scene->GetParameters().manipulatorRotate);

    scene->SelectItemByIndex(groupCount);
    ExpectCurrent(true, scene->GetObjects()[0]->GetObjectId(), scene->GetGroups()[0]->GetId());

    recorder.calls.clear();
    // Indices run from 0 to groups plus meshes minus one: with 1 group and 3 meshes, 4 is the
    // first one out of range. The third call below is in range but names the item already current.
    scene->SelectItemByIndex(groupCount + static_cast<int>(scene->GetObjects().size()));
    scene->SelectItemByIndex(-1);
    scene->SelectItemByIndex(groupCount);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(UndoSteps(), 2);
}

} // namespace
} // namespace Tovo::Test
