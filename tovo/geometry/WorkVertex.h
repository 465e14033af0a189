#pragma once
#include "tovo/math/VectorD.h"

#include <cstdint>

namespace Tovo::Geometry {

/// Vertex of the working copy of a jaw mesh that the tooth-contour engine cuts and fills.
/// All zero by default.
struct WorkVertex
{
    /// All zero.
    WorkVertex() = default;
    /// Vertex at a position with a normal; link and flag zero.
    WorkVertex(const Math::VectorD& point, const Math::VectorD& direction)
        : position(point)
        , normal(direction)
    {
    }

    /// A new index, an inner-ring vertex or a state value, depending on the operation (-1: none).
    int32_t link = 0;
    /// Flag of the current operation.
    uint8_t flag = 0;
    Math::VectorD position;
    /// The vertex normal when copied from a mesh; a scratch direction in the hole fills.
    Math::VectorD normal;
};

} // namespace Tovo::Geometry
