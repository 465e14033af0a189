/*
 * Keeps the largest sample on each output pixel's line, while Project supplies the lines and
 * stores the results.
 */
#include "tovo/layers/LayerFilterMIPMax.h"

#include "tovo/layers/Layer.h"

#include <algorithm>

namespace Tovo::Layers {

bool LayerFilterMIPMax::Apply(Layer& layer)
{
    return Project(layer, [](const std::uint16_t* samples, std::uint32_t count, std::size_t stride) {
        // Zero is the smallest unsigned sample, so starting there cannot hide a real one.
        std::uint16_t maximum = 0;
        for (std::uint32_t k = 0; k < count; ++k)
            maximum = std::max(maximum, samples[k * stride]);
        return maximum;
    });
}

} // namespace Tovo::Layers
