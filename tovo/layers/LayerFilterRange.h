#pragma once
// Keeps the samples inside a set of value ranges.

#include "tovo/layers/LayerBinaryFilter.h"

namespace Tovo::Layers {

/// A table of selected sample values (one bit per value) built from ranges.
class LayerFilterRange : public LayerBinaryFilter {
public:
    LayerFilterRange();
    /// Selects lo..hi inclusive; false when hi < lo.
    bool AddRange(std::uint16_t lo, std::uint16_t hi);
    /// Mode false writes the lowest end outside the ranges; true also clamps above the highest.
    void SetMode(bool mode) { m_bMode = mode; }
    /// Sets mask bit i for every selected sample; false when the sizes differ.
    bool ApplyToMask(const Layer& source, LayerMask& mask) override;
    /// Copies selected samples, replaces the others; false when the sizes differ.
    bool Apply(const Layer& source, Layer& destination) override;
    /// Whether a sample value is selected.
    bool IsSelected(std::uint16_t value) const { return (m_nTable[value >> 5] >> (value & 31)) & 1u; }

private:
    std::uint32_t m_nTable[2048];
    std::uint16_t m_nLowest = 0;
    std::uint16_t m_nHighest = 0;
    bool m_bLowestSet = false;
    bool m_bHighestSet = false;
    bool m_bMode = false;
};

} // namespace Tovo::Layers
