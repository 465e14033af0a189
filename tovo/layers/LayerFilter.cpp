/*
 * Passes filter access straight to Layer: GetData yields the pointer the layer itself returns, and
 * SetLayerRange hands on its limits without checking their order.
 */
#include "tovo/layers/LayerFilter.h"

#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerBinaryFilter.h"

namespace Tovo::Layers {

std::uint16_t* LayerFilter::GetData(Layer& layer) { return layer.GetData(); }

const std::uint16_t* LayerFilter::GetData(const Layer& layer) { return layer.GetData(); }

void LayerBinaryFilter::SetLayerRange(Layer& layer, std::uint16_t minValue, std::uint16_t maxValue)
{
    layer.SetMinMax(minValue, maxValue);
}

} // namespace Tovo::Layers
