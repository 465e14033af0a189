#pragma once
// A picture in memory: the buffer that slice, section and panoramic images are built in.
#include <cstdint>
#include <memory>

class QImage;

namespace Tovo::Math {
struct Color;
}

namespace Tovo::Layers {
class Layer;
}

namespace Tovo::Images {

class ImageBuffer {
public:
  /// Pixel formats: 0 four bytes blue, green, red, alpha; 2 16-bit grey; 3 two bytes; else one byte.
  enum Format { FormatBGRA = 0, FormatGrey16 = 2, FormatTwoBytes = 3 };

  /// Empty buffer of a format.
  explicit ImageBuffer(int format = FormatBGRA);
  ~ImageBuffer();
  /// Copy in this buffer's own format (empty when the memory cannot be had).
  ImageBuffer(const ImageBuffer& other);
  /// Takes the source's width x height and copies its pixels; empty when the memory cannot be had.
  ImageBuffer& operator=(const ImageBuffer& other);

  /// Sizes the buffer (new memory only when the size changes) and zeroes every byte; false with
  /// the old pixels kept when the memory cannot be had.
  bool Create(uint32_t width, uint32_t height);
  /// Zeroes the pixels.
  void Clear();
  /// Fills a four-byte buffer from an RGB32/ARGB32 picture or an 8-bit indexed one (alpha 255).
  bool LoadFromQImage(const QImage& picture);
  /// Grey picture of a layer windowed by low..high, tinted where a mask bit is set.
  bool CreateFromLayerWindow(const Tovo::Layers::Layer& layer, uint16_t low, uint16_t high,
                             const uint8_t* maskBits, const Tovo::Math::Color& tint);
  /// Copies a four-byte source with its top left corner at (x, y), clipped to this buffer.
  void Blit(int x, int y, const ImageBuffer& source);

  /// The pixel bytes (null while empty).
  uint8_t* GetData() { return m_pData.get(); }
  /// The pixel bytes (null while empty).
  const uint8_t* GetData() const { return m_pData.get(); }
  /// Width in pixels.
  uint32_t GetWidth() const { return m_nWidth; }
  /// Height in pixels.
  uint32_t GetHeight() const { return m_nHeight; }
  /// The pixel format.
  int GetFormat() const { return m_nFormat; }
  /// Bytes per pixel of the format.
  uint32_t GetBytesPerPixel() const;

private:
  std::unique_ptr<uint8_t[]> m_pData;
  uint32_t m_nWidth = 0;
  uint32_t m_nHeight = 0;
  int m_nFormat = FormatBGRA;
};

} // namespace Tovo::Images
