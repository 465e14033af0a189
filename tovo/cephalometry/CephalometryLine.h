#pragma once
// A line of a cephalometric analysis between two of its landmarks.

#include <string>

namespace Tovo::Cephalometry {

/// A line through the landmarks at positions p1 and p2 (kind 0), or perpendicular through p1
/// (kind 1) or p2 (kind 2).
struct CephalometryLine {
    int id = 0;
    std::wstring name;
    std::wstring sign;
    int p1 = 0;
    int p2 = 0;
    int red = 0;
    int green = 0;
    int blue = 255;
    int kind = 0;
};

} // namespace Tovo::Cephalometry
