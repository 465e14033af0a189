#pragma once
// The colour the scene draws a mesh in.

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Color.h"

namespace Tovo::Geometry {

/// The mesh's own colour, or for a grouped mesh its outermost group's colour; false (colour
/// untouched) for a grouped mesh whose outermost group is hidden or missing, which is not drawn.
inline bool ObjectPaintColour(Geometry& scene, GeometryObject* object, Math::Color& colour)
{
    if (object->GetParameters()->groupId == -1) {
        colour = object->GetParameters()->color;
        return true;
    }
    Moveable* outermost = scene.GetOutermostGroup(object);
    if (!outermost || outermost == object || !outermost->IsVisible())
        return false;
    colour = outermost->GetParameters()->color;
    return true;
}

} // namespace Tovo::Geometry
