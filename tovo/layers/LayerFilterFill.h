#pragma once
// Sets every sample of a layer to one value.

#include "tovo/layers/LayerFilter.h"

namespace Tovo::Layers {

/// Fills a layer with one value.
class LayerFilterFill : public LayerUnaryFilter {
public:
    /// Sets the fill value.
    void SetValue(std::uint16_t value) { m_nValue = value; }
    /// Fills and rescans; always true.
    bool Apply(Layer& layer) override;

private:
    std::uint16_t m_nValue = 0;
};

} // namespace Tovo::Layers
