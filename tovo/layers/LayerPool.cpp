/*
 * Lends out scratch layers, searching the free list for an exact match before allocating a new
 * one. A lent layer leaves the list and belongs to the caller until Release puts it back.
 */
#include "tovo/layers/LayerPool.h"

#include "tovo/layers/Layer.h"

#include <new>

namespace Tovo::Layers {

LayerPool& LayerPool::Instance()
{
    static LayerPool pool;
    return pool;
}

LayerPool::~LayerPool()
{
    for (Layer* layer : m_lstLayers)
        delete layer;
}

Layer* LayerPool::Acquire(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    for (auto it = m_lstLayers.begin(); it != m_lstLayers.end(); ++it) {
        Layer* layer = *it;
        if (layer->GetWidth() == width && layer->GetHeight() == height &&
            layer->GetBitsStored() == bits) {
            m_lstLayers.erase(it);
            return layer;
        }
    }
    std::unique_ptr<Layer> layer(new (std::nothrow) Layer(nullptr));
    if (!layer || !layer->Allocate(width, height, bits))
        return nullptr;
    return layer.release();
}

void LayerPool::Release(Layer* layer)
{
    if (!layer)
        return;
    layer->SetOwner(nullptr);
    // The pool owns the layer from here on; releasing it twice would list it twice and delete it
    // twice at exit.
    m_lstLayers.push_back(layer);
}

} // namespace Tovo::Layers
