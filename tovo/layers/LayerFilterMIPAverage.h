#pragma once
// Mean projection of a volume.

#include "tovo/layers/LayerFilterMIP.h"

namespace Tovo::Layers {

/// Writes the mean of all cross layers of the orientation into the layer.
class LayerFilterMIPAverage : public LayerFilterMIP {
public:
    /// Mean projection; false without a source or memory.
    bool Apply(Layer& layer) override;
};

} // namespace Tovo::Layers
