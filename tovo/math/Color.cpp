#include "tovo/math/Color.h"

#include <cmath>

namespace Tovo::Math {

namespace {

// channel × 255 in double, truncated to an unsigned 32-bit value. The conversion goes through
// a 64-bit signed integer, which gives the same wrap-around for negative channels as the
// stored files saw, without the undefined double-to-unsigned conversion; NaN and values
// beyond the 64-bit range give 0.
std::uint32_t PackedChannel(float channel) {
  const double scaled = static_cast<double>(channel) * 255.0;
  if (!(scaled > -9.2e18 && scaled < 9.2e18))
    return 0;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled));
}

// channel × 255 truncated to int; NaN and values beyond the int range give 0.
int Channel255(float channel) {
  const float scaled = channel * 255.0f;
  if (!(scaled > -2147483520.0f && scaled < 2147483520.0f))
    return 0;
  return static_cast<int>(scaled);
}

} // namespace

std::uint32_t Color::ToRGB() const {
  // Added, not masked: a channel above 1 spills into the next byte, as the stored values do.
  return PackedChannel(r) + (PackedChannel(g) << 8) + (PackedChannel(b) << 16);
}

std::uint32_t Color::ToRGBA() const { return ToRGB() + (PackedChannel(a) << 24); }

void Color::SetRGB(std::uint32_t packed) {
  r = static_cast<float>((packed & 0xFFu) / 255.0);
  g = static_cast<float>(((packed >> 8) & 0xFFu) / 255.0);
  b = static_cast<float>(((packed >> 16) & 0xFFu) / 255.0);
}

void Color::SetRGBA(std::uint32_t packed) {
  SetRGB(packed);
  a = static_cast<float>((packed >> 24) / 255.0);
}

void Color::SetRGB255(int red, int green, int blue) {
  r = static_cast<float>(red & 0xFF) / 255.0f;
  g = static_cast<float>(green & 0xFF) / 255.0f;
  b = static_cast<float>(blue & 0xFF) / 255.0f;
}

int Color::Red255() const { return Channel255(r); }

int Color::Green255() const { return Channel255(g); }

int Color::Blue255() const { return Channel255(b); }

void Color::InitFromAlphaRGB(float alpha, float red, float green, float blue) {
  r = red;
  g = green;
  b = blue;
  a = alpha;
}

} // namespace Tovo::Math
