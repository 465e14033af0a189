/*
 * Runs a HistorySet on commands that write each call into a shared trace, then compares the trace,
 * the ids or the edited values with what undo and redo must give. A set keeps its newest command
 * first and turns the list round with each Execute, so one Execute undoes and the next redoes.
 * Unless the set is silent, the begin, swap and end phases each cover the whole list before the
 * next one starts. The set owns its commands, so their release and deletion reach the trace when
 * it goes out of scope.
 */
#include "HistoryTestSupport.h"

#include "tovo/history/HistorySet.h"

#include <memory>

namespace Tovo::History::Test {
namespace {

using Tovo::History::Test::operator<<;

using HistorySetTest = HistoryFixture;

TEST(HistoryCommandIds, EachNewCommandTakesTheNextNonZeroId)
{
    Trace trace;
    RecordingCommand first("A", &trace);
    RecordingCommand second("B", &trace);
    RecordingCommand third("C", &trace);
    // Ids are compared with each other rather than with fixed numbers, because tests that ran
    // earlier in the process may have used up some. Zero is kept free because a set without
    // commands answers 0 as its first id.
    EXPECT_NE(first.GetId(), 0u);
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    EXPECT_EQ(third.GetId(), second.GetId() + 1);
}

struct ExecuteCase {
    const char* label;
    bool silent;
    int executions;
    const char* expected;
};

class HistorySetExecute : public HistoryFixture,
                          public ::testing::WithParamInterface<ExecuteCase> {
};

// Commands recorded A, B, C: the first run (the undo) goes newest first, every phase over the
// whole list before the next phase; the second run (the redo) goes oldest first.
TEST_P(HistorySetExecute, RunsPhasesInListOrderAndAlternatesDirection)
{
    const ExecuteCase& c = GetParam();
    HistorySet set;
    set.SetSilent(c.silent);
    for (const char* name : {"A", "B", "C"})
        set.AddCommand(Command(name));
    for (int i = 0; i < c.executions; ++i)
        set.Execute();
    EXPECT_EQ(Joined(trace), c.expected);
    trace.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistorySetExecute,
    ::testing::Values(
        ExecuteCase{"Once", false, 1,
                    "begin C,begin B,begin A,swap C,swap B,swap A,end C,end B,end A"},
        ExecuteCase{"Twice", false, 2,
                    "begin C,begin B,begin A,swap C,swap B,swap A,end C,end B,end A,"
                    "begin A,begin B,begin C,swap A,swap B,swap C,end A,end B,end C"},
        ExecuteCase{"ThreeTimes", false, 3,
                    "begin C,begin B,begin A,swap C,swap B,swap A,end C,end B,end A,"
                    "begin A,begin B,begin C,swap A,swap B,swap C,end A,end B,end C,"
                    "begin C,begin B,begin A,swap C,swap B,swap A,end C,end B,end A"},
        ExecuteCase{"SilentSkipsBeginAndEnd", true, 2,
                    "swap C,swap B,swap A,swap A,swap B,swap C"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HistorySetTest, DestructionReleasesThenDeletesEachCommandInListOrder)
{
    {
        HistorySet set;
        for (const char* name : {"A", "B", "C"})
            set.AddCommand(Command(name));
        set.Execute();
        // Adding A, B, C gives the list C, B, A, and one Execute turned it into A, B, C, which is
        // the order destruction must follow. Clearing drops the entries of the Execute itself.
        trace.clear();
    }
    EXPECT_EQ(Joined(trace), "release A,delete A,release B,delete B,release C,delete C");
}

TEST_F(HistorySetTest, FirstCommandIdFollowsTheListOrder)
{
    HistorySet set;
    EXPECT_EQ(set.GetFirstCommandId(), 0u);
    // A null command is ignored, so the count stays 0 and there is still no first id.
    set.AddCommand(nullptr);
    EXPECT_EQ(set.GetCommandCount(), 0);
    EXPECT_EQ(set.GetFirstCommandId(), 0u);

    RecordingCommand* a = Command("A");
    RecordingCommand* c = Command("C");
    set.AddCommand(a);
    set.AddCommand(Command("B"));
    set.AddCommand(c);
    set.AddCommand(nullptr);
    EXPECT_EQ(set.GetCommandCount(), 3);
    EXPECT_EQ(set.GetFirstCommandId(), c->GetId());
    EXPECT_TRUE(set.HasCommandId(a->GetId()));
    EXPECT_FALSE(set.HasCommandId(0));
    set.Execute();
    EXPECT_EQ(set.GetFirstCommandId(), a->GetId());
    set.Execute();
    EXPECT_EQ(set.GetFirstCommandId(), c->GetId());
}

TEST_F(HistorySetTest, ExecuteRestoresAndReappliesTheRecordedValues)
{
    // A setter records the old value, then assigns; two setters touch the same value.
    int value = 0;
    HistorySet set;
    // A holds 0 and B holds 1 when value reaches 2. Undo swaps B first, giving 1, then A, giving
    // 0; redo swaps A first, giving 1, then B, giving 2. Undoing A first would end at 1.
    set.AddCommand(Command("A", &value, value));
    value = 1;
    set.AddCommand(Command("B", &value, value));
    value = 2;
    set.Execute();
    EXPECT_EQ(value, 0);
    set.Execute();
    EXPECT_EQ(value, 2);
    set.Execute();
    EXPECT_EQ(value, 0);
}

struct CounterCase {
    const char* label;
    bool silent;
    const char* countersSeenInSwaps;
};

class HistorySetUpdateCounter : public HistoryFixture,
                                public ::testing::WithParamInterface<CounterCase> {
};

// Two commands edit the same object: both swaps run while the object's counter is raised by
// both, so it stays silent until the step is complete; a silent set raises nothing.
TEST_P(HistorySetUpdateCounter, IsRaisedForEverySwapOfTheStep)
{
    HistoryUpdateCounter object;
    HistorySet set;
    set.SetSilent(GetParam().silent);
    for (const char* name : {"A", "B"}) {
        RecordingCommand* command = Command(name);
        command->counter = &object;
        set.AddCommand(command);
    }
    set.Execute();
    // Each Swap traces the counter as it finds it, and Names joins the two numbers. Both commands
    // raise it before the first swap, hence 22; a begin, swap, end run per command would give 11.
    EXPECT_EQ(Names(trace, "counter"), GetParam().countersSeenInSwaps);
    EXPECT_EQ(object.GetHistoryUpdateCounter(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistorySetUpdateCounter,
                         ::testing::Values(CounterCase{"Applied", false, "22"},
                                           CounterCase{"Silent", true, "00"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace Tovo::History::Test
