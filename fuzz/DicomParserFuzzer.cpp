// The DICOM reader on outside bytes: the element stream in header-only and in full mode, with
// every pixel-data reader behind it.
#include "tovo/layers/DicomLoader.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool headerOnly : {true, false}) {
    std::istringstream in(bytes);
    Tovo::Layers::DicomLoader loader;
    loader.LoadStream(in, headerOnly);
  }
  return 0;
}
