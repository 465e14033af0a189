#pragma once
// One decoded frame of a DICOM file: 16-bit offset-binary samples, row-major.
#include <cstdint>
#include <memory>

namespace Tovo::Layers {

/// A frame's samples (rows x columns of one frame) and their count; owned by the DicomLoader.
struct DicomFrame {
  std::unique_ptr<uint16_t[]> pSamples;
  uint32_t nSampleCount = 0;
};

} // namespace Tovo::Layers
