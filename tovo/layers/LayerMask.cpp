/*
 * Packs one bit per sample into a byte array that Create allocates and clears. Before that, reads
 * report clear bits and writes do nothing. GetBit and SetBit repeat the same index formula, and
 * Create and GetByteCount the same size formula, so each pair must change together.
 */
#include "tovo/layers/LayerMask.h"

#include <algorithm>
#include <new>

namespace Tovo::Layers {

bool LayerMask::Create(std::uint32_t width, std::uint32_t height)
{
    if (!m_pData || width != m_nWidth || height != m_nHeight) {
        // The extra byte holds a partial last group: 3 x 3 samples need 9 bits, and 9 / 8 + 1
        // gives 2 bytes.
        const std::size_t bytes = std::size_t(width) * height / 8 + 1;
        std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[bytes]);
        if (!data)
            return false;
        m_pData = std::move(data);
        m_nWidth = width;
        m_nHeight = height;
    }
    Clear();
    return true;
}

void LayerMask::Clear()
{
    if (m_pData)
        std::fill_n(m_pData.get(), GetByteCount(), std::uint8_t(0));
}

bool LayerMask::IsEmpty() const
{
    if (!m_pData)
        return true;
    // Unused bits after the last sample count too, so code writing raw bytes must leave them 0.
    const std::uint8_t* end = m_pData.get() + GetByteCount();
    const std::uint8_t* begin = m_pData.get();
    return std::all_of(begin, end, [](std::uint8_t b) { return b == 0; });
}

bool LayerMask::GetBit(std::uint32_t x, std::uint32_t y) const
{
    if (!m_pData || x >= m_nWidth || y >= m_nHeight)
        return false;
    const std::size_t i = std::size_t(y) * m_nWidth + x;
    return (m_pData[i >> 3] >> (i & 7)) & 1;
}

void LayerMask::SetBit(std::uint32_t x, std::uint32_t y, bool on)
{
    if (!m_pData || x >= m_nWidth || y >= m_nHeight)
        return;
    // With width 10, x = 3 and y = 2 give i = 23, which is bit 7 of byte 2.
    const std::size_t i = std::size_t(y) * m_nWidth + x;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (i & 7));
    m_pData[i >> 3] = static_cast<std::uint8_t>(on ? (m_pData[i >> 3] | bit) : (m_pData[i >> 3] & ~bit));
}

std::size_t LayerMask::GetByteCount() const
{
    return m_pData ? std::size_t(m_nWidth) * m_nHeight / 8 + 1 : 0;
}

} // namespace Tovo::Layers
