// A worker thread that the system cannot start (out of threads): the window's job run answers
// false instead of a success, says why in the log and in a box, a scene job's result says that
// it did not run, and the next run starts its worker as usual. This executable holds nothing
// else: every thread it makes goes through the pthread_create below.
#include "MainWindow.h"
#include "tests/zym/FunctionJob.h"
#include "tests/support/LogCapture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/ProgressDialog.h"
#include "tovo/geometry/GeometryJob.h"
#include "tovo/utils/ThreadJob.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>

#include <dlfcn.h>
#include <pthread.h>

namespace {

/// True makes the next thread creation fail as on a system out of threads.
std::atomic<bool> refuseNextThread{false};

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (refuseNextThread.exchange(false))
        return EAGAIN;
    return next(thread, attributes, start, argument);
}

namespace {

using Tovo::Test::FunctionJob;

/// A scene job that notes that it ran.
class NotingJob : public Tovo::Geometry::GeometryJob
{
public:
    NotingJob() : GeometryJob(nullptr) {}
    void DoThreadJob() override { ran = true; }
    bool ran = false;
};

using MainWindowThreadStart = Tovo::Test::ShellFixture;

TEST_F(MainWindowThreadStart, AJobWhoseWorkerCannotStartIsReportedAsNotRun)
{
    MainWindow window;
    Tovo::Test::BoxAnswerer boxes;
    Tovo::Test::LogCapture log;
    bool ran = false;
    FunctionJob job(L"Counting teeth", [&ran] { ran = true; });
    refuseNextThread = true;
    EXPECT_FALSE(window.RunJob(&job));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Text().contains("MainWindow::RunWorker the worker thread could not be started (Counting teeth)"))
        << log.Text().toStdString();
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Memory error")});
    ASSERT_NE(window.GetProgressDialog(), nullptr);
    EXPECT_FALSE(window.GetProgressDialog()->isVisible());

    NotingJob scene;
    refuseNextThread = true;
    EXPECT_FALSE(scene.Run(&window, L"Smoothing"));
    EXPECT_FALSE(scene.ran);
    EXPECT_FALSE(scene.GetResult()) << "a job that never ran is no success";

    // With threads to be had, the next runs start their workers.
    NotingJob next;
    EXPECT_TRUE(next.Run(&window, L"Smoothing"));
    EXPECT_TRUE(next.ran);
    EXPECT_TRUE(next.GetResult());
    EXPECT_TRUE(window.RunJob(&job));
    EXPECT_TRUE(ran);
}

} // namespace
