#pragma once
// Outline of a drill guide drawn on the jaw models.

#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Geometry {

/// The drill-guide region held by value in the scene's parameter block: three points spanning
/// the working plane, then the outline, and the lengths of the guide body (mm).
class DrillGuideRegion
{
public:
    /// Empty region with height 10, additional height 1 and thickness 2.
    DrillGuideRegion() = default;

    /// Points 0-2 span the working plane; points 3.. are the outline, as picked.
    std::vector<Math::Point> points;
    /// Extrusion of the body along the plane normal.
    float height = 10.0f;
    /// Distance of the outline plane below the working plane.
    float additionalHeight = 1.0f;
    /// Wall thickness of the guide.
    float thickness = 2.0f;
};

} // namespace Tovo::Geometry
