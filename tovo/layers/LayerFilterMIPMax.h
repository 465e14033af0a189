#pragma once
// Maximum intensity projection of a volume.

#include "tovo/layers/LayerFilterMIP.h"

namespace Tovo::Layers {

/// Writes the maximum of all cross layers of the orientation into the layer.
class LayerFilterMIPMax : public LayerFilterMIP {
public:
    /// Maximum projection; false without a source or memory.
    bool Apply(Layer& layer) override;
};

} // namespace Tovo::Layers
