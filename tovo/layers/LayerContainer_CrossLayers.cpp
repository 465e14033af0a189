/*
 * Cuts planes out of the layer stack in three orientations: 0 gives a stored layer, 1 the plane of
 * one row and 2 the plane of one column, where 1 and 2 put layer i on output row i.
 * GetCrossLayerSize refuses a volume that is not normalized and supplies the dimensions on which
 * the two extraction methods rely. GetNormalizedCrossLayer copies samples unchanged into a layer
 * of matching size, while CreateCrossLayer allocates its output and interpolates to the requested
 * size. The size and bit depth come from the first layer, so the other layers must match it.
 */
#include "tovo/layers/LayerContainer.h"

#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovo::Layers {

void LayerContainer::RoundUpToPowerOfTwo(std::uint32_t& size)
{
    // The result lies between 8 and 4096: 0 becomes 8, 300 becomes 512, and 5000 comes down to
    // 4096.
    std::uint32_t p = 8;
    while (p < size && p < 4096)
        p <<= 1;
    size = p;
}

// A volume of 512 x 400 x 300 gives 512 x 300 with 400 planes in orientation 1, and 400 x 300 with
// 512 planes in orientation 2. Without layers the count is 0 and the result can still be true, so
// callers have to test the sizes as well. The count is never rounded.
bool LayerContainer::GetCrossLayerSize(int orientation, std::uint32_t& width, std::uint32_t& height,
                                       std::uint32_t& bits, std::uint32_t& count, bool toPowerOfTwo,
                                       std::uint32_t maxSize) const
{
    if (!IsNormalized())
        return false;
    width = height = count = 0;
    bits = 16;
    if (!m_lstLayers.empty()) {
        const Layer& first = *m_lstLayers.front();
        const std::uint32_t w = first.GetWidth(), h = first.GetHeight(), n = GetLayerCount();
        bits = first.GetBitsStored();
        switch (orientation) {
        case 1:
            width = w, height = n, count = h;
            break;
        case 2:
            width = h, height = n, count = w;
            break;
        default:
            width = w, height = h, count = n;
            break;
        }
    }
    if (toPowerOfTwo || maxSize != 0) {
        RoundUpToPowerOfTwo(width);
        RoundUpToPowerOfTwo(height);
        if (maxSize != 0) {
            // The limit is rounded up too, so a maxSize of 600 allows 1024. A non-zero maxSize
            // also switches on the rounding of width and height by itself.
            RoundUpToPowerOfTwo(maxSize);
            width = std::min(width, maxSize);
            height = std::min(height, maxSize);
        }
    }
    return true;
}

bool LayerContainer::GetNormalizedCrossLayer(int orientation, std::uint32_t position, Layer& out) const
{
    std::uint32_t w = 0, h = 0, bits = 16, count = 0;
    if (!GetCrossLayerSize(orientation, w, h, bits, count, false, 0) || w == 0 || h == 0 || count == 0)
        return false;
    // The caller must have allocated out at exactly the plane's size and bit depth, as nothing is
    // scaled or allocated here.
    if (out.GetWidth() != w || out.GetHeight() != h || out.GetBitsStored() != bits || position >= count) {
        Tovo::Utils::WriteLog("LayerContainer::GetNormalizedCrossLayer Index out of range");
        return false;
    }
    std::uint16_t* dst = out.GetData();
    if (orientation == 1) {
        for (std::uint32_t i = 0; i < h; ++i)
            std::memcpy(dst + std::size_t(i) * w, m_lstLayers[i]->GetData() + std::size_t(position) * w,
                        w * sizeof(std::uint16_t));
    } else if (orientation == 2) {
        // A column is not contiguous in memory, so its samples are picked one layer width apart.
        const std::size_t layerWidth = m_lstLayers.front()->GetWidth();
        for (std::uint32_t i = 0; i < h; ++i) {
            const std::uint16_t* src = m_lstLayers[i]->GetData() + position;
            std::uint16_t* row = dst + std::size_t(i) * w;
            for (std::uint32_t j = 0; j < w; ++j)
                row[j] = src[j * layerWidth];
        }
    } else {
        std::memcpy(dst, m_lstLayers[position]->GetData(), std::size_t(w) * h * sizeof(std::uint16_t));
    }
    out.SetOwner(const_cast<LayerContainer*>(this));
    return true;
}

