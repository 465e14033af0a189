#pragma once
// Adapter to the IJG decompressor built for 12-bit samples (dcmtk's packaged build).
#include <cstdint>
#include <memory>

namespace Tovo::Layers {

/// Decodes one grey-scale JPEG stream of 12-bit precision from memory. Returns width x height
/// samples (row-major), or null when the data do not decode or hold more than maxSamples.
std::unique_ptr<uint16_t[]> DecodeJPEG(const uint8_t* data, uint32_t size, uint32_t& width,
                                       uint32_t& height, uint64_t maxSamples);

} // namespace Tovo::Layers
