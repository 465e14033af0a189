#pragma once
// 3 x 3 sharpening of a layer.

#include "tovo/layers/LayerBinaryFilter.h"

namespace Tovo::Layers {

/// Sharpens with a centre weight c and neighbour weight n (c + 8n = 1) chosen by the type.
class LayerFilterSharpen : public LayerBinaryFilter {
public:
    /// Chooses the strength (1 to 5; other values act as 1); true.
    bool SetType(std::int8_t type);
    /// Not supported: false.
    bool ApplyToMask(const Layer& source, LayerMask& mask) override;
    /// Sharpens the interior into dst and copies the border; false when the sizes differ.
    bool Apply(const Layer& source, Layer& destination) override;

private:
    std::int8_t m_nType = 1;
};

} // namespace Tovo::Layers
