#pragma once
// The derived distances of the Cracow analysis, measured in the occlusal plane.

#include "tovo/math/Point.h"

#include <optional>

namespace Tovo::Measurements {

class CracowDistance {
public:
    /// The distance from origin, along the direction from directionFrom to directionTo, to the line
    /// through lineA and lineB, all projected onto the horizontal plane z = 0. Nothing when the
    /// two lines are parallel (they never meet) or either has no direction.
    static std::optional<float> Along(const Math::Point& origin, const Math::Point& directionFrom,
                                      const Math::Point& directionTo, const Math::Point& lineA,
                                      const Math::Point& lineB);
};

} // namespace Tovo::Measurements
