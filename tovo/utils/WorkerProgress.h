#pragma once
// A Progress that runs each job on a worker thread while the calling thread keeps processing
// its events; the value and range are readable from any thread.

#include "tovo/utils/Progress.h"

#include <atomic>

namespace Tovo::Utils {

class WorkerProgress : public Progress
{
public:
    WorkerProgress() = default;

    /// Runs the remembered job on a new worker thread and returns when it has ended;
    /// false when the thread could not be started (the job did not run).
    bool Execute(const std::wstring& text) override;

    /// Base range; records it for readers on other threads.
    void SetRange(int start, int end) override;

    /// Base value rule; records the value for readers on other threads.
    void SetValue(int value) override;

    /// The value last accepted (safe to read while the worker reports).
    int GetReportedValue() const { return m_Reported.load(); }

    /// The text of the job that runs or ran last.
    const std::wstring& GetText() const { return m_Text; }

protected:
    /// Calling thread, before the worker starts (a display releases its OpenGL context here).
    virtual void BeforeWorker() {}
    /// Worker thread, before the job runs (the worker makes the handed-over context current).
    virtual void WorkerStarting() {}
    /// Worker thread, after the job ran (the worker releases the context again).
    virtual void WorkerFinishing() {}
    /// Calling thread, after the worker ended (the display takes its context back).
    virtual void AfterWorker() {}

private:
    std::atomic<int> m_Reported{0};
    std::wstring m_Text;
};

} // namespace Tovo::Utils
