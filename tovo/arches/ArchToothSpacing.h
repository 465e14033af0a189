#pragma once
// The spacing of the teeth laid out along an arch curve.

#include <array>

namespace Tovo::Arches {

/// The space kept around one tooth along a curve (mm): the first addition ahead of its width,
/// the gap to its neighbour and the second addition behind it.
struct ToothSpacing {
    float firstAddition = 0.0f;
    float gap = 0.0f;
    float secondAddition = 0.0f;
};

/// One side of a jaw: teeth 1 to 8 counted from the midline.
using ToothSpacingSet = std::array<ToothSpacing, 8>;

} // namespace Tovo::Arches
