// The shared GL context during a worker run, on a real X display: current on the worker and
// on no other thread while the job runs, the GL views not repainting meanwhile, and back on the
// GUI thread afterwards.
#include "MainWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/GLWidget.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/ThreadJob.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using Tovo::OpenGL::GLExtensions;

/// Records where the shared context is while it runs.
class ContextProbeJob : public Tovo::Utils::ThreadJob
{
public:
    explicit ContextProbeJob(const QList<Tovo::Components::GLWidget*>& views) : views(views) { SetJobText(L"Probe"); }
    void DoThreadJob() override
    {
        QOpenGLContext* shared = GLExtensions::Instance().GetGLContext();
        currentHere = shared && QOpenGLContext::currentContext() == shared;
        ownedHere = shared && shared->thread() == QThread::currentThread();
        onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
        for (const Tovo::Components::GLWidget* view : views)
            anyViewRepaints = anyViewRepaints || view->updatesEnabled();
    }
    QList<Tovo::Components::GLWidget*> views;
    bool currentHere = false;
    bool ownedHere = false;
    bool onWorker = false;
    bool anyViewRepaints = false;
};

using MainWindowGLHandOver = Tovo::Test::ShellFixture;

TEST_F(MainWindowGLHandOver, TheSharedContextIsTheWorkersDuringARunAndTheWindowsAfterIt)
{
    MainWindow window;
    window.resize(1000, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(Tovo::Test::WaitUntil([] { return GLExtensions::Instance().GetGLContext() != nullptr; }))
        << "a shown 3D view registers the shared context";
    QOpenGLContext* shared = GLExtensions::Instance().GetGLContext();

    ContextProbeJob job(window.findChildren<Tovo::Components::GLWidget*>());
    ASSERT_FALSE(job.views.isEmpty());
    ASSERT_TRUE(window.RunJob(&job));

    EXPECT_TRUE(job.onWorker);
    EXPECT_TRUE(job.ownedHere);
    EXPECT_TRUE(job.currentHere);
    EXPECT_FALSE(job.anyViewRepaints) << "no view paints while the worker holds the context";
    EXPECT_EQ(shared->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(QOpenGLContext::currentContext(), shared);
    for (const Tovo::Components::GLWidget* view : job.views)
        EXPECT_TRUE(view->updatesEnabled());

    // A second run finds the context where the first left it.
    ContextProbeJob again(job.views);
    ASSERT_TRUE(window.RunJob(&again));
    EXPECT_TRUE(again.currentHere);
    EXPECT_EQ(shared->thread(), QCoreApplication::instance()->thread());
}

} // namespace
