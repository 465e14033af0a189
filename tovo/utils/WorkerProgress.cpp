/*
 * Runs a job on a fresh thread while the calling thread waits, and mirrors the base class's value
 * into an atomic after each change.
 */
#include "tovo/utils/WorkerProgress.h"

#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace Tovo::Utils {

bool WorkerProgress::Execute(const std::wstring& text)
{
    m_Text = text;
    std::atomic<bool> ran{false};
    std::unique_ptr<QThread> worker(QThread::create([this, &ran] {
        ran = true;
        WorkerStarting();
        RunCurrentJob();
        WorkerFinishing();
    }));
    BeforeWorker();
    worker->start();

    // The caller's thread stays responsive: it handles its events between short waits.
    QCoreApplication* application = QCoreApplication::instance();
    const bool pumpEvents = application && application->thread() == QThread::currentThread();
    // wait() also returns true for a thread that never started, so a failed start leaves the loop
    // with ran still false.
    while (!worker->wait(1))
    {
        if (pumpEvents)
            QCoreApplication::processEvents();
    }
    AfterWorker();
    if (!ran)
    {
        WriteLog("WorkerProgress::Execute thread start error");
        return false;
    }
    return true;
}

void WorkerProgress::SetRange(int start, int end)
{
    Progress::SetRange(start, end);
    // Read back from the base, so readers see the value it holds after the range change.
    m_Reported = GetValue();
}

void WorkerProgress::SetValue(int value)
{
    Progress::SetValue(value);
    m_Reported = GetValue();
}

} // namespace Tovo::Utils
