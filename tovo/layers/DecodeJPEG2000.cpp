#include "tovo/layers/DecodeJPEG2000.h"

#include <openjpeg.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>

namespace Tovo::Layers {

namespace {

struct MemoryInput {
  const uint8_t* data = nullptr;
  OPJ_SIZE_T size = 0;
  OPJ_SIZE_T position = 0;
};

OPJ_SIZE_T ReadMemory(void* buffer, OPJ_SIZE_T count, void* user)
{
  auto* in = static_cast<MemoryInput*>(user);
  const OPJ_SIZE_T left = in->size - in->position;
  if (left == 0) {
    return static_cast<OPJ_SIZE_T>(-1);
  }
  const OPJ_SIZE_T n = count < left ? count : left;
  std::memcpy(buffer, in->data + in->position, n);
  in->position += n;
  return n;
}

OPJ_OFF_T SkipMemory(OPJ_OFF_T count, void* user)
{
  auto* in = static_cast<MemoryInput*>(user);
  const OPJ_SIZE_T left = in->size - in->position;
  if (count < 0 || static_cast<OPJ_SIZE_T>(count) >= left) {
    in->position = in->size;
    return -1;
  }
  in->position += static_cast<OPJ_SIZE_T>(count);
  return count;
}

OPJ_BOOL SeekMemory(OPJ_OFF_T offset, void* user)
{
  auto* in = static_cast<MemoryInput*>(user);
  if (offset < 0 || static_cast<OPJ_SIZE_T>(offset) >= in->size) {
    in->position = in->size;
    return OPJ_FALSE;
  }
  in->position = static_cast<OPJ_SIZE_T>(offset);
  return OPJ_TRUE;
}

void Silent(const char*, void*) {}

const uint8_t kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51}; // SOC, then SIZ

bool DetectJPEG2000Format(const uint8_t* data, uint32_t size, OPJ_CODEC_FORMAT& format)
{
  static const uint8_t jp2Box[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
  static const uint8_t jp2Magic[4] = {0x0D, 0x0A, 0x87, 0x0A};
  if ((size >= 12 && std::memcmp(data, jp2Box, 12) == 0) || std::memcmp(data, jp2Magic, 4) == 0) {
    format = OPJ_CODEC_JP2;
    return true;
  }
  if (std::memcmp(data, kCodestreamStart, 4) == 0) {
    format = OPJ_CODEC_J2K;
    return true;
  }
  return false;
}

uint32_t BigEndian16(const uint8_t* p)
{
  return (uint32_t(p[0]) << 8) | p[1];
}

uint32_t BigEndian32(const uint8_t* p)
{
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The codestream in data: data itself, or the contents of a JP2 file's "jp2c" box.
bool FindCodestream(const uint8_t* data, uint32_t size, const uint8_t*& codestream, uint32_t& length)
{
  if (size >= 4 && std::memcmp(data, kCodestreamStart, 4) == 0) {
    codestream = data;
    length = size;
    return true;
  }
  uint64_t at = 0;
  while (at + 8 <= size) {
    uint64_t boxLength = BigEndian32(data + at);
    const uint32_t type = BigEndian32(data + at + 4);
    uint64_t headerLength = 8;
    if (boxLength == 1) {
      if (at + 16 > size) {
        return false;
      }
      boxLength = (uint64_t(BigEndian32(data + at + 8)) << 32) | BigEndian32(data + at + 12);
      headerLength = 16;
    } else if (boxLength == 0) {
      boxLength = size - at;
    }
    if (boxLength < headerLength || boxLength > size - at) {
      return false;
    }
    if (type == 0x6A703263) { // "jp2c"
      codestream = data + at + headerLength;
      length = static_cast<uint32_t>(boxLength - headerLength);
      return true;
    }
    at += boxLength;
  }
  return false;
}

// The fewest samples per tile a frame is expected to have on average: a codestream that cuts
// its image into many more tiles costs OpenJPEG memory and time per tile, not per sample.
constexpr uint64_t kLeastSamplesPerTile = 1024;

// What one decode may take in OpenJPEG and here, from its header: the decoded image and the
// tile buffers in 32-bit values, the 16-bit result, and the bookkeeping of each tile.
uint64_t DecodeBytes(uint64_t samples, uint64_t tiles)
{
  return samples * 12 + tiles * 65536;
}

// The memory that the decodes running at once may take together (slices of a series decode in
// parallel). A decode waits until its share is free; one that alone needs more than the whole
// is refused.
class DecodeMemoryShare {
public:
  static constexpr uint64_t kBudget = uint64_t(2) << 30;

  explicit DecodeMemoryShare(uint64_t bytes) : m_Bytes(bytes)
  {
    if (bytes > kBudget) {
      m_Bytes = 0;
      return;
    }
    std::unique_lock<std::mutex> lock(Mutex());
    Freed().wait(lock, [bytes] { return InUse() + bytes <= kBudget; });
    InUse() += bytes;
    m_Granted = true;
  }
  ~DecodeMemoryShare()
  {
    if (!m_Granted) {
      return;
    }
    {
      std::lock_guard<std::mutex> lock(Mutex());
      InUse() -= m_Bytes;
    }
    Freed().notify_all();
  }
  DecodeMemoryShare(const DecodeMemoryShare&) = delete;
  DecodeMemoryShare& operator=(const DecodeMemoryShare&) = delete;

  bool Granted() const { return m_Granted; }

private:
  static std::mutex& Mutex()
  {
    static std::mutex mutex;
    return mutex;
  }
  static std::condition_variable& Freed()
  {
    static std::condition_variable freed;
    return freed;
  }
  static uint64_t& InUse()
  {
    static uint64_t inUse = 0;
    return inUse;
  }

  uint64_t m_Bytes;
  bool m_Granted = false;
};

struct OpenJPEGHandles {
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* image = nullptr;
  ~OpenJPEGHandles()
  {
    if (image) {
      opj_image_destroy(image);
    }
    if (codec) {
      opj_destroy_codec(codec);
    }
    if (stream) {
      opj_stream_destroy(stream);
    }
  }
};

} // namespace

bool ReadJPEG2000Header(const uint8_t* data, uint32_t size, JPEG2000Header& header)
{
  header = JPEG2000Header();
  const uint8_t* p = nullptr;
  uint32_t length = 0;
  // SOC, SIZ marker, Lsiz, Rsiz, eight 32-bit sizes and offsets, Csiz, then 3 bytes per component.
  if (!data || !FindCodestream(data, size, p, length) || length < 42 || std::memcmp(p, kCodestreamStart, 4) != 0) {
    return false;
  }
  const uint32_t segmentLength = BigEndian16(p + 4);
  const uint32_t xSize = BigEndian32(p + 8), ySize = BigEndian32(p + 12);
  const uint32_t xOffset = BigEndian32(p + 16), yOffset = BigEndian32(p + 20);
  const uint32_t tileWidth = BigEndian32(p + 24), tileHeight = BigEndian32(p + 28);
  const uint32_t tileXOffset = BigEndian32(p + 32), tileYOffset = BigEndian32(p + 36);
  const uint32_t components = BigEndian16(p + 40);
  if (components == 0 || segmentLength != 38 + 3 * components || 4 + uint64_t(segmentLength) > length ||
      xSize <= xOffset || ySize <= yOffset || tileWidth == 0 || tileHeight == 0 || tileXOffset > xOffset ||
      tileYOffset > yOffset || uint64_t(tileXOffset) + tileWidth <= xOffset ||
      uint64_t(tileYOffset) + tileHeight <= yOffset) {
    return false;
  }
  header.width = xSize - xOffset;
  header.height = ySize - yOffset;
  header.components = components;
  header.tiles = ((uint64_t(xSize - tileXOffset) + tileWidth - 1) / tileWidth) *
                 ((uint64_t(ySize - tileYOffset) + tileHeight - 1) / tileHeight);
  return true;
}

std::unique_ptr<uint16_t[]> DecodeJPEG2000(const uint8_t* data, uint32_t size, uint32_t& width,
                                           uint32_t& height, uint64_t maxSamples)
{
  width = 0;
  height = 0;
  OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
  if (!data || size <= 4 || !DetectJPEG2000Format(data, size, format)) {
    return nullptr;
  }
  // The declared sizes decide what OpenJPEG allocates while reading the header and decoding:
  // they are checked first, and the decode takes its share of the memory before it starts.
  JPEG2000Header declared;
  if (!ReadJPEG2000Header(data, size, declared) || declared.components != 1) {
    return nullptr;
  }
  const uint64_t declaredSamples = uint64_t(declared.width) * declared.height;
  if (declaredSamples > maxSamples || declared.tiles > 1 + declaredSamples / kLeastSamplesPerTile) {
    return nullptr;
  }
  const DecodeMemoryShare memory(DecodeBytes(declaredSamples, declared.tiles));
  if (!memory.Granted()) {
    return nullptr;
  }
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);

  MemoryInput input{data, size, 0};
  OpenJPEGHandles h;
  h.stream = opj_stream_create(size, OPJ_TRUE);
  if (!h.stream) {
    return nullptr;
  }
  opj_stream_set_read_function(h.stream, ReadMemory);
  opj_stream_set_skip_function(h.stream, SkipMemory);
  opj_stream_set_seek_function(h.stream, SeekMemory);
  opj_stream_set_user_data(h.stream, &input, nullptr);
  opj_stream_set_user_data_length(h.stream, size);

  h.codec = opj_create_decompress(format);
  if (!h.codec) {
    return nullptr;
  }
  opj_set_info_handler(h.codec, Silent, nullptr);
  opj_set_warning_handler(h.codec, Silent, nullptr);
  opj_set_error_handler(h.codec, Silent, nullptr);
  if (!opj_setup_decoder(h.codec, &parameters) || !opj_read_header(h.stream, h.codec, &h.image) ||
      !h.image || h.image->numcomps != 1) {
    return nullptr;
  }
  // The header's size decides what the decoder allocates: refuse what the caller cannot use
  // before any sample buffer exists.
  const uint64_t headerSamples = static_cast<uint64_t>(h.image->x1 - h.image->x0) *
                                 static_cast<uint64_t>(h.image->y1 - h.image->y0);
  if (h.image->x1 <= h.image->x0 || h.image->y1 <= h.image->y0 || headerSamples > maxSamples) {
    return nullptr;
  }
  if (!opj_set_decode_area(h.codec, h.image, 0, 0, 0, 0) || !opj_decode(h.codec, h.stream, h.image) ||
      !opj_end_decompress(h.codec, h.stream)) {
    return nullptr;
  }
  const opj_image_comp_t& component = h.image->comps[0];
  const uint64_t samples = static_cast<uint64_t>(component.w) * component.h;
  if (!component.data || samples == 0 || samples > maxSamples) {
    return nullptr;
  }
  std::unique_ptr<uint16_t[]> result(new (std::nothrow) uint16_t[samples]);
  if (!result) {
    return nullptr;
  }
  for (uint64_t i = 0; i < samples; ++i) {
    result[i] = static_cast<uint16_t>(static_cast<uint32_t>(component.data[i]) & 0xFFFF);
  }
  width = component.w;
  height = component.h;
  return result;
}

} // namespace Tovo::Layers
