/*
 * Selects samples through a bit table covering all 65536 values, so testing a sample costs the
 * same however many ranges were added. AddRange fills the table and tracks the outermost ends.
 * ApplyToMask turns the selection into mask bits, while Apply writes a layer and puts one of those
 * ends in place of unselected samples. Ranges accumulate and must be added before applying.
 */
#include "tovo/layers/LayerFilterRange.h"

#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerMask.h"

#include <cstring>

namespace Tovo::Layers {

LayerFilterRange::LayerFilterRange() { std::memset(m_nTable, 0, sizeof m_nTable); }

bool LayerFilterRange::AddRange(std::uint16_t lo, std::uint16_t hi)
{
    if (hi < lo)
        return false;
    // The 32-bit counter lets the loop end when hi is 65535; a 16-bit one would wrap to 0 and run
    // forever. Value 70 sets bit 6 of word 2.
    for (std::uint32_t v = lo; v <= hi; ++v)
        m_nTable[v >> 5] |= 1u << (v & 31);
    if (!m_bLowestSet || lo < m_nLowest) {
        m_nLowest = lo;
        m_bLowestSet = true;
    }
    if (!m_bHighestSet || hi > m_nHighest) {
        m_nHighest = hi;
        m_bHighestSet = true;
    }
    return true;
}

bool LayerFilterRange::ApplyToMask(const Layer& source, LayerMask& mask)
{
    if (source.GetWidth() != mask.GetWidth() || source.GetHeight() != mask.GetHeight())
        return false;
    // The loop below only sets bits, so old ones must go first.
    mask.Clear();
    std::uint8_t* bits = mask.GetData();
    const std::uint16_t* src = GetData(source);
    const std::size_t n = source.GetSampleCount();
    if (!bits || !src)
        return true;
    for (std::size_t i = 0; i < n; ++i)
        if (IsSelected(src[i]))
            bits[i >> 3] = static_cast<std::uint8_t>(bits[i >> 3] | (1u << (i & 7)));
    return true;
}

bool LayerFilterRange::Apply(const Layer& source, Layer& destination)
{
    if (!Layer::HasSameSize(source, destination))
        return false;
    const std::uint16_t* src = GetData(source);
    std::uint16_t* dst = GetData(destination);
    const std::size_t n = source.GetSampleCount();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t v = src[i];
        if (IsSelected(v))
            dst[i] = v;
        else if (m_bMode && dst[i] > m_nHighest)
            dst[i] = m_nHighest;
        else
            dst[i] = m_nLowest;
    }
    SetLayerRange(destination, m_nLowest, m_nHighest);
    return true;
}

} // namespace Tovo::Layers
