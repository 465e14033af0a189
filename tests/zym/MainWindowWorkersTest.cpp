// Long work on the window's worker threads: every progress step reaches the dialog from the
// worker while the GUI thread keeps turning, the dialog cannot be got rid of, and the window's
// own progress calls on the GUI thread never wait for themselves.
#include "MainWindow.h"
#include "tests/zym/FunctionJob.h"
#include "MainWindowThreadLoadStudy.h"
#include "MainWindowThreadProgressJob.h"
#include "tests/support/LogCapture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/ProgressDialog.h"
#include "tovo/utils/ThreadJob.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Tovo::Components::ProgressDialog;
using Tovo::Test::FunctionJob;
using MainWindowWorkers = Tovo::Test::ShellFixture;

// The job's lambda runs on the worker and writes its findings into these locals. They are checked
// only after RunJob has returned, so the worker and the GUI thread do not touch them at the same
// moment.
TEST_F(MainWindowWorkers, EveryStepOfAJobReachesTheDialogFromTheWorkerWhileTheWindowTurns)
{
    MainWindow window;
    ProgressDialog* dialog = window.ConnectProgress();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // A zero interval fires once per turn of the event loop, so ticks can only grow if the GUI
    // thread processes events inside RunJob.
    ticker.start(0);

    bool onWorker = false;
    std::pair<int, int> rangeShown;
    int valueAfterRange = -1;
    QString label;
    bool visible = false;
    std::vector<int> shown;
    FunctionJob job(L"Counting teeth", [&] {
        onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
        window.SetRange(0, 100);
        // Read straight after SetRange returns: with a queued instead of a blocking delivery, the
        // old range could still stand here.
        rangeShown = {dialog->minimum(), dialog->maximum()};
        valueAfterRange = dialog->value();
        label = dialog->labelText();
        visible = dialog->isVisible();
        for (int i = 1; i <= 100; ++i) {
            window.SetValue(i);
            shown.push_back(dialog->value());
            // A hundred steps of at least 1 ms stretch the run to about 100 ms, which leaves the
            // timer ample time for the more than 10 ticks expected below.
            QThread::msleep(1);
        }
    });
    ASSERT_TRUE(window.RunJob(&job));

    EXPECT_TRUE(onWorker);
    EXPECT_EQ(rangeShown, std::make_pair(0, 100));
    EXPECT_EQ(valueAfterRange, 0) << "the range is followed by its minimum";
    EXPECT_EQ(label, QStringLiteral("Counting teeth"));
    EXPECT_TRUE(visible);
    std::vector<int> expected;
    for (int i = 1; i <= 100; ++i)
        expected.push_back(i);
    EXPECT_EQ(shown, expected) << "each step is on the dialog before the worker goes on";
    EXPECT_GT(ticks, 10) << "the GUI thread kept processing events during the run";
    EXPECT_FALSE(dialog->isVisible()) << "the dialog is reset after the run";
    // Resetting the dialog does not touch the window's own value, which stays at the last step.
    EXPECT_EQ(window.GetValue(), 100);
}

TEST_F(MainWindowWorkers, AValueAboveTheMaximumIsLoggedAndTheDialogKeepsItsValue)
{
    Tovo::Test::LogCapture log;
    MainWindow window;
    ProgressDialog* dialog = window.ConnectProgress();
    int shownAfterRefused = -1;
    FunctionJob job(L"Refused", [&] {
        window.SetRange(0, 10);
        window.SetValue(5);
        // 11 lies above the maximum of 10, so both the dialog and the window stay at the 5 set
        // before, and one log line names both numbers.
        window.SetValue(11);
        shownAfterRefused = dialog->value();
    });
    ASSERT_TRUE(window.RunJob(&job));
    EXPECT_EQ(shownAfterRefused, 5);
    EXPECT_EQ(window.GetValue(), 5);
    EXPECT_EQ(log.Count("Progress::SetValue out of range 11 from 10"), 1);
}

