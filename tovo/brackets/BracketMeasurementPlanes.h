#pragma once
// The points and planes the seven bracket measurements are taken between.

#include "tovo/math/Plane.h"
#include "tovo/math/Point.h"

namespace Tovo::Brackets {

/// With E the contour's start end: the slot plane (through slot points 0 and 1, across the slot's
/// own frame), the plane through E across the tooth axis, the horizontal plane through the slot
/// centre, and where the axis crosses the slot plane between its two points (when it does).
struct BracketMeasurementPlanes {
    Math::Point startEnd;
    Math::Point slotCentre;
    Math::Point ringCentre;
    Math::Plane slotPlane;
    Math::Plane acrossAxis;
    Math::Plane horizontal;
    bool axisCrosses = false;
    Math::Point axisCrossing;
};

} // namespace Tovo::Brackets
