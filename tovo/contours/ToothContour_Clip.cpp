// Clipping a tooth out of the jaw: the driver of the clip states, one per contour segment, with
// the tilt search for a plane whose cut joins the neighbours' cuts.
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include <cmath>

namespace Tovo::Contours {

namespace {

using Math::VectorD;

// Tilts of a cutting plane around its segment, in degrees, in the order tried.
constexpr float TiltTable[] = {10,  350, 20,  340, 30,  330, 40,  320, 50,  310, 60,  300,
                               70,  290, 80,  280, 90,  270, 100, 260, 110, 250, 120, 240,
                               130, 230, 140, 220, 150, 210, 160, 200, 170, 190, 180};
constexpr int AttemptLimit = 35;

VectorD UnitOf(VectorD v)
{
    v.Normalize();
    return v;
}

VectorD FaceNormalUnder(const Math::GeometryObjectPoint& point, const std::vector<Geometry::WorkFace>& faces)
{
    if (point.index < 0 || static_cast<size_t>(point.index) >= faces.size())
        return VectorD();
    return VectorD(faces[static_cast<size_t>(point.index)].normal);
}

void LogAttemptLimit(int attempts)
{
    Utils::WriteLog("Something wrong if(dwPosition < 35) (2807) toothcontour.cpp dwPosition = %d", attempts);
}

} // namespace

bool ToothContour::ClipToothByToothContour(std::vector<Geometry::WorkFace>& faces,
                                           std::vector<Geometry::WorkVertex>& vertices, std::vector<int>& selected)
{
    if (m_Points.empty())
        return false;
    const size_t n = m_Points.size();
    m_ClipStates.resize(n);
    Geometry::GeometryObject* object = m_Owner ? m_Owner->GetGeometryObject(m_Points.front().objectId) : nullptr;
    if (!object) {
        Utils::WriteLog("ToothContour::ClipToothByToothContour object not found");
        return false;
    }
    if (!object->ShowConcavity()) {
        Utils::WriteLog("ToothContour::ClipToothByToothContour object concavity not found");
        return false;
    }

    for (size_t i = 0; i < n; ++i) {
        const size_t previous = i == 0 ? n - 1 : i - 1;
        const size_t next = i + 1 == n ? 0 : i + 1;
        m_ClipStates[i] = ToothContourClipState();
        ToothContourClipState& state = m_ClipStates[i];
        state.SetSegment(VectorD(m_Points[i].point), VectorD(m_Points[next].point),
                         FaceNormalUnder(m_Points[i], faces), FaceNormalUnder(m_Points[next], faces));
        state.SetNeighbourStates(static_cast<int>(previous), static_cast<int>(next));
        state.Prepare(faces, vertices, selected);
    }
    // Smooth the average normals once around the loop.
    for (size_t i = 0; i < n; ++i) {
        const ToothContourClipState& previous = m_ClipStates[i == 0 ? n - 1 : i - 1];
        const ToothContourClipState& next = m_ClipStates[i + 1 == n ? 0 : i + 1];
        m_ClipStates[i].SetNeighbourSum(previous.GetAverageNormal() + m_ClipStates[i].GetAverageNormal() +
                                        next.GetAverageNormal());
    }
    for (ToothContourClipState& state : m_ClipStates) {
        state.SetAverageNormal(UnitOf(state.GetNeighbourSum()));
        state.BuildInitialPlane();
    }
    for (ToothContourClipState& state : m_ClipStates)
        state.LinkWithNeighbours(m_ClipStates);

    for (ToothContourClipState& state : m_ClipStates) {
        int attempts = 0;
        for (;;) {
            state.CollectNearFaces(faces, vertices, selected);
            const VectorD u = UnitOf(state.GetAverageNormal());
            const VectorD w = UnitOf(state.GetCuttingPlane().normal);
            while (!state.TestClip(faces, vertices, m_ClipStates)) {
                if (attempts >= AttemptLimit) {
                    LogAttemptLimit(attempts);
                    return false;
                }
                const float angle = static_cast<float>(TiltTable[attempts] * 3.141592653589793 / 180.0);
                state.TiltCuttingPlane(
                    UnitOf(u.Scale(static_cast<float>(std::cos(angle))) + w.Scale(static_cast<float>(std::sin(angle)))));
                ++attempts;
            }
            if (attempts >= AttemptLimit) {
                LogAttemptLimit(attempts);
                return false;
            }
            if (state.CheckingContinuousContour(faces, vertices, m_ClipStates)) {
                state.CutFaces(faces, vertices, selected, m_ClipStates);
                break;
            }
            Utils::WriteLog("CheckingContinuousContour failed %d", attempts);
            if (++attempts == AttemptLimit)
                return false;
        }
    }

    for (size_t s = 0; s < n; ++s) {
        const std::vector<Math::MeshEdge>& edges = m_ClipStates[s].GetCutEdges();
        if (edges.empty())
            continue;
        for (size_t l = 0; l + 1 < edges.size(); ++l) {
            if (edges[l].secondVertex != edges[l + 1].firstVertex)
                Utils::WriteLog("Not continues edge %d on plane %d", static_cast<int>(l), static_cast<int>(s));
        }
        const size_t t = (s + 1) % n;
        const std::vector<Math::MeshEdge>& following = m_ClipStates[t].GetCutEdges();
        if (!following.empty() && edges.back().secondVertex != following.front().firstVertex)
            Utils::WriteLog("Not continues last edge on plane %d and first edge on plane %d", static_cast<int>(s),
                            static_cast<int>(t));
    }
    return true;
}

} // namespace Tovo::Contours
