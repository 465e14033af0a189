/*
 * Drives the history manager with short scripts and compares the swaps, releases and deletions
 * that the commands write to a shared trace. New steps go on the undo list and drop whatever could
 * be redone, while Undo and Redo move one step between the two lists. Further tests cover
 * clearing, the id of the newest command, null input, and the refusal of anything offered while a
 * step is being applied. Expected traces are cumulative, so they include the swaps made by the
 * script itself.
 */
#include "HistoryTestSupport.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistorySet.h"
#include "tovo/utils/Log.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <sstream>

namespace Tovo::History::Test {
namespace {

using Tovo::History::Test::operator<<;

// Runs a history script, one token per user action:
//   A      a single command recorded with the manager's AddCommand
//   {ABC}  a recording scope in which A, B and C are recorded in this order ({} records nothing)
//   [ABC]  a plain set filled with A, B, C and pushed ([] pushes an empty set)
//   u r    Undo, Redo
class HistoryScript : public HistoryFixture {
protected:
    // Each token is finished before the next is read, and a bracketed group must contain no blanks
    // because tokens are split at white space.
    void Run(const std::string& script)
    {
        std::istringstream tokens(script);
        std::string token;
        while (tokens >> token) {
            if (token == "u") {
                manager->Undo();
            } else if (token == "r") {
                manager->Redo();
            } else if (token.front() == '{') {
                // Destroyed at the end of this branch, which commits the step. Cutting off the
                // first and last character turns {ABC} into ABC, and {} into an empty string that
                // records nothing.
                CommandsSet scope(true);
                for (char name : token.substr(1, token.size() - 2))
                    scope.AddCommand(Named(name));
            } else if (token.front() == '[') {
                auto* set = new HistorySet;
                for (char name : token.substr(1, token.size() - 2))
                    set->AddCommand(Named(name));
                // The set is handed over here and not deleted by the test, even when it is empty.
                manager->PushSet(set);
            } else {
                // Only the first character counts, so a longer bare token would still record a
                // single command.
                manager->AddCommand(Named(token.front()));
            }
        }
    }

    // Keeps the id under the name so that a test can ask for it after the command has been
    // deleted. A name used twice keeps only the later id.
    RecordingCommand* Named(char name)
    {
        RecordingCommand* command = Command(std::string(1, name));
        ids[name] = command->GetId();
        return command;
    }

    // The names of the deleted commands, sorted (the order among steps dropped together is free).
    std::string Deleted() const
    {
        std::string names = Names(trace, "delete");
        std::sort(names.begin(), names.end());
        return names;
    }

