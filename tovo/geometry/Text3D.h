#pragma once
// The state of the 3D-text tool of a scene.

namespace Tovo::Geometry {

/// The 3D-text tool's state, held by value by its scene.
class Text3D {
public:
    Text3D() = default;
};

} // namespace Tovo::Geometry
