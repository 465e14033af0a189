#pragma once
// Turns one two-dimensional X-ray picture into a thin slab volume (0.25 mm voxels).
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainerModifier.h"

#include <cstdint>

namespace Tovo::Layers {

class LayerContainerXRayLoader : public LayerContainerModifier {
public:
  LayerContainerXRayLoader() = default;

  /// Copies the picture (four bytes per pixel) that Execute extrudes.
  void SetPicture(const Tovo::Images::ImageBuffer& picture);
  /// Empties the container and fills it with the slab; false for an empty picture or no memory.
  bool Execute(LayerContainer* container) override;

  Tovo::Images::ImageBuffer m_Picture{Tovo::Images::ImageBuffer::FormatBGRA};
  uint32_t m_nPictureWidth = 0;
  uint32_t m_nPictureHeight = 0;
  int m_nSlabSamples = 80;
  float m_fVoxelSizeX = 0.25f;
  float m_fVoxelSizeY = 0.25f;
  float m_fVoxelSizeZ = 0.25f;
};

} // namespace Tovo::Layers