TEST_F(MainWindowWorkers, ASecondRunReusesTheDialogWithItsOwnLabelAndReplacesTheFirstWorker)
{
    MainWindow window;
    QString firstLabel, secondLabel;
    // The label is read inside the job, while its run is still on; ConnectProgress is not called
    // in this test, so the dialog must be there without it.
    FunctionJob first(L"First", [&] { firstLabel = window.GetProgressDialog()->labelText(); });
    FunctionJob second(L"Second", [&] { secondLabel = window.GetProgressDialog()->labelText(); });
    ASSERT_TRUE(window.RunJob(&first));
    ProgressDialog* dialog = window.GetProgressDialog();
    const QList<MainWindowThreadProgressJob*> afterFirst = window.findChildren<MainWindowThreadProgressJob*>();
    ASSERT_EQ(afterFirst.size(), 1);
    // A QPointer turns null when its object is destroyed, so the deletion can be checked later
    // without following a dangling pointer.
    QPointer<QThread> firstWorker(afterFirst.first());
    EXPECT_TRUE(firstWorker->isFinished()) << "a worker outlives its run";

    ASSERT_TRUE(window.RunJob(&second));
    EXPECT_EQ(firstLabel, QStringLiteral("First"));
    EXPECT_EQ(secondLabel, QStringLiteral("Second"));
    EXPECT_EQ(window.GetProgressDialog(), dialog);
    EXPECT_TRUE(firstWorker.isNull()) << "the first worker is deleted when the second is made";
    EXPECT_EQ(window.findChildren<MainWindowThreadProgressJob*>().size(), 1);
    EXPECT_EQ(window.findChildren<ProgressDialog*>().size(), 1);
}

TEST_F(MainWindowWorkers, AJobStartedFromAWorkerRunsThereWithoutASecondWorker)
{
    MainWindow window;
    QThread* outerThread = nullptr;
    QThread* innerThread = nullptr;
    FunctionJob inner(L"Inner", [&] { innerThread = QThread::currentThread(); });
    FunctionJob outer(L"Outer", [&] {
        outerThread = QThread::currentThread();
        // If the inner job never ran, innerThread would stay null and differ from outerThread, so
        // the comparison below covers that case too.
        window.RunJob(&inner);
    });
    ASSERT_TRUE(window.RunJob(&outer));
    EXPECT_NE(outerThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(innerThread, outerThread);
}

TEST_F(MainWindowWorkers, ProgressOnTheGuiThreadIsShownWithoutWaitingForItself)
{
    MainWindow window;
    ProgressDialog* dialog = window.ConnectProgress();
    // The dialog's blocking connections exist now; from the GUI thread they would hang.
    window.SetRange(0, 10);
    window.SetValue(4);
    EXPECT_EQ(dialog->maximum(), 10);
    EXPECT_EQ(dialog->value(), 4);

    FunctionJob job(L"Job", [&] { window.SetRange(0, 50); });
    ASSERT_TRUE(window.RunJob(&job));
    // The dialog is set directly, past the window, to a known 3. The 7 emitted next lies within 0
    // to 50, so a connection still in place could not go unnoticed.
    dialog->setRange(0, 50);
    dialog->setValue(3);
    emit window.SetProgressDialogValue(7);
    EXPECT_EQ(dialog->value(), 3) << "after a run the signals no longer feed the dialog";
}

TEST_F(MainWindowWorkers, TheProgressDialogCannotBeCancelledClosedOrKeyedAway)
{
    MainWindow window;
    ProgressDialog* dialog = window.ConnectProgress();
    dialog->setCancelButton(new QPushButton(QStringLiteral("Cancel")));
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // QDialog::open on its own makes a dialog window-modal, so application-modal has to come from
    // the dialog's own code.
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog->findChildren<QPushButton*>().isEmpty()) << "no cancel button once shown";

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    // close() returns false when the close event is ignored; reset() below is what does hide the
    // dialog.
    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->wasCanceled());
    dialog->reset();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MainWindowWorkers, ALoadWorkerWithoutAStudyFinishesAtOnce)
{
    MainWindow window;
    window.ConnectProgress();
    MainWindowThreadLoadStudy worker(&window, nullptr, nullptr);
    worker.start();
    // wait() processes no events, so a worker making a blocking call to the GUI thread would run
    // into the 10 second limit. The thread must also have ended before the worker goes out of
    // scope, because destroying a running QThread aborts the program.
    ASSERT_TRUE(worker.wait(10000));
    EXPECT_EQ(window.GetStudy(), nullptr);
}

} // namespace
