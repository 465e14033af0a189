#pragma once
// Adapter to OpenJPEG: one JPEG 2000 frame (raw codestream or JP2 file) from memory.
#include <cstdint>
#include <memory>

namespace Tovo::Layers {

/// The sizes a JPEG 2000 codestream declares in its image and tile size segment (SIZ).
struct JPEG2000Header {
  uint32_t width = 0;      ///< image columns
  uint32_t height = 0;     ///< image rows
  uint32_t components = 0; ///< samples per pixel
  uint64_t tiles = 0;      ///< number of tiles
};

/// Reads the SIZ segment of a raw codestream, or of the codestream box of a JP2 file, without
/// decoding anything; false when there is none or its sizes are inconsistent.
bool ReadJPEG2000Header(const uint8_t* data, uint32_t size, JPEG2000Header& header);

/// Decodes a one-component JPEG 2000 image from memory. Returns width x height samples (the
/// low 16 bits of each decoded value, row-major), or null when it does not decode, has more
/// than one component, more than maxSamples samples, far more tiles than its size calls for,
/// or needs more memory than all decodes running at once may take together. The header is
/// checked before OpenJPEG allocates anything for it; a decode waits while others running at
/// the same time hold the memory it needs.
std::unique_ptr<uint16_t[]> DecodeJPEG2000(const uint8_t* data, uint32_t size, uint32_t& width,
                                           uint32_t& height, uint64_t maxSamples);

} // namespace Tovo::Layers
