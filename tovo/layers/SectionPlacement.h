#pragma once
// Where one strip of the panoramic picture, or one cross-section, lies in the volume and in
// the picture.
#include "tovo/math/Point.h"

namespace Tovo::Layers {

struct SectionPlacement {
  Tovo::Math::Vector axisU;   ///< the picture's row direction
  Tovo::Math::Vector axisV;   ///< the picture's vertical direction
  Tovo::Math::Point centre;   ///< the volume point at the centre of the strip or cell
  Tovo::Math::Point offset;   ///< the pan offset in pixels that was used
  int x = 0;                  ///< top-left pixel in the whole picture
  int y = 0;
  int width = 0;              ///< size in pixels
  int height = 0;
};

} // namespace Tovo::Layers
