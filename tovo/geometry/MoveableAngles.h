#pragma once
// Angles of the scene items' manipulators and drags.

namespace Tovo::Geometry::MoveableAngles {

/// The item transforms convert angles with this value of pi (stored drags and ring angles rely
/// on it), not with the exact constant.
inline constexpr double ItemPi = 3.1415;

inline double ToRadians(double degrees)
{
    return degrees * ItemPi / 180.0;
}

inline double ToDegrees(double radians)
{
    return radians * 180.0 / ItemPi;
}

} // namespace Tovo::Geometry::MoveableAngles
