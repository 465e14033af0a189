#pragma once
// Mirrors a layer left-right or reverses its row order.

#include "tovo/layers/LayerFilter.h"

namespace Tovo::Layers {

/// Mode true mirrors every row; mode false reverses the order of the rows.
class LayerFilterSwap : public LayerUnaryFilter {
public:
    /// Chooses the mode (true: mirror rows, false: reverse row order).
    void SetMode(bool mirrorRows) { m_bMode = mirrorRows; }
    /// Flips in place and rescans; always true.
    bool Apply(Layer& layer) override;

private:
    bool m_bMode = true;
};

} // namespace Tovo::Layers
