#pragma once
// A maxilla of three dome crowns in a row on a deep gum slab (crown centres 5.5 mm apart at
// y = 6, radius 2.5, height 3): deep and wide enough that the faces around every tooth lie on
// top, as the segmentation's contour drawing and clipping need.
#include "tests/geometry/ProceduralJaw.h"

namespace Tovo::Test {

inline ProceduralJawShape ThreeCrownMaxilla()
{
    ProceduralJawShape shape;
    shape.cellsX = 88;
    shape.cellsY = 48;
    shape.cell = 0.25f;
    shape.bottom = -12.0f;
    for (int t = 0; t < 3; ++t)
        shape.crowns.push_back({5.5f + 5.5f * static_cast<float>(t), 6.0f, 2.5f, 3.0f});
    return shape;
}

} // namespace Tovo::Test