    std::map<char, std::uint32_t> ids;
};

// The swaps are compared in the order they happened, the deleted names in sorted order. Deletions
// are those made up to the end of the script, so steps still on a list do not appear.
struct ScriptCase {
    const char* label;
    const char* script;
    const char* swaps;
    const char* deleted;
    bool canUndo;
    bool canRedo;
};

class HistoryManagerScript : public HistoryScript,
                             public ::testing::WithParamInterface<ScriptCase> {
};

TEST_P(HistoryManagerScript, SwapsDropsAndListStatesFollowTheScript)
{
    const ScriptCase& c = GetParam();
    Run(c.script);
    EXPECT_EQ(Names(trace, "swap"), c.swaps);
    EXPECT_EQ(Deleted(), c.deleted);
    EXPECT_EQ(manager->CanUndo(), c.canUndo);
    EXPECT_EQ(manager->CanRedo(), c.canRedo);
}

// In "A B u u r r" the undos swap B then A and the redos A then B, which gives BAAB. "A u {}" and
// "A u []" differ on purpose: a scope that recorded nothing leaves A ready to be redone, while a
// pushed empty set is a real step and deletes A.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryManagerScript,
    ::testing::Values(
        ScriptCase{"UndoRedoOnEmptyListsDoNothing", "u r", "", "", false, false},
        ScriptCase{"StepUndoneNewestFirstRedoneOldestFirst", "{ABC} u r u", "CBAABCCBA", "",
                   false, true},
        ScriptCase{"SingleCommandsAreOneStepEach", "A B u u r r", "BAAB", "", true, false},
        ScriptCase{"RedoPastTheTopDoesNothing", "A u r r", "AA", "", true, false},
        ScriptCase{"NewCommandDropsTheRedoBranch", "A B u C r", "B", "B", true, false},
        ScriptCase{"NewScopeStepDropsTheRedoBranch", "A B u u {C} r", "BA", "AB", true, false},
        ScriptCase{"PushedSetDropsTheRedoBranch", "A u [BC] u", "ACB", "A", false, true},
        ScriptCase{"EmptyPushedSetIsAStep", "[] u", "", "", false, true},
        ScriptCase{"EmptyPushedSetDropsTheRedoBranch", "A u []", "A", "A", true, false},
        ScriptCase{"ScopeThatRecordedNothingKeepsBothLists", "A u {}", "A", "", false, true},
        ScriptCase{"ScopeThatRecordedNothingPushesNoStep", "{}", "", "", false, false}),
    [](const auto& info) { return std::string(info.param.label); });

// Undo works newest first, but dropping a step goes in recording order, one command at a time.
// Recording C drops the undone step with A and B, and ClearHistory then drops C.
TEST_F(HistoryScript, DroppedStepsReleaseEachCommandBeforeDeletingIt)
{
    Run("{AB} u C");
    manager->ClearHistory();
    EXPECT_EQ(Joined(trace), "begin B,begin A,swap B,swap A,end B,end A,"
                             "release A,delete A,release B,delete B,release C,delete C");
}

TEST_F(HistoryScript, ClearHistoryDropsBothListsAndKeepsTheOpenScopesCommands)
{
    // Leaves A on the undo list and B on the redo list, so that clearing has something to drop
    // from both.
    Run("A B u");
    {
        CommandsSet scope(true);
        scope.AddCommand(Named('C'));
        manager->ClearHistory();
        EXPECT_EQ(Deleted(), "AB");
        EXPECT_FALSE(manager->CanUndo());
        EXPECT_FALSE(manager->CanRedo());
    }
    // C belonged to the open scope and not to a list when the history was cleared, so it is
    // committed as usual when that scope ends.
    ASSERT_TRUE(manager->CanUndo());
    manager->Undo();
    // The B comes from the undo in the script; only C is swapped by the last call.
    EXPECT_EQ(Names(trace, "swap"), "BC");
}

TEST_F(HistoryScript, UndoAndRedoRestoreEachStepsValue)
{
    int value = 0;
    // Each command is given the value from before its change, so it must be made before the
    // assignment. The three calls store 0, 1 and 2 while the value goes to 3.
    auto set = [&](int newValue) {
        CommandsSet scope(true);
        scope.AddCommand(Command("V", &value, value));
        value = newValue;
    };
    set(1);
    set(2);
    set(3);
    manager->Undo();
    EXPECT_EQ(value, 2);
    manager->Undo();
    EXPECT_EQ(value, 1);
    manager->Redo();
    EXPECT_EQ(value, 2);
    set(5);
    // The step leading to 3 was waiting to be redone and is dropped by this new one, so 3 can no
    // longer be reached.
    EXPECT_FALSE(manager->CanRedo());
    manager->Undo();
    EXPECT_EQ(value, 2);
    manager->Undo();
    manager->Undo();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(manager->CanUndo());
    // From 0 the three redos lead through 1 and 2 to 5, along the new branch.
    manager->Redo();
    manager->Redo();
    manager->Redo();
    EXPECT_EQ(value, 5);
}

struct LastIdCase {
    const char* label;
    const char* script;
    char lastCommand;  // the command whose id GetLastCommandId gives, 0 for none
    const char* inTopStep;  // the commands TopSetHasCommandId finds
    const char* notInTopStep;
};

class HistoryManagerLastId : public HistoryScript,
                             public ::testing::WithParamInterface<LastIdCase> {
};

// The last id and the lookup must agree: when something can be redone, both act as if there were
// no top step, although the undo list may still hold one.
TEST_P(HistoryManagerLastId, NamesTheTopStepOnlyWhileNothingCanBeRedone)
{
    const LastIdCase& c = GetParam();
    Run(c.script);
    // A name that the script never recorded makes at() throw, so a mistyped case fails instead of
    // comparing with 0.
    EXPECT_EQ(manager->GetLastCommandId(), c.lastCommand ? ids.at(c.lastCommand) : 0u);
    for (const char* name = c.inTopStep; *name; ++name)
        EXPECT_TRUE(manager->TopSetHasCommandId(ids.at(*name))) << *name;
    for (const char* name = c.notInTopStep; *name; ++name)
        EXPECT_FALSE(manager->TopSetHasCommandId(ids.at(*name))) << *name;
    // Since 0 also means that there is no last command, it must not match any step.
    EXPECT_FALSE(manager->TopSetHasCommandId(0));
}

// After "{AB} C u" the step with A and B is the next to be undone, yet neither is found because C
// can be redone. After "A []" the empty set is on top, so there is no id to give, and A below it
// is not searched.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryManagerLastId,
    ::testing::Values(LastIdCase{"EmptyHistory", "", 0, "", ""},
                      LastIdCase{"TopStepsNewestCommand", "{AB}", 'B', "AB", ""},
                      LastIdCase{"OnlyTheTopStep", "{AB} C", 'C', "C", "AB"},
                      LastIdCase{"NothingWhileRedoIsPossible", "{AB} C u", 0, "", "ABC"},
                      LastIdCase{"NewestAgainAfterUndoAndRedo", "{AB} u r", 'B', "AB", ""},
                      LastIdCase{"EmptyTopStep", "A []", 0, "", "A"}),
    [](const auto& info) { return std::string(info.param.label); });

