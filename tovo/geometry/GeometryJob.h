#pragma once
// Base of the long computations on one scene.

#include "tovo/utils/ThreadJob.h"

#include <string>

namespace Tovo::Utils { class Progress; }

namespace Tovo::Geometry {

class Geometry;

class GeometryJob : public Tovo::Utils::ThreadJob
{
public:
    /// A job on the scene (may be null): empty text, no progress, result true.
    explicit GeometryJob(Geometry* geometry) : m_pGeometry(geometry) {}

    /// Stores progress and text, runs the job through the progress (worker thread) or, without
    /// one, directly; returns when the job has ended. Read the outcome with GetResult.
    bool Run(Tovo::Utils::Progress* progress, const std::wstring& text);

    /// The result flag (true unless the job failed).
    bool GetResult() const { return m_bResult; }

    /// Sets the result flag; a job clears it when it fails.
    void SetResult(bool result) { m_bResult = result; }

protected:
    ~GeometryJob() = default;

    Geometry* m_pGeometry;
    Tovo::Utils::Progress* m_pProgress = nullptr;

private:
    bool m_bResult = true;
};

} // namespace Tovo::Geometry
