#pragma once
// Base of the projections over all cross layers of one orientation.

#include "tovo/layers/LayerFilter.h"

#include <functional>

namespace Tovo::Layers {

class LayerContainer;

/// A projection of a volume along one orientation's fixed axis into one layer.
class LayerFilterMIP : public LayerUnaryFilter {
public:
    /// Stores the volume and orientation and takes that orientation's voxel sizes.
    void SetSource(const LayerContainer* container, int orientation);
    /// Pixel size along the projection's width (mm).
    float GetSpacingX() const { return m_fSpacingX; }
    /// Pixel size along the projection's height (mm).
    float GetSpacingY() const { return m_fSpacingY; }
    /// Size along the projected axis (mm).
    float GetSpacingZ() const { return m_fSpacingZ; }

protected:
    // The value of one output pixel from its samples along the projected axis: count samples,
    // stride samples apart, first cross layer first.
    using Reduce = std::function<std::uint16_t(const std::uint16_t* samples, std::uint32_t count, std::size_t stride)>;

    // Sizes the output and sets every pixel to what reduce makes of its line of samples. The
    // volume is read in its own order, layer row by layer row. False without a source or memory.
    bool Project(Layer& layer, const Reduce& reduce) const;

private:
    float m_fSpacingX = 0.0f;
    float m_fSpacingY = 0.0f;
    float m_fSpacingZ = 0.0f;
    const LayerContainer* m_pContainer = nullptr;
    int m_nOrientation = 0;
};

} // namespace Tovo::Layers
