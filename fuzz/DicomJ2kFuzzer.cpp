// The JPEG 2000 and 12-bit JPEG adapters on outside bytes (one encapsulated item).
#include "tovo/layers/DecodeJPEG.h"
#include "tovo/layers/DecodeJPEG2000.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // A frame of at most 512 x 512 samples, as the reader allows for such a header.
  const uint64_t maxSamples = 512 * 512;
  uint32_t width = 0;
  uint32_t height = 0;
  if (size > 0 && (data[0] & 1)) {
    Tovo::Layers::DecodeJPEG(data + 1, static_cast<uint32_t>(size - 1), width, height, maxSamples);
  } else if (size > 0) {
    Tovo::Layers::DecodeJPEG2000(data + 1, static_cast<uint32_t>(size - 1), width, height, maxSamples);
  }
  return 0;
}
