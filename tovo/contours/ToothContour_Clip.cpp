// Clipping a tooth out of the jaw: the driver of the clip states, one per contour segment, with
// the tilt search for a plane whose cut joins the neighbours' cuts.
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Contours {

namespace {

using Math::VectorD;

// Tilts of a cutting plane around its segment, in degrees, in the order tried.
constexpr float TiltTable[] = {10,  350, 20,  340, 30,  330, 40,  320, 50,  310, 60,  300,
                               70,  290, 80,  280, 90,  270, 100, 260, 110, 250, 120, 240,
                               130, 230, 140, 220, 150, 210, 160, 200, 170, 190, 180};
// The number of entries in TiltTable; attempts is the index into it and must stay below this.
constexpr int AttemptLimit = 35;
// Vertices closer than this are one.
constexpr double SameVertexDistance = 1e-6;

VectorD UnitOf(VectorD v)
{
    v.Normalize();
    return v;
}

// A point without a face, or with an index past the end of faces, gives the zero vector.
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

// Two planes that meet at a contour point can both cross a mesh edge there: the cut leaves
// vertices at one place. Each vertex made by the cut that lies on an earlier one becomes that
// one; the faces left without area go, and the cut edges follow.
void WeldCutVertices(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                     const std::vector<int>& selected, size_t firstNew, std::vector<ToothContourClipState>& states)
{
    std::vector<int> earlier;
    for (int index : selected) {
        for (int corner : faces[static_cast<size_t>(index)].corners) {
            if (static_cast<size_t>(corner) < firstNew)
                earlier.push_back(corner);
        }
    }
    std::sort(earlier.begin(), earlier.end());
    earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());
    std::vector<int> welded(vertices.size());
    for (size_t v = 0; v < vertices.size(); ++v)
        welded[v] = static_cast<int>(v);
    // New vertices are taken in rising order and join the list themselves, so welded[u] is final
    // when it is read. If 100 lies on old vertex 7 and 101 lies on 100, both become 7.
    for (size_t v = firstNew; v < vertices.size(); ++v) {
        const VectorD& p = vertices[v].position;
        for (int u : earlier) {
            if ((vertices[static_cast<size_t>(u)].position - p).Length() <= SameVertexDistance) {
                welded[v] = welded[static_cast<size_t>(u)];
                break;
            }
        }
        earlier.push_back(static_cast<int>(v));
    }
    for (int index : selected) {
        Geometry::WorkFace& face = faces[static_cast<size_t>(index)];
        for (int& corner : face.corners)
            corner = welded[static_cast<size_t>(corner)];
        // Two equal corners mean the face has collapsed to a line. The split flag marks it as
        // removed, and the list keeps its size so that face indices still hold.
        if (face.corners[0] == face.corners[1] || face.corners[1] == face.corners[2] ||
            face.corners[2] == face.corners[0])
            face.split = true;
    }
    for (ToothContourClipState& state : states) {
        std::vector<Math::MeshEdge>& edges = state.GetCutEdges();
        for (Math::MeshEdge& edge : edges) {
            edge.firstVertex = welded[static_cast<size_t>(edge.firstVertex)];
            edge.secondVertex = welded[static_cast<size_t>(edge.secondVertex)];
        }
        // An edge whose ends became one vertex has no length; without it the edges before and
        // after still meet at that vertex.
        edges.erase(std::remove_if(edges.begin(), edges.end(),
                                   [](const Math::MeshEdge& edge) { return edge.firstVertex == edge.secondVertex; }),
                    edges.end());
    }
}

} // namespace

// Cuts the closed contour into the mesh, one state per segment from a point to the next. The
// states are prepared, smoothed and linked in full rounds, then cut one after another, and
// selected takes in the new faces. A false result after the first cut leaves the mesh partly cut.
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
        // The sums are stored apart and the normals replaced in the next loop, so each sum reads
        // neighbours that are not yet smoothed.
        m_ClipStates[i].SetNeighbourSum(previous.GetAverageNormal() + m_ClipStates[i].GetAverageNormal() +
                                        next.GetAverageNormal());
    }
    for (ToothContourClipState& state : m_ClipStates) {
        state.SetAverageNormal(UnitOf(state.GetNeighbourSum()));
        state.BuildInitialPlane(false);
    }
    // Uses the states on both sides, so it waits until each of them has its smoothed normal and
    // first plane.
    for (ToothContourClipState& state : m_ClipStates)
        state.LinkWithNeighbours(m_ClipStates, false);
    const size_t firstNew = vertices.size();

    for (ToothContourClipState& state : m_ClipStates) {
        int attempts = 0;
        for (;;) {
            // Collected just before each state's own cut, because the cuts of earlier states have
            // split faces and added new ones to selected.
            state.CollectNearFaces(faces, vertices, selected, false);
            const VectorD u = UnitOf(state.GetAverageNormal());
            // u and w stay fixed during the tilts below, so each angle counts from the plane found
            // here and not from the last tilt.
            const VectorD w = UnitOf(state.GetCuttingPlane().normal);
            while (!state.TestClip(faces, vertices, m_ClipStates)) {
                if (attempts >= AttemptLimit) {
                    LogAttemptLimit(attempts);
                    return false;
                }
                const float angle = static_cast<float>(TiltTable[attempts] * 3.141592653589793 / 180.0);
                // The direction is u cos + w sin: 10 degrees gives 0.985 u + 0.174 w and 350 gives
                // 0.985 u - 0.174 w, so the tries swing to both sides of the average normal by
                // growing amounts. The tilted plane still contains the segment.
                state.TiltCuttingPlane(
                    UnitOf(u.Scale(static_cast<float>(std::cos(angle))) + w.Scale(static_cast<float>(std::sin(angle)))));
                ++attempts;
            }
            if (attempts >= AttemptLimit) {
                LogAttemptLimit(attempts);
                return false;
            }
            // Cutting comes last, once the plane has passed both tests, as it splits faces and
            // adds edges to the neighbours' chains.
            if (state.CheckingContinuousContour(faces, vertices, m_ClipStates)) {
                state.CutFaces(faces, vertices, selected, m_ClipStates);
                break;
            }
            Utils::WriteLog("CheckingContinuousContour failed %d", attempts);
            if (++attempts == AttemptLimit)
                return false;
        }
    }

    // Waits for the last state, since the two planes that meet at a contour point belong to
    // different states and the later cut may add the doubled vertex.
    WeldCutVertices(faces, vertices, selected, firstNew, m_ClipStates);

    // Gaps in the line are only logged and do not change the result. States with an empty chain
    // are passed over, and the last state is compared with state 0.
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
