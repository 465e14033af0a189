/*
 * Picks the 3D mouse connection and turns raw motion into view motion.
 */
#include "tovo/components/SpaceMouse.h"

#include "tovo/components/SpnavSpaceMouse.h"

namespace Tovo::Components {

std::unique_ptr<SpaceMouse> SpaceMouse::Open()
{
    if (std::unique_ptr<SpaceMouse> device = SpnavSpaceMouse::Connect())
        return device;
    return std::make_unique<NullSpaceMouse>();
}

// A raw value of 200 becomes 0.1 in the first two places and -0.1 in the other four.
SpaceMouse::ViewMotion SpaceMouse::ToViewMotion(const RawMotion& raw)
{
    constexpr float kScale = 0.0005f;
    return {static_cast<float>(raw[0]) * kScale,  static_cast<float>(raw[1]) * kScale,
            -static_cast<float>(raw[2]) * kScale, -static_cast<float>(raw[3]) * kScale,
            -static_cast<float>(raw[4]) * kScale, -static_cast<float>(raw[5]) * kScale};
}

} // namespace Tovo::Components
