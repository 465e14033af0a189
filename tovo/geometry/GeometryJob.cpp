#include "tovo/geometry/GeometryJob.h"

#include "tovo/utils/Progress.h"

namespace Tovo::Geometry {

bool GeometryJob::Run(Tovo::Utils::Progress* progress, const std::wstring& text)
{
    m_pProgress = progress;
    SetJobText(text);
    if (progress) {
        // A job the progress could not run (no worker thread) has not done its work.
        if (!progress->RunJob(this)) {
            SetResult(false);
            return false;
        }
        return true;
    }
    DoThreadJob();
    return true;
}

} // namespace Tovo::Geometry
