/*
 * Copies a borrowed sample buffer into a layer that already has the same sample count, so the
 * buffer must stay alive until Apply returns.
 */
#include "tovo/layers/LayerFilterDICOMBuffer.h"

#include "tovo/layers/Layer.h"

#include <cstring>

namespace Tovo::Layers {

void LayerFilterDICOMBuffer::SetBuffer(const std::uint16_t* buffer, int count)
{
    m_pBuffer = buffer;
    m_nCount = count;
}

bool LayerFilterDICOMBuffer::Apply(Layer& layer)
{
    // A negative count is refused before the cast, which would turn it into a huge size.
    if (!m_pBuffer || m_nCount < 0 || layer.GetSampleCount() != static_cast<std::size_t>(m_nCount))
        return false;
    if (m_nCount > 0)
        std::memcpy(GetData(layer), m_pBuffer, static_cast<std::size_t>(m_nCount) * sizeof(std::uint16_t));
    layer.UpdateMinMaxIf(-1);
    return true;
}

} // namespace Tovo::Layers
