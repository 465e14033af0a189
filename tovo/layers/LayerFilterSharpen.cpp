/*
 * Sharpens one layer into another of the same size by weighing each interior sample against its
 * eight neighbours. The type set beforehand picks the weights, and border samples, which lack a
 * full neighbourhood, are copied unchanged. Source and destination must be different layers,
 * because each row still reads the unsharpened row above it.
 */
#include "tovo/layers/LayerFilterSharpen.h"

#include "tovo/layers/Layer.h"

#include <cstring>

namespace Tovo::Layers {

bool LayerFilterSharpen::SetType(std::int8_t type)
{
    m_nType = type;
    return true;
}

bool LayerFilterSharpen::ApplyToMask(const Layer&, LayerMask&) { return false; }

bool LayerFilterSharpen::Apply(const Layer& source, Layer& destination)
{
    if (!Layer::HasSameSize(source, destination))
        return false;
    // Type 1 turns a centre of 100 among neighbours of 80 into 2 x 100 - 0.125 x 640 = 120, while
    // a flat area keeps its value.
    double c = 2.0, n = -0.125;
    switch (m_nType) {
    case 2: c = 14.0 / 6.0; n = -1.0 / 6.0; break;
    case 3: c = 3.0; n = -0.25; break;
    case 4: c = 5.0; n = -0.5; break;
    case 5: c = 9.0; n = -1.0; break;
    default: break;
    }
    const std::size_t w = source.GetWidth();
    const std::size_t h = source.GetHeight();
    const std::uint16_t* src = GetData(source);
    std::uint16_t* dst = GetData(destination);
    if (!src || w == 0 || h == 0)
        return true;
    if (w >= 3 && h >= 3) {
        for (std::size_t y = 1; y + 1 < h; ++y) {
            const std::uint16_t* up = src + (y - 1) * w;
            const std::uint16_t* mid = src + y * w;
            const std::uint16_t* down = src + (y + 1) * w;
            std::uint16_t* out = dst + y * w;
            for (std::size_t x = 1; x + 1 < w; ++x) {
                const double ring = double(up[x - 1]) + up[x] + up[x + 1] + mid[x - 1] + mid[x + 1] +
                                    down[x - 1] + down[x] + down[x + 1];
                double s = c * mid[x] + n * ring;
                // Clamping must precede the cast, since converting a double outside the 16-bit
                // range is undefined.
                s = s < 0.0 ? 0.0 : (s > 65535.0 ? 65535.0 : s);
                out[x] = static_cast<std::uint16_t>(s);
            }
        }
    }
    // When either side is below 3 there is no interior, and these border copies cover the whole
    // layer.
    for (std::size_t y = 0; y < h; ++y) {
        dst[y * w] = src[y * w];
        dst[y * w + w - 1] = src[y * w + w - 1];
    }
    std::memcpy(dst, src, w * sizeof(std::uint16_t));
    std::memcpy(dst + (h - 1) * w, src + (h - 1) * w, w * sizeof(std::uint16_t));
    return true;
}

} // namespace Tovo::Layers
