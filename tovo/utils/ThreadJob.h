#pragma once
// Base of every long computation: the work and the text a progress display shows for it.

#include <string>

namespace Tovo::Utils {

class ThreadJob
{
public:
    ThreadJob() = default;
    ThreadJob(const ThreadJob&) = default;
    ThreadJob& operator=(const ThreadJob&) = default;

    /// Runs the work (in the caller's thread or on a progress worker thread).
    virtual void DoThreadJob() = 0;

    /// The text shown while the job runs.
    const std::wstring& GetJobText() const { return m_JobText; }

    /// Sets the text shown while the job runs.
    void SetJobText(const std::wstring& text) { m_JobText = text; }

protected:
    // Jobs are never deleted through a ThreadJob pointer.
    ~ThreadJob() = default;

private:
    std::wstring m_JobText;
};

/// The shared "no" for boolean queries a class does not support.
inline bool AlwaysFalse(const void* /*object*/) { return false; }

} // namespace Tovo::Utils
