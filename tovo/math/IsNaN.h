#pragma once
// NaN test for floats.
#include <cmath>

namespace Tovo::Math {

/// True for a NaN.
inline bool IsNaN(float value) { return std::isnan(value); }

} // namespace Tovo::Math
