#pragma once
// Views of the picture-plane tests that scale by 1/32 (exact in floats) and show a chosen scene
// plane on the screen: front, screen (x, z) with depth -y; side, screen (z, y) with depth x;
// top, screen (x, y) with depth z.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

namespace Tovo::Test {

/// Front view: screen (x, z) / 32, depth -y / 32.
inline Tovo::Math::Matrix FrontView()
{
    Tovo::Math::Matrix view;
    view.m[0] = 1.0 / 32;
    view.m[5] = 0.0;
    view.m[6] = -1.0 / 32;
    view.m[9] = 1.0 / 32;
    view.m[10] = 0.0;
    return view;
}

/// Side view: screen (z, y) / 32, depth x / 32.
inline Tovo::Math::Matrix SideView()
{
    Tovo::Math::Matrix view;
    view.m[0] = 0.0;
    view.m[2] = 1.0 / 32;
    view.m[5] = 1.0 / 32;
    view.m[8] = 1.0 / 32;
    view.m[10] = 0.0;
    return view;
}

/// Top view: screen (x, y) / 32, depth z / 32.
inline Tovo::Math::Matrix TopView()
{
    Tovo::Math::Matrix view;
    view.m[0] = view.m[5] = view.m[10] = 1.0 / 32;
    return view;
}

/// The cursor (normalised device point) over the front view's scene point (x, ., z).
inline Tovo::Math::Point FrontCursor(float x, float z)
{
    return Tovo::Math::Point(x / 32.0f, z / 32.0f, 0.0f);
}

} // namespace Tovo::Test
