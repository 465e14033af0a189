/*
 * Overwrites a layer's samples with one value, then rescans so that the layer's stored range
 * follows the new contents.
 */
#include "tovo/layers/LayerFilterFill.h"

#include "tovo/layers/Layer.h"

#include <algorithm>

namespace Tovo::Layers {

bool LayerFilterFill::Apply(Layer& layer)
{
    std::uint16_t* data = GetData(layer);
    if (data)
        std::fill(data, data + layer.GetSampleCount(), m_nValue);
    layer.UpdateMinMax();
    return true;
}

} // namespace Tovo::Layers
