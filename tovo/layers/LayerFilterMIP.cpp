#include "tovo/layers/LayerFilterMIP.h"

#include "tovo/layers/LayerContainer.h"

namespace Tovo::Layers {

void LayerFilterMIP::SetSource(const LayerContainer* container, int orientation)
{
    m_pContainer = container;
    m_nOrientation = orientation;
    if (container)
        container->GetVoxelSizes(orientation, m_fSpacingX, m_fSpacingY, m_fSpacingZ);
}

bool LayerFilterMIP::Project(Layer& layer, std::uint32_t& count,
                             const std::function<void(const Layer& crossLayer)>& combine) const
{
    std::uint32_t w = 0, h = 0, bits = 16;
    count = 0;
    if (!m_pContainer ||
        !m_pContainer->GetCrossLayerSize(m_nOrientation, w, h, bits, count, false, 0))
        return false;
    if (!layer.Allocate(w, h, bits))
        return false;
    Layer scratch;
    if (!scratch.Allocate(w, h, bits))
        return false;
    for (std::uint32_t k = 0; k < count; ++k) {
        if (m_pContainer->GetNormalizedCrossLayer(m_nOrientation, k, scratch))
            combine(scratch);
    }
    return true;
}

} // namespace Tovo::Layers
