// The scene parameter-block command: exchange on every Swap, muting while it applies, one
// notification when done, and the distance-map kinds.

#include "tests/geometry/SceneFixture.h"

#include "tovo/history/HistoryCommand.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"

namespace Tovo::Test {
namespace {

using History::Geometry::HistoryCommandGeometry;

using SceneParametersCommand = SceneFixture;

TEST_F(SceneParametersCommand, SwapExchangesTheWholeBlockAndNotifiesOnceWhenDone)
{
    scene->GetParameters().name = L"before";
    scene->GetParameters().currentObjectId = 5;
    // The command copies the block as it stands here, so the edits that follow leave the name
    // before and the id 5 in it for the first Swap.
    HistoryCommandGeometry command(nullptr, HistoryCommandGeometry::ParametersChanged, scene.get(),
                                   &scene->GetParameters());
    scene->GetParameters().name = L"after";
    scene->GetParameters().currentObjectId = 9;
    recorder.calls.clear();

    command.BeginUpdate();
    command.Swap();
    scene->UpdateState(); // an item's notification while the command applies is dropped
    EXPECT_TRUE(recorder.calls.empty());
    // BeginUpdate raised the scene's counter, and while it is raised the scene passes nothing on.
    // EndUpdate lowers it and then sends these four calls, once each and in this order.
    command.EndUpdate();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateState", "UpdateGeometry", "UpdatePictures",
                                                        "UpdateDrawing"}));
    EXPECT_EQ(scene->GetName(), L"before");
    EXPECT_EQ(scene->GetParameters().currentObjectId, 5);
    // The exchange leaves the replaced block in the command, which is what makes the next Apply a
    // redo.
    EXPECT_EQ(command.GetParameters().name, L"after");

    Apply(command);
    EXPECT_EQ(scene->GetName(), L"after");
    EXPECT_EQ(scene->GetParameters().currentObjectId, 9);
    EXPECT_EQ(scene->GetHistoryUpdateCounter(), 0);
}

TEST_F(SceneParametersCommand, UndoOfSwitchingTheOcclusionMapOnClearsItAndRedoShowsItAgain)
{
    scene->GetParameters().distanceMapShown = true;
    scene->GetParameters().distanceMapKind = 1;
    HistoryCommandGeometry command(nullptr, HistoryCommandGeometry::OcclusionMapShown, scene.get(), nullptr);
    recorder.calls.clear();

    // The kind names the change that is in effect, so applying OcclusionMapShown turns the map
    // off, takes the map kind from 1 to 0 and flips the command to OcclusionMapHidden. The next
    // Apply finds that kind and does the reverse.
    Apply(command); // undo
    EXPECT_FALSE(scene->GetParameters().distanceMapShown);
    EXPECT_EQ(scene->GetParameters().distanceMapKind, 0);
    EXPECT_EQ(command.GetKind(), HistoryCommandGeometry::OcclusionMapHidden);
    EXPECT_EQ(recorder.Count("UpdateDrawing"), 1);

    Apply(command); // redo
    EXPECT_TRUE(scene->GetParameters().distanceMapShown);
    EXPECT_EQ(scene->GetParameters().distanceMapKind, 1);
    EXPECT_EQ(command.GetKind(), HistoryCommandGeometry::OcclusionMapShown);
}

TEST_F(SceneParametersCommand, DistanceMapKindsSwitchIntoTheirPartner)
{
    // kind and after are the command's kind before and after one Apply; shownAfter and
    // mapKindAfter are what the scene holds then. OcclusionMapUpdate has no partner, so its kind
    // stays the same.
    struct Row {
        int kind;
        int after;
        bool shownAfter;
        int mapKindAfter;
    };
    const Row rows[] = {
        {HistoryCommandGeometry::CollisionMapShown, HistoryCommandGeometry::CollisionMapHidden, false, 0},
        {HistoryCommandGeometry::OcclusionMapHidden, HistoryCommandGeometry::OcclusionMapShown, true, 1},
        {HistoryCommandGeometry::CollisionMapHidden, HistoryCommandGeometry::CollisionMapShown, true, 2},
        {HistoryCommandGeometry::OcclusionMapUpdate, HistoryCommandGeometry::OcclusionMapUpdate, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Set again for each row because the rows share one scene. From map kind 1,
        // CollisionMapShown leads to 0 and CollisionMapHidden to 2.
        scene->GetParameters().distanceMapShown = true;
        scene->GetParameters().distanceMapKind = 1;
        HistoryCommandGeometry command(nullptr, row.kind, scene.get(), nullptr);
        Apply(command);
        EXPECT_EQ(command.GetKind(), row.after);
        EXPECT_EQ(scene->GetParameters().distanceMapShown, row.shownAfter);
        EXPECT_EQ(scene->GetParameters().distanceMapKind, row.mapKindAfter);
    }
}

TEST(SceneParametersCommandWithoutScene, EverySlotDoesNothing)
{
    // Without a scene there is no block to exchange and no counter to raise, and the kind must
    // stay as it was too.
    HistoryCommandGeometry command(nullptr, HistoryCommandGeometry::ParametersChanged, nullptr, nullptr);
    Apply(command);
    command.Release();
    EXPECT_EQ(command.GetKind(), HistoryCommandGeometry::ParametersChanged);
}

} // namespace
} // namespace Tovo::Test
