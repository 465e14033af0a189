#pragma once
#include "tovo/math/Point.h"

#include <cstdint>

namespace Tovo::Geometry {

/// Element of a mesh's face array. With p0, p1, p2 the corner positions the face normal is
/// (p2 − p1) × (p0 − p1), so the corner order sets the facing.
struct Face
{
    /// Drawn and lit with the vertex normals; only such faces add to the vertex normals.
    static constexpr uint16_t SmoothFlag = 0x01;
    /// The face belongs to a segment whose number is the high byte of the flags.
    static constexpr uint16_t SegmentFlag = 0x02;
    /// The face is selected.
    static constexpr uint16_t SelectedFlag = 0x04;

    /// Corners 0, zero normal, flags 0.
    Face() = default;
    /// Face with the given corners; zero normal, flags 0.
    Face(int a, int b, int c)
        : corners{a, b, c}
    {
    }

    int32_t corners[3] = {0, 0, 0};
    Math::Point normal;
    uint16_t flags = 0;
};

} // namespace Tovo::Geometry
