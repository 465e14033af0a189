#pragma once
#include "tovo/math/Point.h"

namespace Tovo::Geometry {

/// Element of a mesh's vertex array: position, deformation displacement and normal.
struct Vertex
{
    /// All zero.
    Vertex() = default;
    /// Vertex at a position; displacement and normal zero.
    explicit Vertex(const Math::Point& point)
        : position(point)
    {
    }

    Math::Point position;
    /// Added to the position by the coloured drawing path.
    Math::Point displacement;
    Math::Point normal;
};

} // namespace Tovo::Geometry
