#pragma once
// A landmark of a cephalometric analysis: where the definition asks for it, and where the user
// placed it.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Point.h"

#include <string>

namespace Tovo::Cephalometry {

/// One landmark. Kind 0 is a free landmark that the user clicks; kinds 1 (projection), 2 (midpoint)
/// and 3 (crossing) are derived from the landmarks at positions Arg1 and Arg2.
struct CephalometryPoint {
    int id = 0;
    std::wstring name;
    /// Drawn as the landmark's label.
    std::wstring sign;
    std::wstring description;
    /// Index into the analysis's help pictures, and the landmark's pixel on that picture.
    int helpPictureId = 0;
    int pictureX = 0;
    int pictureY = 0;
    /// Where the landmark was placed (scene coordinates); zero until placed.
    Math::Point position;
    /// Placed (free landmark) or passed by the stepping (derived point).
    bool placed = false;
    int kind = 0;
    int arg1 = -1;
    int arg2 = -1;
    int red = 0;
    int green = 255;
    int blue = 0;
    /// For a tooth landmark: the picked point on a 3D object, with the object's id.
    Math::GeometryObjectPoint toothPoint;
    bool isToothPoint = false;

    /// Whether the landmark is one the user places (kind 0).
    bool IsFree() const { return kind == 0; }
};

} // namespace Tovo::Cephalometry
