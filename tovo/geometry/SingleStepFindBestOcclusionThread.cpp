/*
 * Runs the scene's scoring of one record on a worker thread; SetStep has to come before start().
 */
#include "tovo/geometry/SingleStepFindBestOcclusionThread.h"

#include "tovo/geometry/Geometry.h"

namespace Tovo::Geometry {

void SingleStepFindBestOcclusionThread::SetStep(const Geometry* scene, FindBestOcclusionStepData* record)
{
    // Plain unsynchronised writes: calling this while run() is active would race with its reads.
    m_Scene = scene;
    m_Record = record;
}

void SingleStepFindBestOcclusionThread::run()
{
    if (m_Scene && m_Record)
        m_Scene->SingleStepFindBestOcclusion(*m_Record);
}

} // namespace Tovo::Geometry
