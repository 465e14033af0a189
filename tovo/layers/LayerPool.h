#pragma once
// Spare layers kept for reuse as scratch space.

#include <cstdint>
#include <list>
#include <memory>

namespace Tovo::Layers {

class Layer;

/// The process-wide pool of free layers, so that work layers of the volume's size are not
/// allocated again for every operation.
class LayerPool {
public:
    /// The process-wide pool (its layers are deleted at exit).
    static LayerPool& Instance();

    LayerPool(const LayerPool&) = delete;
    LayerPool& operator=(const LayerPool&) = delete;

    /// A layer of exactly this size and bits: a pooled one (samples as last used) or a new
    /// zero-filled one; null when out of memory.
    Layer* Acquire(std::uint32_t width, std::uint32_t height, std::uint32_t bits);
    /// Takes a layer back (owner cleared); null is ignored.
    void Release(Layer* layer);
    /// Number of layers held.
    std::size_t GetCount() const { return m_lstLayers.size(); }

private:
    LayerPool() = default;
    ~LayerPool();

    std::list<Layer*> m_lstLayers;
};

} // namespace Tovo::Layers
