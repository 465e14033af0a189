#pragma once
// A complete 3D arch for the set-up's tests: parabolic curves (upper 2 above, lower 2 below the
// plane z = 0) and seven tooth-point pairs per quadrant just inside them.

#include "tovo/arches/FiorelliArch.h"

#include <array>
#include <vector>

namespace Tovo::Test {

/// The upper or lower curve's point at x: 25 (1 - x^2 / 900) along y.
inline float FiorelliFixtureCurveY(float x) { return 25.0f * (1.0f - x * x / 900.0f); }

inline void MakeCompleteFiorelliArch(Arches::FiorelliArch& arch)
{
    for (const bool upper : {true, false}) {
        const float z = upper ? 2.0f : -2.0f;
        std::vector<Math::Point>& curve = arch.GetCurve(upper);
        for (int i = 0; i <= 20; ++i) {
            const float x = -30.0f + 3.0f * static_cast<float>(i);
            curve.emplace_back(x, FiorelliFixtureCurveY(x), z);
        }
        for (const int list : upper ? std::array<int, 2>{0, 1} : std::array<int, 2>{2, 3}) {
            const float side = list == 0 || list == 2 ? -1.0f : 1.0f;
            for (int k = 0; k < 7; ++k)
                for (const float at : {0.5f + 3.5f * static_cast<float>(k), 3.5f + 3.5f * static_cast<float>(k)}) {
                    const float x = side * at;
                    arch.GetToothPoints(list).emplace_back(x, FiorelliFixtureCurveY(x) - 0.4f, z);
                }
        }
    }
    arch.UpdateCurves();
}

} // namespace Tovo::Test
