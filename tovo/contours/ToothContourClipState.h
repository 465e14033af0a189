#pragma once
// What the clipping of a tooth keeps for one contour point.

#include "tovo/math/MeshEdge.h"

#include <vector>

namespace Tovo::Contours {

/// The clip record of one contour point: the chain of working-mesh edges along which the segment
/// from this point to the next one cut the jaw. The separation of the clipped tooth cuts the
/// face adjacency along these edges.
class ToothContourClipState
{
public:
    /// The cut edge chain, in cutting order.
    std::vector<Math::MeshEdge>& GetCutEdges() { return m_CutEdges; }
    const std::vector<Math::MeshEdge>& GetCutEdges() const { return m_CutEdges; }

private:
    std::vector<Math::MeshEdge> m_CutEdges;
};

} // namespace Tovo::Contours
