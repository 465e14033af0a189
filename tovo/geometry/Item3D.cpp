/*
 * Gives the default traversal, in which an item visits only itself.
 */
#include "tovo/geometry/Item3D.h"

namespace Tovo::Geometry {

void Item3D::ForEachItem(const std::function<void(Item3D*)>& function) { function(this); }

} // namespace Tovo::Geometry
