#pragma once
#include "tovo/geometry/Vertex.h"

#include <cstdint>

namespace Tovo::Geometry {

/// Vertex of the work arrays that plane cuts grow.
struct ClipVertex
{
    /// Both ints 0 and a zero vertex.
    ClipVertex() = default;
    /// Work vertex at a position.
    explicit ClipVertex(const Math::Point& point)
        : vertex(point)
    {
    }

    /// Flag byte of the second int (the section flag or the used flag).
    uint8_t GetFlagByte() const { return static_cast<uint8_t>(flags & 0xFF); }
    /// Replaces the flag byte of the second int; its upper bits stay.
    void SetFlagByte(uint8_t value) { flags = (flags & ~0xFF) | value; }

    /// Side flags during classification, the vertex's new index afterwards.
    int32_t index = 0;
    /// Low byte: flag byte.
    int32_t flags = 0;
    Vertex vertex;
};

} // namespace Tovo::Geometry
