// An edit that finishes an earlier one (the slices aligned on an implant when its drag ends)
// joins that edit's undo step while it is the top one, and is a step of its own otherwise.
#include "HistoryTestSupport.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/CommandsSetJoiningStep.h"

#include <string>

namespace Tovo::History::Test {
namespace {

class HistoryJoiningStep : public HistoryFixture {
protected:
    /// The drag's step: one recorded change of moved; returns its command's id.
    std::uint32_t Drag()
    {
        RecordingCommand* command = Command("d", &moved, moved);
        const std::uint32_t id = command->GetId();
        {
            CommandsSet scope(true);
            scope.AddCommand(command);
            ++moved;
        }
        return id;
    }
    /// The finishing edit: one recorded change of aligned inside a scope joining the step of id.
    void Align(std::uint32_t id)
    {
        CommandsSetJoiningStep joined(id);
        joined.AddCommand(Command("a", &aligned, aligned));
        ++aligned;
    }
    int UndoSteps()
    {
        int steps = 0;
        for (; manager->CanUndo(); ++steps)
            manager->Undo();
        return steps;
    }

    int moved = 0;
    int aligned = 0;
    int other = 0;
};

struct JoinCase {
    const char* label;
    // d drag, a align joining the last drag, 0 align joining no step, e another edit,
    // u undo, n align nested in an outer scope.
    const char* script;
    int stepsBeforeUndo;
    int movedAfterOneUndo;
    int alignedAfterOneUndo;
};

class HistoryJoiningCases : public HistoryJoiningStep, public ::testing::WithParamInterface<JoinCase> {
};

TEST_P(HistoryJoiningCases, TheFinishingEditJoinsOnlyTheTopStep)
{
    std::uint32_t dragId = 0;
    for (const char token : std::string(GetParam().script)) {
        if (token == 'd') {
            dragId = Drag();
        } else if (token == 'a') {
            Align(dragId);
        } else if (token == '0') {
            Align(0);
        } else if (token == 'e') {
            manager->AddCommand(Command("e", &other, other));
            ++other;
        } else if (token == 'u') {
            manager->Undo();
        } else if (token == 'n') {
            CommandsSet outer(true);
            Align(dragId);
        }
    }
    EXPECT_EQ(aligned, 1);
    manager->Undo();
    EXPECT_EQ(moved, GetParam().movedAfterOneUndo);
    EXPECT_EQ(aligned, GetParam().alignedAfterOneUndo);
    EXPECT_EQ(UndoSteps() + 1, GetParam().stepsBeforeUndo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryJoiningCases,
    ::testing::Values(JoinCase{"JoinsTheDragJustMade", "da", 1, 0, 0},
                      JoinCase{"AnEditBetweenKeepsItApart", "dea", 3, 1, 0},
                      JoinCase{"NoStepToJoin", "d0", 2, 1, 0},
                      JoinCase{"AfterAnUndoTheDragIsNoLongerTheTop", "dua", 1, 0, 0},
                      JoinCase{"NestedTheOuterScopeCommits", "dn", 2, 1, 0}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.label); });

// Undo takes the finishing edit back before the drag (newest first), and redo gives both again.
TEST_F(HistoryJoiningStep, UndoRunsTheJoinedEditFirstAndRedoGivesBothBack)
{
    Align(Drag());
    trace.clear();
    manager->Undo();
    EXPECT_EQ(Names(trace, "swap"), "ad");
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(aligned, 0);
    trace.clear();
    manager->Redo();
    EXPECT_EQ(Names(trace, "swap"), "da");
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(aligned, 1);
    EXPECT_FALSE(manager->CanRedo());
}

// A joining scope that records nothing leaves the step as it was.
TEST_F(HistoryJoiningStep, NothingRecordedChangesNothing)
{
    const std::uint32_t id = Drag();
    { CommandsSetJoiningStep joined(id); }
    EXPECT_EQ(manager->GetLastCommandId(), id);
    manager->Undo();
    EXPECT_EQ(moved, 0);
    EXPECT_FALSE(manager->CanUndo());
}

} // namespace
} // namespace Tovo::History::Test
