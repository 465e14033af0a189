// The group command: state exchange, and removal and re-adding that flip on every Swap, with the
// removed group owned by the command alone.

#include "tests/geometry/SceneFixture.h"

#include "tovo/history/HistoryCommand.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"

#include <algorithm>

namespace Tovo::Test {
namespace {

using History::HistoryCommand;
using History::Geometry::HistoryCommandGeometryGroup;

using GroupCommand = SceneFixture;

TEST_F(GroupCommand, StateSwapExchangesTheBlockAndNotifiesTheSceneOnce)
{
    Geometry::GeometryGroup* group = GroupAll();
    History::HistoryManager::GetInstance()->ClearHistory();
    Geometry::GeometryGroupParameters saved = group->GetGroupParameters();
    saved.name = L"saved";
    saved.afterTreatment = true;
    HistoryCommandGeometryGroup command(nullptr, HistoryCommandGeometryGroup::State, scene.get(), group, &saved);
    recorder.calls.clear();

    Apply(command);
    EXPECT_EQ(group->GetName(), L"saved");
    EXPECT_TRUE(group->IsAfterTreatment());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateState", "UpdateGeometry"}));
    Apply(command);
    EXPECT_EQ(group->GetName(), L"");
    EXPECT_FALSE(group->IsAfterTreatment());
}

TEST_F(GroupCommand, RemovalPutsTheGroupBackAndTakesItOutAgain)
{
    Geometry::GeometryGroup* group = GroupAll();
    History::HistoryManager::GetInstance()->ClearHistory();
    // Take the group out of the scene as an editing operation would, then hand it to the command.
    auto* command = new HistoryCommandGeometryGroup(nullptr, HistoryCommandGeometryGroup::Removed, scene.get(),
                                                    group, nullptr);
    std::vector<Geometry::GeometryGroup*>& groups = scene->GetGroupList();
    groups.erase(std::remove(groups.begin(), groups.end(), group), groups.end());
    EXPECT_EQ(group->GetObserverCount(), 0);

    Apply(*command); // undo of the removal
    ASSERT_EQ(scene->GetGroups().size(), 1u);
    EXPECT_EQ(group->GetObserverCount(), 1);
    EXPECT_EQ(command->GetKind(), HistoryCommandGeometryGroup::Added);

    Apply(*command); // redo
    EXPECT_TRUE(scene->GetGroups().empty());
    EXPECT_EQ(command->GetKind(), HistoryCommandGeometryGroup::Removed);
    // Dropped while the removal is in effect: the command deletes the group (LeakSanitizer
    // reports it otherwise).
    HistoryCommand::Destroy(command);
}

TEST_F(GroupCommand, DroppingAnUndoneRemovalDeletesNothing)
{
    Geometry::GeometryGroup* group = GroupAll();
    History::HistoryManager::GetInstance()->ClearHistory();
    auto* command = new HistoryCommandGeometryGroup(nullptr, HistoryCommandGeometryGroup::Added, scene.get(),
                                                    group, nullptr);
    Apply(*command);
    Apply(*command);
    EXPECT_EQ(command->GetKind(), HistoryCommandGeometryGroup::Added);
    HistoryCommand::Destroy(command);
    ASSERT_EQ(scene->GetGroups().size(), 1u);
    EXPECT_EQ(scene->GetGroups()[0]->GetId(), group->GetId()); // still alive (ASan)
}

TEST(GroupCommandWithoutTarget, EverySlotDoesNothing)
{
    for (int kind : {0, 1, 2}) {
        auto* command = new HistoryCommandGeometryGroup(nullptr, kind, nullptr, nullptr, nullptr);
        Apply(*command);
        HistoryCommand::Destroy(command);
    }
}

TEST(GroupCommandWithoutScene, StateCommandUsesTheGroupsOwnCounter)
{
    Geometry::GeometryGroup group(nullptr);
    Geometry::GeometryGroupParameters saved;
    saved.name = L"x";
    HistoryCommandGeometryGroup command(nullptr, HistoryCommandGeometryGroup::State, nullptr, &group, &saved);
    command.BeginUpdate();
    EXPECT_EQ(group.GetHistoryUpdateCounter(), 1);
    command.Swap();
    command.EndUpdate();
    EXPECT_EQ(group.GetHistoryUpdateCounter(), 0);
    EXPECT_EQ(group.GetName(), L"x");
}

} // namespace
} // namespace Tovo::Test
