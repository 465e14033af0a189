/*
 * Keeps a block of raw pixels, fills it from a QImage or from a brightness window over a layer's
 * samples, and copies it into other buffers or pictures. Loading, assignment and sharpening size
 * their target through Create, so they start from cleared memory. Rows follow each other without
 * padding, and every offset is computed from the width and the bytes per pixel on that basis.
 * Drawing and sharpening need the four-byte format, whose bytes run blue, green, red, alpha.
 */
#include "tovo/images/ImageBuffer.h"

#include "tovo/layers/Layer.h"
#include "tovo/math/Color.h"
#include "tovo/utils/Log.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <new>

namespace Tovo::Images {

ImageBuffer::ImageBuffer(int format) : m_nFormat(format) {}

ImageBuffer::~ImageBuffer() = default;

// The format must be set before the assignment, which keeps the target's own format and sizes the
// memory by it.
ImageBuffer::ImageBuffer(const ImageBuffer& other) : m_nFormat(other.m_nFormat) { *this = other; }

ImageBuffer& ImageBuffer::operator=(const ImageBuffer& other)
{
  // Without this test, Create would clear the very pixels about to be copied.
  if (this == &other) {
    return *this;
  }
  // When the memory cannot be had, the target ends up empty instead of keeping its old picture.
  if (!Create(other.m_nWidth, other.m_nHeight)) {
    m_pData.reset();
    m_nWidth = m_nHeight = 0;
    return *this;
  }
  const size_t bytes = static_cast<size_t>(m_nWidth) * m_nHeight *
                       std::min(GetBytesPerPixel(), other.GetBytesPerPixel());
  if (bytes) {
    std::memcpy(m_pData.get(), other.m_pData.get(), bytes);
  }
  return *this;
}

uint32_t ImageBuffer::GetBytesPerPixel() const
{
  return m_nFormat == FormatBGRA ? 4 : (m_nFormat == FormatGrey16 || m_nFormat == FormatTwoBytes) ? 2 : 1;
}

// False for more than UINT32_MAX bytes or when allocation fails; in both cases the old pixels and
// size remain. A width or height of 0 succeeds with no memory held.
bool ImageBuffer::Create(uint32_t width, uint32_t height, bool keepAlphaZero)
{
  // Widened before multiplying, so the product cannot wrap at 32 bits ahead of the limit test.
  const uint64_t bytes = static_cast<uint64_t>(width) * height * GetBytesPerPixel();
  if (bytes > UINT32_MAX) {
    return false;
  }
  if (width != m_nWidth || height != m_nHeight) {
    std::unique_ptr<uint8_t[]> data;
    if (bytes) {
      data.reset(new (std::nothrow) uint8_t[bytes]);
      if (!data) {
        return false;
      }
    }
    m_pData = std::move(data);
    m_nWidth = width;
    m_nHeight = height;
  }
  // Needed on both paths: new memory is uninitialised, and memory reused for an equal size still
  // holds the old picture.
  Clear();
  if (!keepAlphaZero) {
    SetAlpha(255);
  }
  return true;
}

void ImageBuffer::Clear()
{
  if (m_pData) {
    std::memset(m_pData.get(), 0, static_cast<size_t>(m_nWidth) * m_nHeight * GetBytesPerPixel());
  }
}

bool ImageBuffer::LoadFromQImage(const QImage& picture)
{
  const bool indexed = picture.format() == QImage::Format_Indexed8;
  if (!indexed && picture.format() != QImage::Format_RGB32) {
    Utils::WriteLog("ImageBuffer::LoadFromQImage Unsupported image format (%d)", static_cast<int>(picture.format()));
    return false;
  }
  if (m_nFormat != FormatBGRA) {
    // The memory of another format holds fewer bytes per pixel: it is made anew for four.
    m_pData.reset();
    // Create compares only width and height. A 10 x 10 buffer with one byte per pixel would
    // otherwise keep its 100 bytes where 400 are needed; zeroing the size makes it allocate.
    m_nWidth = m_nHeight = 0;
    m_nFormat = FormatBGRA;
  }
  if (!Create(static_cast<uint32_t>(picture.width()), static_cast<uint32_t>(picture.height()))) {
    return false;
  }
  const QVector<QRgb> table = picture.colorTable();
  for (uint32_t y = 0; y < m_nHeight; ++y) {
    const uchar* line = picture.constScanLine(static_cast<int>(y));
    uint8_t* out = m_pData.get() + static_cast<size_t>(y) * m_nWidth * 4;
    for (uint32_t x = 0; x < m_nWidth; ++x) {
      QRgb rgb;
      if (indexed) {
        // An index beyond the colour table becomes opaque black.
        rgb = line[x] < table.size() ? table[line[x]] : 0;
        rgb |= 0xFF000000u;
      } else {
        rgb = reinterpret_cast<const QRgb*>(line)[x] | 0xFF000000u;
      }
      out[4 * x] = static_cast<uint8_t>(qBlue(rgb));
      out[4 * x + 1] = static_cast<uint8_t>(qGreen(rgb));
      out[4 * x + 2] = static_cast<uint8_t>(qRed(rgb));
      out[4 * x + 3] = static_cast<uint8_t>(qAlpha(rgb));
    }
  }
  return true;
}

bool ImageBuffer::CreateFromLayerWindow(const Tovo::Layers::Layer& layer, uint16_t low, uint16_t high,
                                        const uint8_t* maskBits, const Tovo::Math::Color& tint)
{
  if (!Create(layer.GetWidth(), layer.GetHeight())) {
    return false;
  }
  if (m_nFormat != FormatBGRA || !layer.GetData()) {
    return true;
  }
  // Equal bounds would divide by zero. With high below low the negative divisor is never used,
  // because each sample is then either under low or over high.
  const int divisor = high == low ? 1 : high - low;
  const int blue = tint.Blue255() / 2, green = tint.Green255() / 2, red = tint.Red255() / 2;
  const uint16_t* samples = layer.GetData();
  const size_t count = layer.GetSampleCount();
  uint8_t* out = m_pData.get();
  for (size_t i = 0; i < count; ++i) {
    const int v = samples[i];
    // With low 100 and high 300, sample 200 gives 100 * 255 / 200 = 127.
    const int g = v < low ? 0 : v > high ? 255 : (v - low) * 255 / divisor;
    uint8_t* p = out + 4 * i;
    // The mask holds one bit per sample, lowest bit first: sample 10 is bit 2 of byte 1. A marked
    // pixel is half tint and half grey, so a tint of 255 over grey 255 gives 127 + 127 = 254 and
    // still fits the byte.
    if (maskBits && (maskBits[i / 8] >> (i % 8) & 1)) {
      p[0] = static_cast<uint8_t>(blue + g / 2);
      p[1] = static_cast<uint8_t>(green + g / 2);
      p[2] = static_cast<uint8_t>(red + g / 2);
    } else {
      p[0] = p[1] = p[2] = static_cast<uint8_t>(g);
    }
    p[3] = 255;
  }
  return true;
}

void ImageBuffer::Blit(int x, int y, const ImageBuffer& source)
{
  if (m_nFormat != FormatBGRA || source.m_nFormat != FormatBGRA || !m_pData || !source.m_pData) {
    return;
  }
  // Clips the source to this buffer, in 64 bits so that the sums cannot overflow. At x = -3, left
  // is 0 and left - x skips the first three source columns. Pixels are replaced along with their
  // alpha, without blending.
  const int64_t left = std::max<int64_t>(0, x), top = std::max<int64_t>(0, y);
  const int64_t right = std::min<int64_t>(m_nWidth, static_cast<int64_t>(x) + source.m_nWidth);
  const int64_t bottom = std::min<int64_t>(m_nHeight, static_cast<int64_t>(y) + source.m_nHeight);
  if (left >= right || top >= bottom) {
    return;
  }
  for (int64_t row = top; row < bottom; ++row) {
    const uint8_t* in = source.m_pData.get() + ((row - y) * source.m_nWidth + (left - x)) * 4;
    std::memcpy(m_pData.get() + (row * m_nWidth + left) * 4, in, static_cast<size_t>(right - left) * 4);
  }
}

void ImageBuffer::SetAlpha(uint8_t value)
{
  if (!m_pData || (m_nFormat != FormatBGRA && m_nFormat != FormatTwoBytes)) {
    return;
  }
  const uint32_t step = GetBytesPerPixel();
  const size_t bytes = static_cast<size_t>(m_nWidth) * m_nHeight * step;
  // Alpha is the last byte of each pixel, so the walk starts at step - 1: bytes 3, 7, 11 with four
  // bytes per pixel and 1, 3, 5 with two.
  for (size_t i = step - 1; i < bytes; i += step) {
    m_pData[i] = value;
  }
}

namespace {

// Both formats take four bytes per pixel, which the row copies below depend on.
bool IsThirtyTwoBit(const QImage& picture)
{
  return picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
}

} // namespace

bool ImageBuffer::CopyToQImage(QImage& picture) const
{
  // The picture must already have the buffer's exact size; nothing is scaled or reallocated here.
  if (!IsThirtyTwoBit(picture) || picture.width() != static_cast<int64_t>(m_nWidth) ||
      picture.height() != static_cast<int64_t>(m_nHeight)) {
    return false;
  }
  if (!m_pData || (m_nFormat != FormatBGRA && m_nFormat != FormatTwoBytes)) {
    return true;
  }
  // Goes row by row through scanLine, since a QImage may have its own distance between rows.
  for (uint32_t y = 0; y < m_nHeight; ++y) {
    uchar* line = picture.scanLine(static_cast<int>(y));
    if (m_nFormat == FormatBGRA) {
      std::memcpy(line, m_pData.get() + static_cast<size_t>(y) * m_nWidth * 4, static_cast<size_t>(m_nWidth) * 4);
      continue;
    }
    const uint8_t* in = m_pData.get() + static_cast<size_t>(y) * m_nWidth * 2;
    for (uint32_t x = 0; x < m_nWidth; ++x) {
      std::memset(line + 4 * x, in[2 * x], 4);
    }
  }
  return true;
}

bool ImageBuffer::DrawIntoQImage(QImage& picture, int x, int y) const
{
  if (!IsThirtyTwoBit(picture)) {
    return false;
  }
  if (m_nFormat != FormatBGRA || !m_pData) {
    return true;
  }
  const int64_t left = std::max<int64_t>(0, x), top = std::max<int64_t>(0, y);
  const int64_t right = std::min<int64_t>(picture.width(), static_cast<int64_t>(x) + m_nWidth);
  const int64_t bottom = std::min<int64_t>(picture.height(), static_cast<int64_t>(y) + m_nHeight);
  // Testing left < right here keeps a picture wholly off to one side from turning a negative width
  // into a huge byte count.
  for (int64_t row = top; row < bottom && left < right; ++row) {
    const uint8_t* in = m_pData.get() + ((row - y) * m_nWidth + (left - x)) * 4;
    std::memcpy(picture.scanLine(static_cast<int>(row)) + left * 4, in, static_cast<size_t>(right - left) * 4);
  }
  return true;
}

// Null for any format but the four-byte one, or when memory runs out. Levels without a case of
// their own use the mildest kernel.
std::unique_ptr<ImageBuffer> ImageBuffer::CreateSharpened(char level) const
{
  if (m_nFormat != FormatBGRA) {
    return nullptr;
  }
  // Neighbours weigh -a and the centre a x b, so each kernel sums to one.
  double a = 0.125, b = 16.0;
  switch (level) {
  case 2: a = 1.0 / 6.0; b = 14.0; break;
  case 3: a = 0.25; b = 12.0; break;
  case 4: a = 0.5; b = 10.0; break;
  case 5: a = 1.0; b = 9.0; break;
  default: break;
  }
  std::unique_ptr<ImageBuffer> sharpened(new (std::nothrow) ImageBuffer(FormatBGRA));
  if (!sharpened || !sharpened->Create(m_nWidth, m_nHeight)) {
    return nullptr;
  }
  // Reads only the blue byte, so the picture is taken as grey, and the result is written equally
  // to all three colours.
  const auto at = [this](int64_t px, int64_t py) { return m_pData[(py * m_nWidth + px) * 4]; };
  // The outermost pixels lack some neighbours and stay as Create left them, black and opaque.
  // Adding 1 to py, rather than subtracting it from the unsigned height, keeps an empty buffer
  // from wrapping around.
  for (int64_t py = 1; py + 1 < static_cast<int64_t>(m_nHeight); ++py) {
    for (int64_t px = 1; px + 1 < static_cast<int64_t>(m_nWidth); ++px) {
      // At level 5, a centre of 100 among neighbours of 90 gives 900 - 720 = 180, while a flat
      // area keeps its value.
      double s = a * b * at(px, py);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx != 0 || dy != 0) {
            s -= a * at(px + dx, py + dy);
          }
        }
      }
      uint8_t* out = sharpened->m_pData.get() + (py * m_nWidth + px) * 4;
      // The sum can leave the byte range on either side of a strong edge, so it is clamped before
      // the cast.
      out[0] = out[1] = out[2] = static_cast<uint8_t>(std::min(255.0, std::max(0.0, s)));
      out[3] = m_pData[(py * m_nWidth + px) * 4 + 3];
    }
  }
  return sharpened;
}

} // namespace Tovo::Images
