// Whether one side of a clipped crown needs a wall toward its neighbour.
#include "tovo/contours/ToothContour.h"

#include "tovo/math/PlaneD.h"

#include <cmath>

namespace Tovo::Contours {

namespace {

// A contact chain shorter than this never needs a wall; a longer one needs it once a vertex
// bows out of the plane through its ends and the tooth's centre by more than the limit.
constexpr size_t SideWallMinimumEdges = 10;
constexpr double SideWallBowLimit = 0.8;

} // namespace

bool ToothContour::NeedsSideWall(const std::vector<Geometry::WorkVertex>& vertices, const Math::VectorD& centre,
                                 int side) const
{
    if (side != 0 && side != 1)
        return false;
    const std::vector<Math::MeshEdge>& chain = side == 0 ? m_RightContactEdges : m_LeftContactEdges;
    if (chain.size() < SideWallMinimumEdges)
        return false;
    const Math::VectorD& a = vertices[static_cast<size_t>(chain.front().firstVertex)].position;
    const Math::VectorD& b = vertices[static_cast<size_t>(chain.back().secondVertex)].position;
    Math::PlaneD across;
    across.SetFromPointAndNormal(a, b - a);
    const Math::VectorD projected = across.ProjectPoint(centre);
    Math::PlaneD through;
    through.SetFromPoints(a, projected, b);
    for (size_t i = 1; i < chain.size(); ++i) {
        if (through.Distance(vertices[static_cast<size_t>(chain[i].firstVertex)].position) > SideWallBowLimit)
            return true;
    }
    return false;
}

} // namespace Tovo::Contours
