#pragma once
// The frame of a section picture: pixel steps and the slab across it, in volume millimetres.
#include "tovo/math/Point.h"

namespace Tovo::Layers {

struct SectionFrame {
  Tovo::Math::Vector axisU;          ///< from one pixel to the next along a row
  Tovo::Math::Vector axisV;          ///< from one row to the next
  Tovo::Math::Vector thicknessFrom;  ///< slab direction and depth at the left edge
  Tovo::Math::Vector thicknessTo;    ///< slab direction and depth at the right edge
};

} // namespace Tovo::Layers
