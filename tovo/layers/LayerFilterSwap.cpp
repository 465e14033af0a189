/*
 * Flips a layer in place, either within its rows or by exchanging whole rows, then rescans its
 * range.
 */
#include "tovo/layers/LayerFilterSwap.h"

#include "tovo/layers/Layer.h"

#include <algorithm>

namespace Tovo::Layers {

bool LayerFilterSwap::Apply(Layer& layer)
{
    std::uint16_t* data = GetData(layer);
    const std::size_t w = layer.GetWidth();
    const std::size_t h = layer.GetHeight();
    if (data && w > 0 && h > 0) {
        if (m_bMode) {
            for (std::size_t y = 0; y < h; ++y)
                std::reverse(data + y * w, data + (y + 1) * w);
        } else {
            // Stopping at h / 2 keeps pairs from being swapped back: with h = 5, rows 0 and 4,
            // then 1 and 3, trade places and row 2 stays.
            for (std::size_t y = 0; y < h / 2; ++y)
                std::swap_ranges(data + y * w, data + (y + 1) * w, data + (h - 1 - y) * w);
        }
    }
    layer.UpdateMinMax();
    return true;
}

} // namespace Tovo::Layers