// The manager's own AddCommand does not wait for the open scope. B is therefore committed first
// and A lands above it when the scope ends, so the first Undo swaps A although it was recorded
// earlier.
TEST_F(HistoryScript, AddCommandInsideAScopeIsAStepAtOnce)
{
    {
        CommandsSet scope(true);
        scope.AddCommand(Named('A'));
        manager->AddCommand(Named('B'));
        EXPECT_EQ(manager->GetLastCommandId(), ids.at('B'));
    }
    manager->Undo();
    EXPECT_EQ(Names(trace, "swap"), "A");
    manager->Undo();
    EXPECT_EQ(Names(trace, "swap"), "AB");
    EXPECT_FALSE(manager->CanUndo());
}

TEST_F(HistoryScript, NullCommandAndNullSetChangeNothing)
{
    // A waits on the redo list, where a null wrongly taken as a new step would drop it.
    Run("A u");
    manager->AddCommand(nullptr);
    manager->PushSet(nullptr);
    EXPECT_FALSE(manager->CanUndo());
    EXPECT_TRUE(manager->CanRedo());
}

// What a command's Swap offers to the history while a step is applied.
struct OfferCase {
    const char* label;
    // Run from inside the Swap of a recorded command, once by Undo and once by Redo.
    std::function<void(Trace&)> offer;
    int logLinesPerStep;
    const char* deletedPerStep;
};

