#pragma once
// Four-float colour and the packed forms that Settings.xml and the study file store.
#include <cstdint>

namespace Tovo::OpenGL {
class GLExtensions;
}

namespace Tovo::Math {

/// Colour of four floats in 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  /// All channels zero.
  Color() = default;
  /// Colour from its four channels.
  Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

  /// R + (G << 8) + (B << 16), each channel × 255 truncated; the terms are added, not masked.
  std::uint32_t ToRGB() const;
  /// R + (G << 8) + (B << 16) + (A << 24), formed like ToRGB.
  std::uint32_t ToRGBA() const;
  /// Sets r, g, b from the low three bytes of packed (0x00BBGGRR); alpha unchanged.
  void SetRGB(std::uint32_t packed);
  /// Sets r, g, b, a from packed 0xAABBGGRR.
  void SetRGBA(std::uint32_t packed);
  /// Sets r, g, b from the low byte of each argument / 255; alpha unchanged.
  void SetRGB255(int red, int green, int blue);
  /// Red × 255 truncated.
  int Red255() const;
  /// Green × 255 truncated.
  int Green255() const;
  /// Blue × 255 truncated.
  int Blue255() const;
  /// Sets the channels, alpha given first (gradient stops keep their position there).
  void InitFromAlphaRGB(float alpha, float red, float green, float blue);
  /// glColor4f of the channels with alpha, past the table's colour factors.
  void SetGLColor(float alpha) const;
  /// The channels with alpha through the table's Color, so that the colour factors apply.
  void SetGLColorScaled(const OpenGL::GLExtensions& table, float alpha) const;
};

} // namespace Tovo::Math
