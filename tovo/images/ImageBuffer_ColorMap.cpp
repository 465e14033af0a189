/*
 * Colours four-byte buffers and draws layer slices. FillFromColorMap turns a sorted list of colour
 * points into a strip of red, green, blue bytes, and CreateFromLayer can take such a strip as its
 * colorMap to look up sample colours. Both write into memory sized by Create: the first needs a
 * buffer that is already sized, the second sizes its own and relies on Create's zeroing for the
 * pixels it skips.
 */
#include "tovo/images/ImageBuffer.h"

#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"

#include <algorithm>

namespace Tovo::Images {

namespace {

uint8_t ToByte(float channel)
{
  // Clamping comes before the cast because a float outside the byte range has no defined
  // conversion, and columns before the first point extrapolate. The cast truncates: 0.5 gives 127.
  return static_cast<uint8_t>(std::clamp(channel * 255.0f, 0.0f, 255.0f));
}

} // namespace

void ImageBuffer::FillFromColorMap(const std::vector<ColorMapPoint>& points)
{
  if (m_nFormat != FormatBGRA || !m_pData) {
    return;
  }
  const size_t pixels = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t k = 0; k < pixels; ++k) {
    m_pData[k * 4 + 3] = 255;
  }
  if (points.size() < 2 || m_nWidth < 2) {
    return;
  }
  const int64_t last = points.back().position;
  size_t segment = 0;
  for (uint32_t j = 0; j + 1 < m_nWidth; ++j) {
    // Column j on the map's scale: with 256 columns and a last position of 4095, column 128 stands
    // at 2047.
    const int64_t b = static_cast<int64_t>(j) * last / m_nWidth;
    // Several points can fall between two columns of a narrow strip: move on past all of them.
    while (segment + 2 < points.size() && points[segment + 1].position < b) {
      ++segment;
    }
    const ColorMapPoint& p0 = points[segment];
    const ColorMapPoint& p1 = points[segment + 1];
    const float fraction = p1.position != p0.position
                               ? static_cast<float>(b - p0.position) / static_cast<float>(p1.position - p0.position)
                               : 0.0f;
    const uint8_t rgb[3] = {ToByte(p0.r + (p1.r - p0.r) * fraction), ToByte(p0.g + (p1.g - p0.g) * fraction),
                            ToByte(p0.b + (p1.b - p0.b) * fraction)};
    for (uint32_t row = 0; row < m_nHeight; ++row) {
      uint8_t* pixel = m_pData.get() + (static_cast<size_t>(row) * m_nWidth + j) * 4;
      std::copy(rgb, rgb + 3, pixel);
      // The next pass overwrites this copy; only the last column, which the loop stops short of,
      // keeps its neighbour's colour.
      std::copy(rgb, rgb + 3, pixel + 4);
    }
  }
}

bool ImageBuffer::CreateFromLayer(const Tovo::Layers::Layer& layer, bool toPowerOfTwo, uint32_t limit,
                                  uint16_t low, uint16_t high, const ImageBuffer* colorMap)
{
  const uint32_t layerWidth = layer.GetWidth();
  const uint32_t layerHeight = layer.GetHeight();
  uint32_t width = layerWidth;
  uint32_t height = layerHeight;
  // A side beyond the limit takes every step-th sample; the rest of a rounded-up side stays 0.
  uint32_t stepX = 1;
  uint32_t stepY = 1;
  // A 600-sample row with limit 500: width becomes 1024 and limit 512, so stepX is 2 and columns 0
  // to 299 take samples 0 to 598.
  if (toPowerOfTwo || limit != 0) {
    Tovo::Layers::LayerContainer::RoundUpToPowerOfTwo(width);
    Tovo::Layers::LayerContainer::RoundUpToPowerOfTwo(height);
    if (limit != 0) {
      Tovo::Layers::LayerContainer::RoundUpToPowerOfTwo(limit);
      if (width > limit) {
        stepX = width / limit;
        width = limit;
      }
      if (height > limit) {
        stepY = height / limit;
        height = limit;
      }
    }
  }
  if (!Create(width, height)) {
    return false;
  }
  if (colorMap && (m_nFormat != FormatBGRA || colorMap->GetFormat() != FormatBGRA)) {
    return false;
  }
  const uint16_t* samples = layer.GetData();
  if (!samples || (m_nFormat != FormatGrey16 && m_nFormat != FormatBGRA) || (colorMap && !colorMap->GetData())) {
    return true;
  }
  if (low == 0xFFFF) {
    low = layer.GetMinValue();
  }
  if (high == 0) {
    high = layer.GetMaxValue();
  }
  // At least 1, so an empty window cannot divide by zero: format 2 then shows every sample above
  // low as 65535, and format 0 gets alpha 0 throughout.
  const int64_t window = high > low ? high - low : 1;
  const Tovo::Layers::LayerContainer* owner = layer.GetOwner();
  // Colours follow the volume's range, so a value keeps its colour whatever the window; the window
  // then decides only visibility and alpha. Without an owner the window bounds serve as the range.
  const int64_t mapLow = owner ? owner->GetMinValue() : low;
  const int64_t mapRange = std::max<int64_t>(1, (owner ? owner->GetMaxValue() : high) - mapLow);
  const int64_t mapWidth = colorMap ? colorMap->GetWidth() : 0;

  for (uint32_t y = 0, sy = 0; y < height && sy < layerHeight; ++y, sy += stepY) {
    for (uint32_t x = 0, sx = 0; x < width && sx < layerWidth; ++x, sx += stepX) {
      const int64_t v = samples[static_cast<size_t>(sy) * layerWidth + sx];
      const size_t index = static_cast<size_t>(y) * width + x;
      if (m_nFormat == FormatGrey16) {
        const int64_t value = std::clamp<int64_t>((v - low) * 65535 / window, 0, 65535);
        reinterpret_cast<uint16_t*>(m_pData.get())[index] = static_cast<uint16_t>(value);
        continue;
      }
      uint8_t* pixel = m_pData.get() + index * 4;
      if (colorMap) {
        // Outside the open window the texel stays transparent black.
        if (v <= low || v >= high) {
          continue;
        }
        pixel[3] = static_cast<uint8_t>((v - low) * 255 / window);
        // The highest sample of the volume maps to the strip's last entry, not one past it.
        const int64_t entry = std::clamp<int64_t>(mapWidth * (v - mapLow) / mapRange, 0, mapWidth - 1);
        std::copy(colorMap->GetData() + entry * 4, colorMap->GetData() + entry * 4 + 3, pixel);
      } else {
        // Alpha is 0 above the window too, yet the grey there is still 255.
        pixel[3] = (v <= low || v >= high) ? 0 : static_cast<uint8_t>((v - low) * 255 / window);
        const uint8_t grey = static_cast<uint8_t>(std::clamp<int64_t>((v - low) * 255 / window, 0, 255));
        pixel[0] = pixel[1] = pixel[2] = grey;
      }
    }
  }
  return true;
}

} // namespace Tovo::Images
