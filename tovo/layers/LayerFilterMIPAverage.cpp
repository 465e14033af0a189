/*
 * Averages the line of samples that Project gathers for each output pixel.
 */
#include "tovo/layers/LayerFilterMIPAverage.h"

#include "tovo/layers/Layer.h"

namespace Tovo::Layers {

bool LayerFilterMIPAverage::Apply(Layer& layer)
{
    return Project(layer, [](const std::uint16_t* samples, std::uint32_t count, std::size_t stride) {
        std::uint32_t sum = 0;
        for (std::uint32_t k = 0; k < count; ++k)
            sum += samples[k * stride];
        // Integer division drops the fraction, so 1 and 2 give 1; Project returns early when count
        // is 0.
        return static_cast<std::uint16_t>(sum / count);
    });
}

} // namespace Tovo::Layers
