#pragma once
// Resamples the volume to another number of columns, rows and layers, one output layer at a time.
#include "tovo/layers/LayerFilter.h"

#include <cstdint>
#include <memory>

namespace Tovo::Layers {

class LayerContainer;

class LayerContainerResizer : public LayerFilter {
public:
  LayerContainerResizer() = default;
  LayerContainerResizer(const LayerContainerResizer&) = delete;
  LayerContainerResizer& operator=(const LayerContainerResizer&) = delete;

  /// Stores the container and the new size and builds the interpolation tables.
  void Setup(const LayerContainer* container, uint32_t newWidth, uint32_t newHeight, uint32_t newDepth);
  /// Writes output layer z (already allocated at the new width x height); false when not set up.
  bool Resample(uint32_t z, Layer& out) const;

  const LayerContainer* m_pContainer = nullptr;
  uint32_t m_nNewWidth = 0;
  uint32_t m_nNewHeight = 0;
  uint32_t m_nNewDepth = 0;
  uint32_t m_nOldWidth = 0;
  uint32_t m_nOldHeight = 0;
  uint32_t m_nOldDepth = 0;
  std::unique_ptr<int[]> m_pX0;
  std::unique_ptr<int[]> m_pX1;
  std::unique_ptr<float[]> m_pWX0;
  std::unique_ptr<float[]> m_pWX1;
  std::unique_ptr<int[]> m_pY0Offset;
  std::unique_ptr<int[]> m_pY1Offset;
  std::unique_ptr<float[]> m_pWY0;
  std::unique_ptr<float[]> m_pWY1;
};

} // namespace Tovo::Layers
