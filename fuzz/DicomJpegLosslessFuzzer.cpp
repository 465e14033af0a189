// The program's own lossless JPEG decoder on outside bytes (one encapsulated item).
#include "tovo/layers/LosslessJPEGDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Tovo::Layers::LosslessJPEGDecoder decoder;
  decoder.SetInput(data, static_cast<uint32_t>(size));
  if (decoder.Decode() &&
      decoder.GetOutput().size() != static_cast<size_t>(decoder.GetWidth()) * decoder.GetHeight()) {
    __builtin_trap();
  }
  return 0;
}
