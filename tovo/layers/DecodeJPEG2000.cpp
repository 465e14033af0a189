#include "tovo/layers/DecodeJPEG2000.h"

#include <openjpeg.h>

#include <cstring>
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

bool DetectJPEG2000Format(const uint8_t* data, uint32_t size, OPJ_CODEC_FORMAT& format)
{
  static const uint8_t jp2Box[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
  static const uint8_t jp2Magic[4] = {0x0D, 0x0A, 0x87, 0x0A};
  static const uint8_t j2kStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
  if ((size >= 12 && std::memcmp(data, jp2Box, 12) == 0) || std::memcmp(data, jp2Magic, 4) == 0) {
    format = OPJ_CODEC_JP2;
    return true;
  }
  if (std::memcmp(data, j2kStart, 4) == 0) {
    format = OPJ_CODEC_J2K;
    return true;
  }
  return false;
}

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

std::unique_ptr<uint16_t[]> DecodeJPEG2000(const uint8_t* data, uint32_t size, uint32_t& width,
                                           uint32_t& height, uint64_t maxSamples)
{
  width = 0;
  height = 0;
  OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
  if (!data || size <= 4 || !DetectJPEG2000Format(data, size, format)) {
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
