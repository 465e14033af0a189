#pragma once
// Runs jobs and receives their progress reports.

#include <string>

namespace Tovo::Utils {

class ThreadJob;

class Progress
{
public:
    Progress() = default;
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    virtual ~Progress() = default;

    /// Runs the remembered job with the text shown; the default runs it in the calling thread.
    /// An override must have run the job to its end (RunCurrentJob) before it returns.
    virtual bool Execute(const std::wstring& text);

    /// Sets value = start and maximum = end; overrides call this first.
    virtual void SetRange(int start, int end) = 0;

    /// Raises the value; values above the maximum (unsigned compare) are logged and ignored.
    /// Overrides call this first.
    virtual void SetValue(int value) = 0;

    /// SetValue(value + 1).
    virtual void Step();

    /// Remembers the job and runs it through Execute; false (nothing called) for a null job.
    bool RunJob(ThreadJob* job);

    /// Runs the remembered job's DoThreadJob; false when none is remembered.
    bool RunCurrentJob();

    /// Same as RunCurrentJob (the name some callers use).
    bool RunRememberedJob() { return RunCurrentJob(); }

    /// The current value.
    int GetValue() const { return m_Value; }

    /// The maximum set by the last SetRange.
    int GetMaximum() const { return m_Maximum; }

private:
    int m_Value = 0;
    ThreadJob* m_Job = nullptr;
    int m_Maximum = 0;
};

/// Sets a progress to its final value however the scope is left.
class ProgressScope
{
public:
    /// Stores the progress (may be null) and the final value.
    ProgressScope(Progress* progress, int finalValue) : m_Progress(progress), m_FinalValue(finalValue) {}
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    /// Calls SetValue(final value) on the progress, when there is one.
    ~ProgressScope();

private:
    Progress* m_Progress;
    int m_FinalValue;
};

} // namespace Tovo::Utils
