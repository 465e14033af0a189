#pragma once
#include "tovo/math/VectorD.h"

#include <cstdint>

namespace Tovo::Geometry {

/// Double-precision work vertex of mesh booleans and contour jobs.
struct ClipVertexD
{
    /// All zero.
    ClipVertexD() = default;
    /// Work vertex at a position.
    explicit ClipVertexD(const Math::VectorD& point)
        : position(point)
    {
    }

    /// Link or new index.
    int32_t index = 0;
    /// Low byte: flag byte.
    int32_t flags = 0;
    Math::VectorD position;
    /// Vertex normal when built from a mesh, a scratch direction otherwise.
    Math::VectorD direction;
};

} // namespace Tovo::Geometry
