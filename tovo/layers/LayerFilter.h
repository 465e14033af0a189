#pragma once
// Base of the small objects that compute one layer from another.

#include <cstdint>

namespace Tovo::Layers {

class Layer;

/// Base of every layer filter; filters are built on the stack, set up, applied and destroyed.
class LayerFilter {
public:
    virtual ~LayerFilter() = default;
    /// The layer's sample array.
    static std::uint16_t* GetData(Layer& layer);
    /// The layer's sample array.
    static const std::uint16_t* GetData(const Layer& layer);
};

/// A filter that changes one layer in place.
class LayerUnaryFilter : public LayerFilter {
public:
    /// Changes the layer in place; false when it cannot.
    virtual bool Apply(Layer& layer) = 0;
};

} // namespace Tovo::Layers
