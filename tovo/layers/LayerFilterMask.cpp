#include "tovo/layers/LayerFilterMask.h"

#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerMask.h"

namespace Tovo::Layers {

bool LayerFilterMask::ApplyToMask(const Layer&, LayerMask&) { return false; }

bool LayerFilterMask::Apply(const Layer&, Layer&) { return false; }

bool LayerFilterMask::ApplyWithMask(const Layer& source, const LayerMask& mask, Layer& destination)
{
    if (!Layer::HasSameSize(source, destination))
        return false;
    const std::size_t n = source.GetSampleCount();
    const std::uint16_t* src = GetData(source);
    std::uint16_t* dst = GetData(destination);
    const std::uint8_t* bits = mask.GetData();
    // A mask of another size would be read out of its bytes; it counts as all clear instead.
    const bool maskUsable = bits && static_cast<std::size_t>(mask.GetWidth()) * mask.GetHeight() == n;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = (maskUsable && (bits[i >> 3] >> (i & 7) & 1)) ? src[i] : m_nFillValue;
    SetLayerRange(destination, m_nFillValue, m_nRangeMax);
    return true;
}

} // namespace Tovo::Layers
