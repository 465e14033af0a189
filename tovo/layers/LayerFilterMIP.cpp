#include "tovo/layers/LayerFilterMIP.h"

#include "tovo/layers/LayerContainer.h"

#include <new>
#include <vector>

namespace Tovo::Layers {

void LayerFilterMIP::SetSource(const LayerContainer* container, int orientation)
{
    m_pContainer = container;
    m_nOrientation = orientation;
    if (container)
        container->GetVoxelSizes(orientation, m_fSpacingX, m_fSpacingY, m_fSpacingZ);
}

bool LayerFilterMIP::Project(Layer& layer, const Reduce& reduce) const
{
    std::uint32_t w = 0, h = 0, bits = 16, count = 0;
    if (!m_pContainer || !m_pContainer->GetCrossLayerSize(m_nOrientation, w, h, bits, count, false, 0))
        return false;
    if (!layer.Allocate(w, h, bits))
        return false;
    std::uint16_t* out = layer.GetData();
    if (w == 0 || h == 0 || count == 0)
        return true;
    const std::uint32_t layers = m_pContainer->GetLayerCount();
    const std::size_t layerWidth = m_pContainer->GetLayer(0)->GetWidth();
    const std::size_t layerHeight = m_pContainer->GetLayer(0)->GetHeight();
    if (m_nOrientation == 1 || m_nOrientation == 2) {
        // Each output row is one layer: a pixel's line runs down a column of it (front view) or
        // along a row of it (side view).
        for (std::uint32_t i = 0; i < layers; ++i) {
            const std::uint16_t* data = m_pContainer->GetLayer(i)->GetData();
            std::uint16_t* row = out + std::size_t(i) * w;
            for (std::uint32_t j = 0; j < w; ++j)
                row[j] = m_nOrientation == 1 ? reduce(data + j, count, layerWidth)
                                             : reduce(data + j * layerWidth, count, 1);
        }
        return true;
    }
    // Top view: a pixel's line crosses every layer; each row of pixels gathers its lines first.
    std::vector<std::uint16_t> lines;
    try {
        lines.resize(layerWidth * layers);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t y = 0; y < layerHeight; ++y) {
        for (std::uint32_t k = 0; k < layers; ++k) {
            const std::uint16_t* source = m_pContainer->GetLayer(k)->GetData() + y * layerWidth;
            for (std::size_t x = 0; x < layerWidth; ++x)
                lines[x * layers + k] = source[x];
        }
        for (std::size_t x = 0; x < layerWidth; ++x)
            out[y * layerWidth + x] = reduce(lines.data() + x * layers, count, 1);
    }
    return true;
}

} // namespace Tovo::Layers
