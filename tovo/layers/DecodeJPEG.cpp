#include "tovo/layers/DecodeJPEG.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmjpeg/djcparam.h"
#include "dcmtk/dcmjpeg/djdijg12.h"
#include "dcmtk/oflog/oflog.h"

#include <new>

namespace Tovo::Layers {

namespace {

struct JPEGFrameSize {
  uint32_t precision = 0;
  uint32_t lines = 0;
  uint32_t samplesPerLine = 0;
  uint32_t components = 0;
};

// Walks the marker segments up to the frame header. Only the sequential and progressive
// Huffman frames (SOF0, SOF1, SOF2) are what the IJG decompressor is used for here.
bool ReadFrameSize(const uint8_t* data, uint32_t size, JPEGFrameSize& frame)
{
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
    return false;
  }
  uint32_t pos = 2;
  while (pos + 4 <= size) {
    if (data[pos] != 0xFF) {
      return false;
    }
    const uint8_t marker = data[pos + 1];
    if (marker == 0xFF) {
      ++pos;
      continue;
    }
    const uint32_t length = (static_cast<uint32_t>(data[pos + 2]) << 8) | data[pos + 3];
    if (length < 2 || length > size - pos - 2) {
      return false;
    }
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      if (length < 8) {
        return false;
      }
      const uint8_t* p = data + pos + 4;
      frame.precision = p[0];
      frame.lines = (static_cast<uint32_t>(p[1]) << 8) | p[2];
      frame.samplesPerLine = (static_cast<uint32_t>(p[3]) << 8) | p[4];
      frame.components = p[5];
      return true;
    }
    if ((marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) ||
        marker == 0xDA || marker == 0xD9) {
      return false;
    }
    pos += 2 + length;
  }
  return false;
}

// The adapter reports failure by its result only: the decompressor's own warnings about corrupt
// data ("Corrupt JPEG data: ...") would otherwise go to the console through dcmtk's logger.
void SilenceDecompressorLog()
{
  static const bool silenced = [] {
    OFLog::getLogger("dcmtk.dcmjpeg").setLogLevel(OFLogger::OFF_LOG_LEVEL);
    return true;
  }();
  (void)silenced;
}

} // namespace

std::unique_ptr<uint16_t[]> DecodeJPEG(const uint8_t* data, uint32_t size, uint32_t& width,
                                       uint32_t& height, uint64_t maxSamples)
{
  width = 0;
  height = 0;
  JPEGFrameSize frame;
  if (!data || !ReadFrameSize(data, size, frame) || frame.precision != 12 || frame.components != 1 ||
      frame.lines == 0 || frame.samplesPerLine == 0) {
    return nullptr;
  }
  const uint64_t samples = static_cast<uint64_t>(frame.lines) * frame.samplesPerLine;
  if (samples > maxSamples || samples * 2 > UINT32_MAX) {
    return nullptr;
  }
  std::unique_ptr<uint16_t[]> result(new (std::nothrow) uint16_t[samples]);
  if (!result) {
    return nullptr;
  }
  SilenceDecompressorLog();
  DJCodecParameter parameters(ECC_lossyYCbCr, EDC_never, EUC_never, EPC_default);
  DJDecompressIJG12Bit decompressor(parameters, OFFalse);
  if (decompressor.init().bad()) {
    return nullptr;
  }
  // The decompressor only reads the compressed bytes; its interface is not const-qualified.
  const OFCondition status = decompressor.decode(
      const_cast<Uint8*>(data), size, reinterpret_cast<Uint8*>(result.get()),
      static_cast<Uint32>(samples * 2), OFFalse);
  if (status.bad()) {
    return nullptr;
  }
  width = frame.samplesPerLine;
  height = frame.lines;
  return result;
}

} // namespace Tovo::Layers
