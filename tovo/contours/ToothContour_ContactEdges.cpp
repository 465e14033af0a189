// The stretches of a clipped crown's border where it touched its neighbours, and the clip data
// the cone step discards once the crown is finished.
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include <vector>

namespace Tovo::Contours {

namespace {

using Math::MeshEdge;
using Math::VectorD;

// Contact positions closer than this mean the teeth do not touch.
constexpr double NoContactGap = 0.2;
constexpr double NearestEdgeStart = 100.0;
constexpr size_t ShortestRightStretch = 10;

VectorD VertexPosition(const Geometry::GeometryObject& crown, int v)
{
    return VectorD(crown.GetVertices()[v].position);
}

// The shorter of the two arcs of the crown's longest border loop between the edges nearest to
// start and to end, in walking order; false when the loop or either edge cannot be found.
bool ContactStretch(const Geometry::GeometryObject& crown, const VectorD& start, const VectorD& end,
                    std::vector<MeshEdge>& stretch)
{
    std::vector<MeshEdge> loop;
    if (!crown.GetLargestBorderLoop(loop) || loop.empty())
        return false;
    const size_t n = loop.size();
    size_t startEdge = n;
    size_t endEdge = n;
    double startBest = NearestEdgeStart;
    double endBest = NearestEdgeStart;
    for (size_t e = 0; e < n; ++e) {
        loop[e].data = 0;
        const VectorD middle =
            (VertexPosition(crown, loop[e].firstVertex) + VertexPosition(crown, loop[e].secondVertex)).Scale(0.5);
        if ((middle - start).Length() < startBest) {
            startBest = (middle - start).Length();
            startEdge = e;
        }
        if ((middle - end).Length() < endBest) {
            endBest = (middle - end).Length();
            endEdge = e;
        }
    }
    if (startEdge == n || endEdge == n)
        return false;
    auto walk = [&](size_t from, size_t to, int mark) {
        double length = 0.0;
        std::vector<MeshEdge> arc;
        for (size_t e = from; e != to; e = (e + 1) % n) {
            loop[e].data = mark;
            length += (VertexPosition(crown, loop[e].secondVertex) - VertexPosition(crown, loop[e].firstVertex)).Length();
            arc.push_back(loop[e]);
        }
        return std::make_pair(length, arc);
    };
    const auto [forward, forwardArc] = walk(startEdge, endEdge, 1);
    const auto [backward, backwardArc] = walk(endEdge, startEdge, 2);
    stretch = backward > forward ? forwardArc : backwardArc;
    return true;
}

} // namespace

void ToothContour::FindRightContactEdges(const Geometry::GeometryObject& crown)
{
    if (m_RightNeighbour == -1 || (m_ContactStart - m_ContactEnd).Length() < NoContactGap)
        return;
    std::vector<MeshEdge> stretch;
    if (!ContactStretch(crown, m_ContactStart, m_ContactEnd, stretch))
        return;
    if (stretch.size() >= ShortestRightStretch)
        m_RightContactEdges = stretch;
    else
        m_RightContactEdges.clear();
}

void ToothContour::FindLeftContactEdges(const Geometry::GeometryObject& crown)
{
    if (m_LeftNeighbour == -1 || !m_Owner)
        return;
    const ToothContour* neighbour = m_Owner->GetToothContourAt(m_LeftNeighbour);
    if (!neighbour || (neighbour->m_ContactStart - neighbour->m_ContactEnd).Length() < NoContactGap)
        return;
    std::vector<MeshEdge> stretch;
    if (ContactStretch(crown, neighbour->m_ContactStart, neighbour->m_ContactEnd, stretch))
        m_LeftContactEdges = stretch;
}

void ToothContour::ClearClipData()
{
    m_ClipStates.clear();
    m_RightContactEdges.clear();
    m_LeftContactEdges.clear();
    m_ContactEdge.reset();
    m_RightPlane.reset();
    m_LeftPlane.reset();
}

} // namespace Tovo::Contours
