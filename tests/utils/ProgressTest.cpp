/*
 * Checks how jobs run under a progress object and how the progress value behaves. Without a
 * progress, or with the base Execute, the job runs in the calling thread; WorkerProgress moves it
 * to another thread while the caller goes on handling events. The job and progress classes here
 * record threads, values and hook calls, which the tests read after the run has returned. The hook
 * test needs a QCoreApplication to exist, because its thread is taken as the GUI thread.
 */
#include "tovo/geometry/GeometryJob.h"
#include "tovo/utils/Progress.h"
#include "tovo/utils/ThreadJob.h"
#include "tovo/utils/WorkerProgress.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using Tovo::Utils::Progress;
using Tovo::Utils::ProgressScope;
using Tovo::Utils::WorkerProgress;

// A progress that runs jobs in the caller (base Execute) and counts what it was asked.
class CountingProgress : public Progress
{
public:
    bool Execute(const std::wstring& text) override
    {
        ++executions;
        lastText = text;
        // The base call is what runs the job; without it the execution would be counted but
        // nothing would run.
        return Progress::Execute(text);
    }
    void SetRange(int start, int end) override { Progress::SetRange(start, end); }
    void SetValue(int value) override
    {
        Progress::SetValue(value);
        ++setValueCalls;
    }
    int executions = 0;
    int setValueCalls = 0;
    std::wstring lastText;
};

// A job that reports ten steps and records where and how it ran.
class SteppingJob : public Tovo::Geometry::GeometryJob
{
public:
    explicit SteppingJob(bool fail = false) : GeometryJob(nullptr), m_Fail(fail) {}
    void DoThreadJob() override
    {
        ++runs;
        thread = QThread::currentThread();
        // Leaving the method ends the scope, which sets the value to 100; the ten steps alone
        // bring it only to 10.
        ProgressScope scope(m_pProgress, 100);
        if (m_pProgress)
            m_pProgress->SetRange(0, 100);
        for (int i = 0; i < 10; ++i)
        {
            QThread::usleep(200);
            if (m_pProgress)
            {
                m_pProgress->Step();
                seen.push_back(m_pProgress->GetValue());
            }
        }
        if (m_Fail)
            SetResult(false);
    }
    // These members have no lock: the thread running the job writes them and the test reads them
    // after Run returns, so Run must not return before the job has ended.
    int runs = 0;
    QThread* thread = nullptr;
    std::vector<int> seen;

private:
    bool m_Fail;
};

TEST(GeometryJobRun, WithoutProgressRunsOnceInTheCaller)
{
    SteppingJob job;
    // A job that never calls SetResult counts as successful, both before and after its run.
    EXPECT_TRUE(job.GetResult());
    job.Run(nullptr, L"");
    EXPECT_EQ(job.runs, 1);
    EXPECT_EQ(job.thread, QThread::currentThread());
    EXPECT_TRUE(job.GetResult());
}

