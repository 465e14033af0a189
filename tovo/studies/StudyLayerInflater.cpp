#include "tovo/studies/StudyLayerInflater.h"

#include "tovo/layers/Layer.h"
#include "tovo/utils/Compression.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Platform.h"

#include <utility>

namespace Tovo::Studies {

StudyLayerInflater::~StudyLayerInflater()
{
    Finish();
}

bool StudyLayerInflater::Add(Layers::Layer& layer, std::vector<std::uint8_t> compressed)
{
    // As many layers inflate at once as the saving side compresses at a time.
    while (!m_Failed && m_Pending.size() >= Utils::Platform::WorkerThreads())
        TakeOldest();
    if (m_Failed)
        return false;
    // Deferred when no thread can be started: the layer is then inflated when its result is taken.
    m_Pending.push_back(
        std::async(std::launch::async | std::launch::deferred, &StudyLayerInflater::Inflate, &layer, std::move(compressed)));
    return true;
}

bool StudyLayerInflater::Finish()
{
    while (!m_Pending.empty())
        TakeOldest();
    const bool ok = !m_Failed;
    m_Failed = false;
    return ok;
}

StudyLayerInflater::Result StudyLayerInflater::Inflate(Layers::Layer* layer, std::vector<std::uint8_t> compressed)
{
    Result result;
    result.expected = layer->GetSampleCount() * 2;
    result.size = result.expected;
    result.inflated = Utils::Uncompress(layer->GetData(), &result.size, compressed.data(), compressed.size());
    if (result.inflated && result.size == result.expected)
        layer->UpdateMinMax();
    return result;
}

bool StudyLayerInflater::TakeOldest()
{
    const Result result = m_Pending.front().get();
    m_Pending.pop_front();
    // After a failure the later layers are only waited for: the load fails with the first.
    if (m_Failed)
        return false;
    if (!result.inflated) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP Uncompress error");
        m_Failed = true;
    } else if (result.size != result.expected) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP Uncompress error. Expected size = %d but get %d",
                        static_cast<int>(result.expected), static_cast<int>(result.size));
        m_Failed = true;
    }
    return !m_Failed;
}

} // namespace Tovo::Studies
