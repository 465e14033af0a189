/*
 * Holds one plane of samples and keeps its buffer in step with its width and height. Allocate sets
 * the shape, callers fill the samples through GetData, and UpdateMinMax then has to run, since
 * neither step refreshes the stored extremes. A layer with an owner answers GetMinValue and
 * GetMaxValue from that container, while its own pair is still kept for the per-layer getters.
 */
#include "tovo/layers/Layer.h"

#include "tovo/layers/LayerContainer.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace Tovo::Layers {

Layer::Layer(LayerContainer* owner) : m_pOwner(owner) {}

Layer::~Layer() = default;

bool Layer::IsValidBitsStored(std::uint32_t bits, int& out)
{
    if (bits < 8 || bits > 16)
        return false;
    out = static_cast<int>(bits);
    return true;
}

bool Layer::HasSameSize(const Layer& a, const Layer& b)
{
    return a.m_nWidth == b.m_nWidth && a.m_nHeight == b.m_nHeight &&
           a.m_nBitsStored == b.m_nBitsStored;
}

bool Layer::HasSameGeometry(const Layer& a, const Layer& b)
{
    return a.m_nWidth == b.m_nWidth && a.m_nHeight == b.m_nHeight;
}

bool Layer::Allocate(std::uint32_t width, std::uint32_t height, std::uint32_t bits, bool zeroFill)
{
    if (width != m_nWidth || height != m_nHeight) {
        // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
        const std::uint64_t samples = std::uint64_t(width) * height;
        if (samples > MaxSampleCount)
            return false;
        std::unique_ptr<std::uint16_t[]> data;
        if (samples > 0) {
            data.reset(new (std::nothrow) std::uint16_t[std::size_t(width) * height]);
            if (!data)
                return false;
        }
        // The members change only after the allocation has succeeded, so a failure leaves the old
        // plane whole.
        m_pData = std::move(data);
        m_nWidth = width;
        m_nHeight = height;
    }
    m_nBitsStored = bits;
    if (m_pData && zeroFill)
        std::fill_n(m_pData.get(), GetSampleCount(), std::uint16_t(0));
    return true;
}

bool Layer::GetValue(std::uint32_t x, std::uint32_t y, std::uint16_t& out) const
{
    if (x >= m_nWidth || y >= m_nHeight)
        return false;
    out = m_pData[std::size_t(y) * m_nWidth + x];
    return true;
}

std::uint16_t Layer::GetMinValue() const { return m_pOwner ? m_pOwner->GetMinValue() : m_nMinValue; }

std::uint16_t Layer::GetMaxValue() const { return m_pOwner ? m_pOwner->GetMaxValue() : m_nMaxValue; }

void Layer::SetMinMax(std::uint16_t minValue, std::uint16_t maxValue)
{
    m_nMinValue = minValue;
    m_nMaxValue = maxValue;
}

void Layer::UpdateMinMax()
{
    // Starting from the opposite extremes lets the first sample replace both.
    std::uint16_t lo = 0xFFFF, hi = 0;
    const std::uint16_t* p = m_pData.get();
    const std::size_t n = p ? GetSampleCount() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        lo = std::min(lo, p[i]);
        hi = std::max(hi, p[i]);
    }
    m_nMinValue = lo;
    m_nMaxValue = hi;
}

void Layer::UpdateMinMaxIf(int flags)
{
    // In two's complement -1 has bit 0 set and -2 has it clear.
    if (flags & 1)
        UpdateMinMax();
}

} // namespace Tovo::Layers