TEST(GeometryJobRun, WithWorkerProgressRunsOnAnotherThreadAndEndsAtFinalValue)
{
    WorkerProgress progress;
    SteppingJob job(true);
    // Run returns true although this job sets its result to false: the return value tells that the
    // job was run, and its failure is read through GetResult.
    EXPECT_TRUE(job.Run(&progress, L"Cutting objects"));
    EXPECT_EQ(job.runs, 1);
    EXPECT_NE(job.thread, nullptr);
    EXPECT_NE(job.thread, QThread::currentThread());
    EXPECT_EQ(job.seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(progress.GetReportedValue(), 100) << "the scope sets the final value on exit";
    EXPECT_EQ(progress.GetText(), L"Cutting objects");
    EXPECT_EQ(job.GetJobText(), L"Cutting objects");
    EXPECT_FALSE(job.GetResult());
}

TEST(GeometryJobRun, WithBaseProgressRunsThroughExecuteInTheCaller)
{
    CountingProgress progress;
    SteppingJob job;
    EXPECT_TRUE(job.Run(&progress, L"Text"));
    EXPECT_EQ(progress.executions, 1);
    EXPECT_EQ(progress.lastText, L"Text");
    EXPECT_EQ(job.thread, QThread::currentThread());
    EXPECT_EQ(progress.GetValue(), 100);
}

// Records the hand-over hooks with the thread each one ran on.
class HookProgress : public WorkerProgress
{
public:
    std::vector<std::string> calls;

protected:
    void BeforeWorker() override { Record("before"); }
    void WorkerStarting() override { Record("starting"); }
    void WorkerFinishing() override { Record("finishing"); }
    void AfterWorker() override { Record("after"); }

private:
    void Record(const char* name)
    {
        const bool gui = QThread::currentThread() == QCoreApplication::instance()->thread();
        // The hooks come from two threads but strictly one after another, so the plain vector
        // needs no lock.
        calls.push_back(std::string(name) + (gui ? "@gui" : "@worker"));
    }
};

// Finishes only once the calling thread has handled an event posted to it.
class WaitsForEventJob : public Tovo::Utils::ThreadJob
{
public:
    void DoThreadJob() override
    {
        QElapsedTimer timer;
        timer.start();
        // The five-second limit turns a caller that handles no events into a failed check instead
        // of an endless wait.
        while (!eventHandled && timer.elapsed() < 5000)
            QThread::msleep(1);
        // Tells the two ways out of the loop apart: true if the event came, false if the time ran
        // out.
        sawEvent = eventHandled.load();
    }
    std::atomic<bool> eventHandled{false};
    bool sawEvent = false;
};

TEST(WorkerProgressRun, CallerKeepsHandlingEventsAndHooksRunOnTheRightThreads)
{
    HookProgress progress;
    WaitsForEventJob job;
    // The timer can fire only when this thread processes events, which it does not do before
    // RunJob, so the flag shows that RunJob itself keeps events moving.
    QTimer::singleShot(0, [&job] { job.eventHandled = true; });
    EXPECT_TRUE(progress.RunJob(&job));
    EXPECT_TRUE(job.sawEvent) << "the caller's events were not handled while the job ran";
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"before@gui", "starting@worker", "finishing@worker", "after@gui"}));
}

TEST(ProgressRunJob, NullJobReturnsFalseAndCallsNothing)
{
    CountingProgress progress;
    EXPECT_FALSE(progress.RunJob(nullptr));
    EXPECT_EQ(progress.executions, 0);
    // The refused null job leaves nothing behind for a later run.
    EXPECT_FALSE(progress.RunCurrentJob());
}

TEST(ProgressRunJob, RemembersTheJobForRunCurrentJob)
{
    CountingProgress progress;
    SteppingJob job;
    progress.RunJob(&job);
    // Runs the same object a second time, not a copy, as its counter reaches 2; the job must
    // therefore outlive its use by the progress.
    EXPECT_TRUE(progress.RunRememberedJob());
    EXPECT_EQ(job.runs, 2);
}

TEST(ProgressValue, NeverDecreasesAndIgnoresOutOfRange)
{
    Tovo::Test::LogCapture log;
    CountingProgress progress;
    progress.SetRange(0, 10);
    progress.Step();
    EXPECT_EQ(progress.GetValue(), 1);

    struct Case
    {
        int value;
        int expected;
    };
    // Starting from 1: 7 is taken, 5 is lower and ignored, 10 is the maximum and still allowed, 11
    // and -1 are ignored with a log line, and 3 is in range but lower, so it is ignored without
    // one.
    const Case cases[] = {{7, 7}, {5, 7}, {10, 10}, {11, 10}, {-1, 10}, {3, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        progress.SetValue(c.value);
        EXPECT_EQ(progress.GetValue(), c.expected);
    }
    EXPECT_EQ(log.Lines(), (QStringList{"Progress::SetValue out of range 11 from 10",
                                                 "Progress::SetValue out of range -1 from 10"}));

    // The value drops from 10 to 3 here: the rule against decreasing holds within one range, and
    // SetRange starts afresh.
    progress.SetRange(3, 20);
    EXPECT_EQ(progress.GetValue(), 3) << "a new range starts at its start";
    EXPECT_EQ(progress.GetMaximum(), 20);
}

TEST(ProgressScopeExit, SetsFinalValueOnlyWithAProgress)
{
    CountingProgress progress;
    progress.SetRange(0, 50);
    {
        ProgressScope scope(&progress, 50);
        progress.SetValue(20);
    }
    EXPECT_EQ(progress.GetValue(), 50);
    // One call is the explicit 20, the other comes from the scope's end.
    EXPECT_EQ(progress.setValueCalls, 2);
    {
        ProgressScope scope(nullptr, 50);
    }
}

} // namespace
