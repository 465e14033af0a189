#pragma once
// A worker of the best-occlusion search: scores the pose of one record on its own thread.

#include <QThread>

namespace Tovo::Geometry {

class Geometry;
struct FindBestOcclusionStepData;

class SingleStepFindBestOcclusionThread : public QThread
{
public:
    SingleStepFindBestOcclusionThread() = default;

    /// The scene that scores and the record to score at the next start (neither owned).
    void SetStep(const Geometry* scene, FindBestOcclusionStepData* record);

protected:
    void run() override;

private:
    const Geometry* m_Scene = nullptr;
    FindBestOcclusionStepData* m_Record = nullptr;
};

} // namespace Tovo::Geometry
