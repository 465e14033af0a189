#pragma once
// One picture of a section of the volume to render, and the renderer that takes a whole list of
// them in one pass (LayerContainer_Images.cpp): the strips of the panoramic picture and the
// cross-sections of a page lie side by side and read the same layers row by row.
#include "tovo/layers/SectionFrame.h"
#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Images {
class ImageBuffer;
}

namespace Tovo::Layers {

class LayerContainer;

struct SectionJob {
  Tovo::Images::ImageBuffer* out = nullptr;  ///< rendered at its own size
  SectionFrame frame;
  float scaleU = 1.0f;                       ///< millimetres per pixel along a row
  float scaleV = 1.0f;                       ///< millimetres per pixel down a column
  float offsets[2] = {0.0f, 0.0f};           ///< pan in pixels
  Tovo::Math::Point centre;                  ///< the volume point at the picture's centre
  int sharpen = 0;
};

/// Renders every job as LayerContainer::RenderSectionImage renders one, the same pixels; the rows
/// of all of them are shared among the worker threads at once, row r of every job in turn.
void RenderSections(const LayerContainer& volume, const std::vector<SectionJob>& jobs);

} // namespace Tovo::Layers
