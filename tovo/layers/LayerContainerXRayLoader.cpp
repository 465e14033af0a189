/*
 * Builds a volume from one flat picture: SetPicture stores the source, then Execute replaces the
 * container's content with it. A picture of W x H pixels gives H layers, each 80 samples wide and
 * W rows high.
 */
#include "tovo/layers/LayerContainerXRayLoader.h"

#include "tovo/layers/LayerContainer.h"
#include "tovo/utils/Log.h"

namespace Tovo::Layers {

void LayerContainerXRayLoader::SetPicture(const Tovo::Images::ImageBuffer& picture) { m_Picture = picture; }

bool LayerContainerXRayLoader::Execute(LayerContainer* container)
{
  const uint32_t width = m_Picture.GetWidth(), height = m_Picture.GetHeight();
  m_nPictureWidth = width;
  m_nPictureHeight = height;
  m_nSlabSamples = 80;
  // Tested before Clear, so an empty picture leaves the container's present volume as it was.
  if (!container || width == 0 || height == 0 || !m_Picture.GetData()) {
    return false;
  }
  m_fVoxelSizeX = m_fVoxelSizeY = m_fVoxelSizeZ = 0.25f;
  container->Clear();
  container->SetVoxelSizes(m_fVoxelSizeX, m_fVoxelSizeY, m_fVoxelSizeZ);
  const uint32_t slab = static_cast<uint32_t>(m_nSlabSamples);
  const uint32_t stride = m_Picture.GetBytesPerPixel();
  const uint8_t* pixels = m_Picture.GetData();
  // Picture row i becomes layer i; the layer's rows run over the picture columns from right
  // to left, each one picture pixel repeated across the slab.
  for (uint32_t i = 0; i < height; ++i) {
    Layer* layer = container->AddLayer();
    if (!layer) {
      continue;
    }
    // When memory runs out, the layers already filled stay in the container, so the display ranges
    // are set up on this exit too.
    if (!layer->Allocate(slab, width, 16)) {
      Tovo::Utils::WriteLog("LayerContainerXRayLoader::Execute memory error (1)");
      container->InitDisplayRanges(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, true);
      return false;
    }
    uint16_t* out = layer->GetData();
    // Picture rows are taken to follow each other without padding.
    const uint8_t* row = pixels + static_cast<size_t>(i) * width * stride;
    for (uint32_t j = 0; j < width; ++j) {
      // Only the first byte of each pixel counts, blue in BGRA order. Its 0 to 255 become 32828 to
      // 34103, which fits 16 bits.
      const uint16_t value = static_cast<uint16_t>(32828u + 5u * row[static_cast<size_t>(width - 1 - j) * stride]);
      for (uint32_t k = 0; k < slab; ++k) {
        out[static_cast<size_t>(j) * slab + k] = value;
      }
    }
  }
  container->InitDisplayRanges(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, true);
  return true;
}

} // namespace Tovo::Layers
