#pragma once
// A picture in memory: the buffer that slice, section and panoramic images are built in.
#include <cstdint>
#include <memory>
#include <vector>

class QImage;

namespace Tovo::Math {
struct Color;
}

namespace Tovo::Layers {
class Layer;
}

namespace Tovo::Images {

/// One point of a colour map: colour (0..1) at a position on the map's scale.
struct ColorMapPoint {
  float r, g, b;
  int position;
};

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

  /// Sizes the buffer (new memory only when the size changes) and zeroes every byte; unless
  /// keepAlphaZero, the alpha byte of every pixel (formats 0 and 3) becomes 255. False with the
  /// old pixels kept when the memory cannot be had.
  bool Create(uint32_t width, uint32_t height, bool keepAlphaZero = true);
  /// Zeroes the pixels.
  void Clear();
  /// Becomes a four-byte buffer of an RGB32 picture or an 8-bit indexed one (alpha 255); false
  /// with one log line for any other picture format (ARGB32 included).
  bool LoadFromQImage(const QImage& picture);
  /// Grey picture of a layer windowed by low..high, tinted where a mask bit is set.
  bool CreateFromLayerWindow(const Tovo::Layers::Layer& layer, uint16_t low, uint16_t high,
                             const uint8_t* maskBits, const Tovo::Math::Color& tint);
  /// Sets every alpha byte to 255 and, for format 0 with at least two points (sorted by
  /// position), the colours interpolated across each row by position; bytes 0, 1, 2 are red,
  /// green, blue (the order GL_RGBA uploads). (ImageBuffer_ColorMap.cpp)
  void FillFromColorMap(const std::vector<ColorMapPoint>& points);
  /// A slice picture of a layer windowed by low..high (low 0xFFFF: the layer's minimum, high 0:
  /// its maximum). With toPowerOfTwo or a limit the sides are rounded up to powers of two, and a
  /// side beyond the limit (rounded the same way) takes every (side / limit)-th sample; pixels no
  /// sample reaches stay 0. Format 2: (v - low) x 65535 / (high - low). Format 0 with colourMap
  /// (a one-row format-0 strip of red, green, blue bytes; false for another format, an empty
  /// strip leaves the buffer clear): colour of the map entry of v over the owning volume's value
  /// range and the windowed value as alpha, all four bytes 0 outside the open window. False when
  /// the buffer cannot be sized. (ImageBuffer_ColorMap.cpp)
  bool CreateFromLayer(const Tovo::Layers::Layer& layer, bool toPowerOfTwo, uint32_t limit,
                       uint16_t low, uint16_t high, const ImageBuffer* colorMap);
  /// Copies a four-byte source with its top left corner at (x, y), clipped to this buffer.
  void Blit(int x, int y, const ImageBuffer& source);
  /// Sets the alpha byte of every pixel (formats 0 and 3; nothing for the others).
  void SetAlpha(uint8_t value);
  /// Copies the buffer into an RGB32/ARGB32 picture of exactly its size: format 0 byte for
  /// byte, format 3 its luminance into all four bytes, formats 1 and 2 nothing. False for a
  /// picture of another size or format.
  bool CopyToQImage(QImage& picture) const;
  /// Draws a format-0 buffer into an RGB32/ARGB32 picture with its top left pixel at (x, y),
  /// clipped to the picture; false for another picture format.
  bool DrawIntoQImage(QImage& picture, int x, int y) const;
  /// A format-0 copy sharpened with a 3 x 3 kernel of the level (2 to 5, anything else the
  /// mildest) on byte 0, the border pixels zero; null when this buffer is not format 0 or the
  /// copy cannot be had.
  std::unique_ptr<ImageBuffer> CreateSharpened(char level) const;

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