bool LayerContainer::CreateCrossLayer(int orientation, std::uint32_t position, Layer& out,
                                      bool toPowerOfTwo, std::uint32_t maxSize, double fraction) const
{
    std::uint32_t w0 = 0, h0 = 0, bits = 16, count = 0;
    if (!GetCrossLayerSize(orientation, w0, h0, bits, count, false, 0))
        return false;
    if (w0 == 0 || h0 == 0 || count == 0)
        return false;
    if (position >= count) {
        Tovo::Utils::WriteLog("LayerContainer::CreateCrossLayer Index out of range");
        return false;
    }
    // The same rounding as in GetCrossLayerSize, repeated on copies because w0 and h0 are still
    // needed for the scale and the edge limits.
    std::uint32_t w = w0, h = h0;
    if (toPowerOfTwo || maxSize != 0) {
        RoundUpToPowerOfTwo(w);
        RoundUpToPowerOfTwo(h);
        if (maxSize != 0) {
            RoundUpToPowerOfTwo(maxSize);
            w = std::min(w, maxSize);
            h = std::min(h, maxSize);
        }
    }
    if (!out.Allocate(w, h, bits)) {
        Tovo::Utils::WriteLog("LayerContainer::CreateCrossLayer memory error");
        return false;
    }
    // Source samples per output sample. With 300 rows stretched to 512 the step is about 0.586,
    // and output row 511 falls at about 299.41, still inside the source; its lower neighbour, 300,
    // is limited to 299.
    const double sx = double(w0) / w;
    const double sy = double(h0) / h;
    const std::size_t W = m_lstLayers.front()->GetWidth();
    std::uint16_t* dst = out.GetData();
    // Other values count as 0, matching the default case of GetCrossLayerSize.
    const int orient = (orientation == 1 || orientation == 2) ? orientation : 0;

    // Source sample at cross-layer coordinates (x, y) in [0, w0) x [0, h0) of plane p; the caller
    // keeps (x, y) inside, the neighbour on the last column or row repeats the edge sample.
    auto sample = [&](std::uint32_t x, std::uint32_t y, std::uint32_t plane) -> double {
        if (orient == 0)
            return m_lstLayers[plane]->GetData()[std::size_t(y) * W + x];
        if (orient == 1)
            return m_lstLayers[y]->GetData()[std::size_t(position) * W + x];
        return m_lstLayers[y]->GetData()[std::size_t(x) * W + position];
    };
    // Neighbours past the last column or row repeat the edge (not black borders), and the top
    // plane of orientation 0 is shown itself instead of an empty layer.
    const bool hasNext = orient == 0 && position + 1 < count;
    // The fraction blends towards the next stored layer, so it has no effect in orientations 1 and
    // 2.
    const double f = hasNext ? fraction : 0.0;
    for (std::uint32_t i = 0; i < h; ++i) {
        const double v = i * sy;
        const std::uint32_t Y = static_cast<std::uint32_t>(std::floor(v));
        const double fy = v - Y;
        const std::uint32_t Y1 = std::min(Y + 1, h0 - 1);
        for (std::uint32_t j = 0; j < w; ++j) {
            const double u = j * sx;
            const std::uint32_t X = static_cast<std::uint32_t>(std::floor(u));
            const double fx = u - X;
            const std::uint32_t X1 = std::min(X + 1, w0 - 1);
            auto bilinear = [&](std::uint32_t plane) {
                return (1 - fx) * (1 - fy) * sample(X, Y, plane) + fx * (1 - fy) * sample(X1, Y, plane) +
                       (1 - fx) * fy * sample(X, Y1, plane) + fx * fy * sample(X1, Y1, plane);
            };
            // For position 4 and fraction 0.25 the result is 0.75 of layer 4 plus 0.25 of layer 5.
            // A zero f must skip the second term, because layer position + 1 may not exist.
            double value = bilinear(position);
            if (f != 0.0)
                value = (1 - f) * value + f * bilinear(position + 1);
            dst[std::size_t(i) * w + j] = static_cast<std::uint16_t>(value);
        }
    }
    out.SetOwner(const_cast<LayerContainer*>(this));
    out.UpdateMinMaxIf(-1);
    return true;
}

} // namespace Tovo::Layers
