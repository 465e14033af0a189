#pragma once
// Options of one mesh import, filled by the import dialog and passed by pointer.

#include "tovo/math/Vector.h"

namespace Tovo::Geometry::Importers {

/// Options of one mesh import. The importers apply offset, invert and scale; the scene applies
/// the rotation and the centring.
struct ImportParameters
{
    /// Added to every vertex position after scaling.
    Math::Vector offset;
    /// The scene moves the imported mesh so that its box centre lies at the origin.
    bool centre = true;
    /// The importers reverse the corner order of every triangle.
    bool invert = false;
    /// Multiplies every coordinate.
    float scale = 1.0f;
    /// Rotations about x, y and z in degrees, applied by the scene in that order.
    double rotation[3] = {0.0, 0.0, 0.0};
};

} // namespace Tovo::Geometry::Importers
