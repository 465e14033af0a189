#pragma once
// Fills a layer from a buffer of decoded samples.

#include "tovo/layers/LayerFilter.h"

namespace Tovo::Layers {

/// Copies a caller-owned buffer of samples into a layer of the same sample count.
class LayerFilterDICOMBuffer : public LayerUnaryFilter {
public:
    /// Sets the buffer (not owned) and its sample count.
    void SetBuffer(const std::uint16_t* buffer, int count);
    /// Copies the buffer and rescans; false without a buffer or when the counts differ.
    bool Apply(Layer& layer) override;

private:
    const std::uint16_t* m_pBuffer = nullptr;
    int m_nCount = 0;
};

} // namespace Tovo::Layers
