/*
 * Looks up the scene's current tooth once and hands out its bracket, mesh and world matrix
 * together, so that Placed can carry bracket points from mesh coordinates into the view.
 */
#include "tovo/geometry/CurrentToothBracket.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

namespace Tovo::Geometry {

CurrentToothBracket CurrentToothBracket::Of(const Geometry& scene)
{
    CurrentToothBracket found;
    const int toothIndex = scene.GetParameters().currentToothIndex;
    found.bracket = scene.GetTooth(toothIndex);
    // The mesh lookup takes an unsigned index; a negative one would wrap to a huge value, so it
    // yields null here instead.
    found.tooth = toothIndex >= 0 ? scene.GetObjectOfTooth(static_cast<unsigned>(toothIndex)) : nullptr;
    if (found.tooth)
        scene.GetObjectMatrix(found.world, found.tooth->GetObjectId());
    return found;
}

Math::Matrix CurrentToothBracket::Placed(const Math::Matrix& view) const
{
    Math::Matrix placed = view;
    placed.Multiply(world);
    return placed;
}

} // namespace Tovo::Geometry
