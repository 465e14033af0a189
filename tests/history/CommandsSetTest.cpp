/*
 * Checks what scopes do with the commands and notifications given to them, by comparing one shared
 * trace that both the commands and the listener write to. While a scope is open its notifications
 * wait, and when the outermost one ends its commands become one undo step before the waiting kinds
 * are sent. Later tests cover ending a scope by discarding or rolling back, merging a run of wheel
 * steps through a remembered id, and scopes that keep a load out of the history. The inner blocks
 * matter, since a scope does its work when it is destroyed.
 */
#include "HistoryTestSupport.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/CommandsSetWithLastID.h"
#include "tovo/history/DumbCommandsSet.h"
#include "tovo/history/HistorySet.h"

#include <sstream>

namespace Tovo::History::Test {
namespace {

using Tovo::History::Test::operator<<;

using CommandsSetScope = HistoryFixture;

// The set operation of each notification kind and the listener operation it must reach.
struct NotificationCase {
    const char* label;
    void (HistorySet::*notify)();
    const char* listenerOperation;
};

// Each notification kind runs through both tests below, once on a plain set and once on a scope,
// so a new kind needs just one more line in the case list.
class HistoryNotificationKinds : public HistoryFixture,
                          public ::testing::WithParamInterface<NotificationCase> {
};

TEST_P(HistoryNotificationKinds, PlainSetNotifiesAtOnce)
{
    HistorySet set;
    (set.*GetParam().notify)();
    EXPECT_EQ(Joined(trace), GetParam().listenerOperation);

    trace.clear();
    // Without a listener the same call must return quietly and leave nothing in the trace.
    notifier->listener = nullptr;
    (set.*GetParam().notify)();
    EXPECT_TRUE(trace.empty());
}

// Three requests of the same kind must collapse into one call, and that call may come only after
// the scope has been destroyed.
TEST_P(HistoryNotificationKinds, ScopeNotifiesOnceWhenItEnds)
{
    {
        CommandsSet scope(true);
        for (int i = 0; i < 3; ++i)
            (scope.*GetParam().notify)();
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_EQ(Joined(trace), GetParam().listenerOperation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryNotificationKinds,
    ::testing::Values(
        NotificationCase{"Study", &HistorySet::NotifyStudyChanged, "StudyChanged"},
        NotificationCase{"Volume", &HistorySet::NotifyVolumeChanged, "VolumeImagesChanged"},
        NotificationCase{"Slices", &HistorySet::NotifySlicesChanged, "SliceImagesChanged"},
        NotificationCase{"Scene", &HistorySet::NotifySceneChanged, "View3DChanged"},
        NotificationCase{"AllViews", &HistorySet::NotifyAllViewsChanged, "SceneChanged"},
        NotificationCase{"VolumeAndScene", &HistorySet::NotifyVolumeAndSceneChanged,
                         "ViewsChanged"},
        NotificationCase{"ViewLayoutHook", &HistorySet::NotifyViewLayoutHook, "ViewHook"}),
    [](const auto& info) { return std::string(info.param.label); });

// The kinds are requested as views, study, views, slices, study, yet each is sent once and the
// study comes first, so the order is that of the kinds and not of the requests. The observer adds
// its word right behind StudyChanged, which proves that the commit comes before the first
// notification.
TEST_F(CommandsSetScope, NestedScopesMakeOneStepAndNotifyOnceInKindOrderAfterTheCommit)
{
    // Each notification also notes whether the step was already on the undo list.
    observer.onStudyChanged = [this] {
        trace.push_back(manager->CanUndo() ? "committed" : "open");
    };
    {
        CommandsSet outer(true);
        outer.AddCommand(Command("A"));
        outer.NotifyVolumeAndSceneChanged();
        {
            CommandsSet inner(true);
            inner.AddCommand(Command("B"));
            inner.AddCommand(Command("C"));
            inner.NotifyStudyChanged();
            inner.NotifyVolumeAndSceneChanged();
        }
        EXPECT_TRUE(trace.empty());
        // The inner scope has ended here, but its commands and notifications still wait for the
        // outer one.
        EXPECT_FALSE(manager->CanUndo());
        outer.AddCommand(Command("D"));
        outer.NotifySlicesChanged();
        outer.NotifyStudyChanged();
    }
    EXPECT_EQ(Joined(trace), "StudyChanged,committed,SliceImagesChanged,ViewsChanged");

    trace.clear();
    manager->Undo();
    // B and C came from the inner scope and sit between A and D in the same step, so one Undo
    // swaps all four, newest first. That writes 12 entries: begin, swap and end for each of 4
    // commands.
    EXPECT_EQ(Names(trace, "swap"), "DCBA");
    EXPECT_FALSE(manager->CanUndo());
    // Undo and Redo send none of the queued notifications.
    EXPECT_EQ(trace.size(), 12u);
}

TEST_F(CommandsSetScope, ScopeThatRecordedNothingStillSendsItsNotifications)
{
    {
        CommandsSet scope(true);
        scope.NotifyViewLayoutHook();
        scope.NotifySceneChanged();
    }
    // The hook was requested first but is sent last, again following the order of the kinds.
    EXPECT_EQ(Joined(trace), "View3DChanged,ViewHook");
    EXPECT_FALSE(manager->CanUndo());
}

TEST_F(CommandsSetScope, NonRecordingScopeDropsEachCommandAtOnceAndStillNotifies)
{
    {
        CommandsSet scope(false);
        scope.AddCommand(Command("A"));
        // Released too: a command holding a removed object is its only owner.
        EXPECT_EQ(Joined(trace), "release A,delete A");
        // A null command is accepted here and leaves no entry in the trace, as the comparison
        // below shows.
        scope.AddCommand(nullptr);
        scope.NotifyStudyChanged();
    }
    EXPECT_EQ(Joined(trace), "release A,delete A,StudyChanged");
    EXPECT_FALSE(manager->CanUndo());
}

// The member function is called on the inner scope while both scopes are open, and traceAfterEnd
// is everything traced up to that moment.
struct EndCase {
    const char* label;
    void (CommandsSet::*end)();
    const char* traceAfterEnd;
};

class CommandsSetEnd : public HistoryFixture, public ::testing::WithParamInterface<EndCase> {
};

// The inner scope discards or rolls back: both act on what the outer scope recorded as well, and
// what is recorded afterwards forms the step.
TEST_P(CommandsSetEnd, ActsOnEverythingTheOpenScopesRecorded)
{
    {
        CommandsSet outer(true);
        outer.AddCommand(Command("A"));
        {
            CommandsSet inner(true);
            inner.AddCommand(Command("B"));
            (inner.*GetParam().end)();
            EXPECT_EQ(Joined(trace), GetParam().traceAfterEnd);
        }
        // The outer scope stays usable after its earlier commands are gone, so C alone forms the
        // step that Undo takes back.
        outer.AddCommand(Command("C"));
        outer.NotifyStudyChanged();
    }
    trace.clear();
    manager->Undo();
    EXPECT_EQ(Names(trace, "swap"), "C");
    EXPECT_FALSE(manager->CanUndo());
}

// Discard drops the commands newest first and swaps nothing. Rollback applies them newest first,
// with every begin before the first swap and every end after the last, and then drops them in
// recording order.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandsSetEnd,
    ::testing::Values(EndCase{"Discard", &CommandsSet::Discard,
                              "release B,delete B,release A,delete A"},
                      EndCase{"Rollback", &CommandsSet::Rollback,
                              "begin B,begin A,swap B,swap A,end B,end A,"
                              "release A,delete A,release B,delete B"}),
    [](const auto& info) { return std::string(info.param.label); });

// A holds 0 and B holds 1, each taken before the change it covers. Swapping B first gives 1 and
// then A gives 0; the opposite order would end at 1.
TEST_F(CommandsSetScope, RollbackRestoresTheValueFromBeforeTheOperation)
{
    int value = 0;
    {
        CommandsSet scope(true);
        scope.AddCommand(Command("A", &value, value));
        value = 1;
        scope.AddCommand(Command("B", &value, value));
        value = 2;
        scope.Rollback();
    }
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(manager->CanUndo());
}

// Sending with no listener must drop the waiting kinds instead of keeping them. The second send,
// with the listener back, would otherwise deliver them late.
TEST_F(CommandsSetScope, SendPendingWithoutListenerEmptiesTheQueue)
{
    notifier->QueueNotification(ChangeNotifier::StudyChangedKind);
    notifier->QueueNotification(ChangeNotifier::ViewLayoutHookKind);
    notifier->listener = nullptr;
    notifier->SendPending();
    notifier->listener = &observer;
    notifier->SendPending();
    EXPECT_TRUE(trace.empty());
}

TEST_F(CommandsSetScope, ListenerThatRecordsWhileNotifiedGetsEveryKindOnce)
{
    // The main window's refresh may itself run an edit in a scope of its own.
    observer.onStudyChanged = [this] {
        // Cleared first because the scope below requests the same kind again, which would call
        // this handler without end.
        observer.onStudyChanged = nullptr;
        CommandsSet scope(true);
        scope.AddCommand(Command("A"));
        scope.NotifyViewLayoutHook();
        scope.NotifyStudyChanged();
    };
    {
        CommandsSet scope(true);
        scope.NotifyStudyChanged();
        scope.NotifyVolumeAndSceneChanged();
    }
    // The first StudyChanged belongs to the outer scope. The nested scope then sends its own
    // StudyChanged and ViewHook as it ends, and the outer ViewsChanged follows once, neither lost
    // nor repeated.
    EXPECT_EQ(Joined(trace), "StudyChanged,StudyChanged,ViewHook,ViewsChanged");
    EXPECT_TRUE(manager->CanUndo());
}

// A wheel editor: each step is a scope with the editor's last id that records the old value and
// then changes it. Script tokens:
//   w    a wheel step (value + 1)
//   n    a wheel scope that records nothing
//   {w}  a wheel step inside an ordinary scope
//   e    an unrelated edit recorded with AddCommand
//   u r  Undo, Redo
class HistoryWheelEditor : public HistoryFixture {
protected:
    // Tokens are split at white space, so {w} must be written without blanks. An unknown token is
    // skipped silently.
    void Run(const std::string& script)
    {
        std::istringstream tokens(script);
        std::string token;
        while (tokens >> token) {
            if (token == "w") {
                WheelStep(true);
            } else if (token == "n") {
                WheelStep(false);
            } else if (token == "{w}") {
                // Lives until the end of this branch, so the wheel scope ends inside it and the
                // outer one commits.
                CommandsSet outer(true);
                WheelStep(true);
            } else if (token == "e") {
                manager->AddCommand(Command("e", &other, other));
                ++other;
            } else if (token == "u") {
                manager->Undo();
            } else if (token == "r") {
                manager->Redo();
            }
        }
    }

    // Each call is a complete scope with its own end, which is when the step is either committed
    // or merged. With changes false the scope ends without a command, and neither value nor
    // stepIds moves.
    void WheelStep(bool changes)
    {
        CommandsSetWithLastID scope(true, &lastId);
        if (!changes)
            return;
        RecordingCommand* command = Command("w", &value, value);
        // The id is noted before the command is handed over, because a merged command is deleted
        // when the scope ends.
        stepIds.push_back(command->GetId());
        scope.AddCommand(command);
        ++value;
    }

    // Counts by undoing until nothing is left, so it empties the undo list and changes the values;
    // read any other state first.
    int UndoSteps()
    {
        int steps = 0;
        for (; manager->CanUndo(); ++steps)
            manager->Undo();
        return steps;
    }

    int value = 0;
    int other = 0;
    // The editor's memory between scopes: each wheel scope gets its address, and 0 stands for no
    // step yet.
    std::uint32_t lastId = 0;
    // One id for each wheel step that recorded, merged ones included, so an index counts steps in
    // the script and not undo steps.
    std::vector<std::uint32_t> stepIds;
};

// The value and lastId are those right after the script, while undoSteps counts the whole undo
// list at that point.
struct WheelCase {
    const char* label;
    const char* script;
    int value;
    int valueAfterOneUndo;
    int undoSteps;
    int lastIdIsStep;  // index into the wheel steps' ids, -1 for 0
};

class HistoryWheelMerge : public HistoryWheelEditor,
                          public ::testing::WithParamInterface<WheelCase> {
};

TEST_P(HistoryWheelMerge, RunOfStepsIsOneUndoStep)
{
    const WheelCase& c = GetParam();
    Run(c.script);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(lastId, c.lastIdIsStep < 0 ? 0u : stepIds.at(c.lastIdIsStep));
    manager->Undo();
    EXPECT_EQ(value, c.valueAfterOneUndo);
    // One step was already undone above, hence the 1 added to the count.
    EXPECT_EQ(UndoSteps() + 1, c.undoSteps);
}

// In "w w u w" the first two steps merge under id 0 and are undone together, so the third commits
// under id 2. In "w e n w" the empty scope leaves lastId at step 0, so the last step finds e on
// top and commits. In "{w} w" the nested step does not set lastId, so the next one has nothing to
// join and there are two undo steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryWheelMerge,
    ::testing::Values(WheelCase{"FirstStepCommits", "w", 1, 0, 1, 0},
                      WheelCase{"FollowingStepsMerge", "w w w", 3, 0, 1, 0},
                      WheelCase{"StepAfterUndoCommits", "w w u w", 1, 0, 1, 2},
                      WheelCase{"StepAfterRedoMerges", "w u r w", 2, 0, 1, 0},
                      WheelCase{"StepAfterUnrelatedEditCommits", "w e w", 2, 1, 3, 1},
                      WheelCase{"EmptyScopeKeepsTheLastId", "w e n w", 2, 1, 3, 1},
                      WheelCase{"NestedInOrdinaryScopeIsOrdinary", "{w} w", 2, 1, 2, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// The first command already holds the value from before the whole run, so the two later ones are
// released and deleted without a swap, which would have put an old value back.
TEST_F(HistoryWheelEditor, MergedStepsAreDroppedWithoutBeingApplied)
{
    Run("w w w");
    EXPECT_EQ(Names(trace, "swap"), "");
    EXPECT_EQ(Names(trace, "release"), "ww");
    EXPECT_EQ(Names(trace, "delete"), "ww");
}

// X is recorded beforehand to show that the load drops only what was recorded inside it. The
// setter's scope is nested, so its end commits and sends nothing, and B goes together with A when
// the load ends.
TEST_F(CommandsSetScope, DumbScopeAroundALoadLeavesHistoryAndQueueEmpty)
{
    manager->AddCommand(Command("X"));
    {
        DumbCommandsSet load;
        load.AddCommand(Command("A"));
        load.NotifyStudyChanged();
        {
            CommandsSet setter(true);
            setter.AddCommand(Command("B"));
            setter.NotifyVolumeChanged();
        }
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_EQ(Joined(trace), "release B,delete B,release A,delete A");

    // A forced send shows that the queue was emptied too, and not merely left for a later scope to
    // deliver.
    notifier->SendPending();
    manager->Undo();
    EXPECT_EQ(Joined(trace), "release B,delete B,release A,delete A,begin X,swap X,end X");
    EXPECT_FALSE(manager->CanUndo());
}

// Nested, this scope behaves like any inner one: A joins the outer step, and StudyChanged is sent
// when the outer scope ends.
TEST_F(CommandsSetScope, DumbScopeInsideAnOrdinaryScopeDiscardsNothing)
{
    {
        CommandsSet outer(true);
        {
            DumbCommandsSet inner;
            inner.AddCommand(Command("A"));
            inner.NotifyStudyChanged();
        }
        outer.AddCommand(Command("B"));
    }
    EXPECT_EQ(Joined(trace), "StudyChanged");
    manager->Undo();
    EXPECT_EQ(Names(trace, "swap"), "BA");
}

} // namespace
} // namespace Tovo::History::Test
