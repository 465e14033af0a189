#include "tovo/layers/LayerFilterMIPAverage.h"

#include "tovo/layers/Layer.h"

#include <vector>

namespace Tovo::Layers {

bool LayerFilterMIPAverage::Apply(Layer& layer)
{
    std::vector<std::uint32_t> sums;
    std::uint32_t count = 0;
    const bool ok = Project(layer, count, [&](const Layer& scratch) {
        const std::uint16_t* src = GetData(scratch);
        const std::size_t n = scratch.GetSampleCount();
        if (sums.size() != n)
            sums.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i)
            sums[i] += src[i];
    });
    if (!ok)
        return false;
    std::uint16_t* out = GetData(layer);
    // A cross layer that could not be read still counts in the divisor.
    if (count > 0 && !sums.empty()) {
        for (std::size_t i = 0; i < sums.size(); ++i)
            out[i] = static_cast<std::uint16_t>(sums[i] / count);
    }
    return true;
}

} // namespace Tovo::Layers
