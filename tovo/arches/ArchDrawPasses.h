#pragma once
// The two passes in which the arches are drawn over the meshes.

#include <functional>

namespace Tovo::Arches {

/// Calls draw twice, as the arches are seen: first through the meshes (depth test off) with
/// hiddenAlpha, then depth-tested with alpha 1. The depth test and the lighting are left as found,
/// whatever draw sets.
void DrawThroughMeshesThenOver(float hiddenAlpha, const std::function<void(float alpha)>& draw);

} // namespace Tovo::Arches
