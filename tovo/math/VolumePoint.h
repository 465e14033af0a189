#pragma once
// Point picked in the volume, as the views send it through Qt signals.
#include "tovo/math/Point.h"

#include <QMetaType>
#include <cstdint>

namespace Tovo::Math {

/// World-coordinate point picked in the volume and two bytes whose meaning the emitting view
/// sets (together the 16-bit sample field); all zero by default.
struct VolumePoint {
  Point point;
  std::uint8_t sample = 0;
  std::uint8_t flags = 0;

  /// Zero point and bytes.
  VolumePoint() = default;
  /// Picked point with its two bytes.
  explicit VolumePoint(const Point& p, std::uint8_t s = 0, std::uint8_t f = 0)
      : point(p), sample(s), flags(f) {}
};

} // namespace Tovo::Math

Q_DECLARE_METATYPE(Tovo::Math::VolumePoint)
