#pragma once
// The state record of a reference plane.

#include "tovo/math/Color.h"
#include "tovo/math/GeometryObjectPoint.h"

#include <array>
#include <string>

namespace Tovo::Measurements {

/// Everything that undo restores of a reference plane: name, the three defining points in the
/// coordinates of their meshes with their set flags, the visible flag, the kept colour and the
/// three projection choices.
struct CustomPlaneState {
    std::wstring name;
    std::array<Math::GeometryObjectPoint, 3> points{};
    std::array<bool, 3> pointSet{};
    bool visible = true;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool projectMeasurements = false;
    bool projectMaxillaTeethMeasurements = false;
    bool projectMandibleTeethMeasurements = false;
};

} // namespace Tovo::Measurements