// Sends the log to a temporary folder for the length of a test, so that the count covers only the
// lines this test causes.
class HistoryRefusedDuringUndoRedo : public HistoryScript,
                                     public ::testing::WithParamInterface<OfferCase> {
protected:
    void SetUp() override
    {
        HistoryScript::SetUp();
        ASSERT_TRUE(logFolder.isValid());
        savedPrefix = Tovo::Utils::GetLogPrefix();
        Tovo::Utils::SetLogPrefix((logFolder.path() + "/Log").toStdWString());
    }

    void TearDown() override
    {
        // The prefix is shared by the whole process, so it is put back for the tests that follow.
        Tovo::Utils::SetLogPrefix(savedPrefix);
        HistoryScript::TearDown();
    }

    int RefusalLogLines() const
    {
        // A log file that cannot be opened counts as 0 lines, which is also the result when
        // nothing has been logged yet.
        QFile file(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return file.readAll().count(" ERROR: Adding history during undo/redo\n");
    }

    QTemporaryDir logFolder;
    std::wstring savedPrefix;
};

TEST_P(HistoryRefusedDuringUndoRedo, LogsDestroysTheOfferingAndKeepsTheLists)
{
    const OfferCase& c = GetParam();
    RecordingCommand* step = Named('S');
    // The reference to the case stays valid because the parameter outlives the test body.
    step->onSwap = [this, &c] { c.offer(trace); };
    manager->AddCommand(step);

    manager->Undo();
    EXPECT_EQ(RefusalLogLines(), c.logLinesPerStep);
    EXPECT_EQ(Deleted(), c.deletedPerStep);
    // Only the offering is refused: S itself still moves to the redo list, and the refused command
    // neither becomes a step nor drops that list.
    EXPECT_FALSE(manager->CanUndo());
    EXPECT_TRUE(manager->CanRedo());

    manager->Redo();
    EXPECT_EQ(RefusalLogLines(), 2 * c.logLinesPerStep);
    // Redo swaps S again and so makes the offer a second time, which doubles both the log lines
    // and the deletions: x becomes xx.
    EXPECT_EQ(Deleted(), std::string(c.deletedPerStep) + c.deletedPerStep);
    EXPECT_EQ(Names(trace, "release"), std::string(c.deletedPerStep) + c.deletedPerStep);
    EXPECT_TRUE(manager->CanUndo());
    EXPECT_FALSE(manager->CanRedo());
    EXPECT_EQ(manager->GetLastCommandId(), ids.at('S'));

    // The refusal ends with the step: the next command is recorded as usual.
    Run("A");
    EXPECT_EQ(manager->GetLastCommandId(), ids.at('A'));
    EXPECT_EQ(RefusalLogLines(), 2 * c.logLinesPerStep);
}

// Returns a command that the receiver must take over; it writes to the test's trace, so its
// release and deletion can be counted.
RecordingCommand* Offered(Trace& trace)
{
    return new RecordingCommand("x", &trace);
}

// Null offers are logged too, unlike outside a step, where they pass without effect. The scope
// case is refused when the scope commits at the end of the lambda. The local set never reaches the
// manager, so nothing is logged, yet its destruction still releases and deletes the command.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRefusedDuringUndoRedo,
    ::testing::Values(
        OfferCase{"Command",
                  [](Trace& trace) { HistoryManager::GetInstance()->AddCommand(Offered(trace)); },
                  1, "x"},
        OfferCase{"Set",
                  [](Trace& trace) {
                      auto* set = new HistorySet;
                      set->AddCommand(Offered(trace));
                      HistoryManager::GetInstance()->PushSet(set);
                  },
                  1, "x"},
        OfferCase{"NullCommand", [](Trace&) { HistoryManager::GetInstance()->AddCommand(nullptr); },
                  1, ""},
        OfferCase{"NullSet", [](Trace&) { HistoryManager::GetInstance()->PushSet(nullptr); }, 1,
                  ""},
        OfferCase{"ScopeEndingInsideTheSwap",
                  [](Trace& trace) {
                      CommandsSet scope(true);
                      scope.AddCommand(Offered(trace));
                  },
                  1, "x"},
        OfferCase{"LocalSetDestroyedUnexecuted",
                  [](Trace& trace) {
                      HistorySet local;
                      local.AddCommand(Offered(trace));
                  },
                  0, "x"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace Tovo::History::Test
