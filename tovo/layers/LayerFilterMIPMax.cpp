#include "tovo/layers/LayerFilterMIPMax.h"

#include "tovo/layers/Layer.h"

namespace Tovo::Layers {

bool LayerFilterMIPMax::Apply(Layer& layer)
{
    std::uint32_t count = 0;
    return Project(layer, count, [&](const Layer& scratch) {
        const std::uint16_t* src = GetData(scratch);
        std::uint16_t* out = GetData(layer);
        const std::size_t n = scratch.GetSampleCount();
        for (std::size_t i = 0; i < n; ++i)
            if (src[i] > out[i])
                out[i] = src[i];
    });
}

} // namespace Tovo::Layers
