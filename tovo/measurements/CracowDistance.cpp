#include "tovo/measurements/CracowDistance.h"

#include <cmath>

namespace Tovo::Measurements {

std::optional<float> CracowDistance::Along(const Math::Point& origin, const Math::Point& directionFrom,
                                           const Math::Point& directionTo, const Math::Point& lineA,
                                           const Math::Point& lineB)
{
    // origin + t d meets lineA + s e where t = cross(lineA - origin, e) / cross(d, e); the
    // heights are dropped.
    const double dx = double(directionTo.x) - directionFrom.x, dy = double(directionTo.y) - directionFrom.y;
    const double ex = double(lineB.x) - lineA.x, ey = double(lineB.y) - lineA.y;
    const double dLength = std::hypot(dx, dy), eLength = std::hypot(ex, ey);
    const double cross = dx * ey - dy * ex;
    // Parallel within one part in a million of the two lengths (sine of the angle below 1e-6).
    if (dLength == 0.0 || eLength == 0.0 || std::abs(cross) <= 1e-6 * dLength * eLength)
        return std::nullopt;
    const double ax = double(lineA.x) - origin.x, ay = double(lineA.y) - origin.y;
    const double t = (ax * ey - ay * ex) / cross;
    return static_cast<float>(std::abs(t) * dLength);
}

} // namespace Tovo::Measurements
