#pragma once
// Adapter to OpenJPEG: one JPEG 2000 frame (raw codestream or JP2 file) from memory.
#include <cstdint>
#include <memory>

namespace Tovo::Layers {

/// Decodes a one-component JPEG 2000 image from memory. Returns width x height samples (the
/// low 16 bits of each decoded value, row-major), or null when it does not decode, has more
/// than one component or more than maxSamples samples.
std::unique_ptr<uint16_t[]> DecodeJPEG2000(const uint8_t* data, uint32_t size, uint32_t& width,
                                           uint32_t& height, uint64_t maxSamples);

} // namespace Tovo::Layers
