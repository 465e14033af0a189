#pragma once
// The brackets tab's XML export job.

#include "tovo/geometry/GeometryJob.h"

#include <string>

namespace Tovo::Geometry {

/// Carries the target file of the brackets tab's XML export to the worker. The export has no
/// content yet: running the job only shows and closes the progress, and no file is written.
class GeometryJobSaveBracketsXml : public GeometryJob
{
public:
    /// Job on the scene (may be null) with no file name.
    explicit GeometryJobSaveBracketsXml(Geometry* geometry);

    /// Stores the target file name.
    void SetFileName(const std::wstring& fileName) { m_FileName = fileName; }
    /// The stored target file name.
    const std::wstring& GetFileName() const { return m_FileName; }
    /// The work step: nothing to do; the result stays true.
    void DoThreadJob() override;

private:
    std::wstring m_FileName;
};

} // namespace Tovo::Geometry
