#pragma once
// Base of the filters that compute a layer or a mask from a source layer.

#include "tovo/layers/LayerFilter.h"

namespace Tovo::Layers {

class LayerMask;

/// A filter from a source layer to a mask or to a destination layer.
class LayerBinaryFilter : public LayerFilter {
public:
    /// Computes a mask from the source; false when it cannot.
    virtual bool ApplyToMask(const Layer& source, LayerMask& mask) = 0;
    /// Computes the destination from the source; false when it cannot.
    virtual bool Apply(const Layer& source, Layer& destination) = 0;
    /// Writes a layer's minimum and maximum without a rescan.
    static void SetLayerRange(Layer& layer, std::uint16_t minValue, std::uint16_t maxValue);
};

} // namespace Tovo::Layers
