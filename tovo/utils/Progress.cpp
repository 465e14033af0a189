/*
 * RunJob remembers a job and passes its text to the virtual Execute, which by default returns
 * through RunCurrentJob to DoThreadJob in the calling thread.
 */
#include "tovo/utils/Progress.h"

#include "tovo/utils/Log.h"
#include "tovo/utils/ThreadJob.h"

namespace Tovo::Utils {

bool Progress::Execute(const std::wstring& /*text*/) { return RunCurrentJob(); }

void Progress::SetRange(int start, int end)
{
    m_Value = start;
    m_Maximum = end;
}

void Progress::SetValue(int value)
{
    // Unsigned compare: a negative value counts as beyond the maximum.
    if (static_cast<unsigned>(value) > static_cast<unsigned>(m_Maximum))
    {
        WriteLog("Progress::SetValue out of range %d from %d", value, m_Maximum);
        return;
    }
    // A lower value is dropped, so between two SetRange calls the progress never moves backwards.
    if (value > m_Value)
        m_Value = value;
}

void Progress::Step() { SetValue(m_Value + 1); }

bool Progress::RunJob(ThreadJob* job)
{
    // The pointer is not owned and stays set after the run; a null job clears it.
    m_Job = job;
    if (!job)
        return false;
    return Execute(job->GetJobText());
}

bool Progress::RunCurrentJob()
{
    if (!m_Job)
        return false;
    m_Job->DoThreadJob();
    return true;
}

ProgressScope::~ProgressScope()
{
    if (m_Progress)
        m_Progress->SetValue(m_FinalValue);
}

} // namespace Tovo::Utils
