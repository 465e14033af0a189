#pragma once
// Copies the masked samples of a layer and fills the rest.

#include "tovo/layers/LayerBinaryFilter.h"

namespace Tovo::Layers {

/// dst = src where the mask is set, else the fill value.
class LayerFilterMask : public LayerBinaryFilter {
public:
    /// Sets the value of unmasked samples.
    void SetFillValue(std::uint16_t value) { m_nFillValue = value; }
    /// Sets the maximum written into the destination's range.
    void SetRangeMax(std::uint16_t value) { m_nRangeMax = value; }
    /// Not supported: false.
    bool ApplyToMask(const Layer& source, LayerMask& mask) override;
    /// Not supported: false.
    bool Apply(const Layer& source, Layer& destination) override;
    /// Copies masked samples, fills the others; false when src and dst differ in size.
    virtual bool ApplyWithMask(const Layer& source, const LayerMask& mask, Layer& destination);

private:
    std::uint16_t m_nFillValue = 0;
    std::uint16_t m_nRangeMax = 0;
};

} // namespace Tovo::Layers
