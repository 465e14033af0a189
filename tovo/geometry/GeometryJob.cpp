#include "tovo/geometry/GeometryJob.h"

#include "tovo/utils/Progress.h"

namespace Tovo::Geometry {

bool GeometryJob::Run(Tovo::Utils::Progress* progress, const std::wstring& text)
{
    m_pProgress = progress;
    SetJobText(text);
    if (progress)
        return progress->RunJob(this);
    DoThreadJob();
    return true;
}

} // namespace Tovo::Geometry
