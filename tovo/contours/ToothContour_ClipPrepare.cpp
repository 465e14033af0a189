// Preparing a contour and the jaw around it for the clipping: the contour's direction, its
// points put on the working faces, the gap opened to the right neighbour and the jaw vertices at
// the ends of the contact zone.
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/contours/HistoryCommandToothContourPoint.h"

#include <algorithm>
#include <cfloat>
#include <utility>
#include <vector>

namespace Tovo::Contours {

namespace {

using Math::VectorD;
using PointCommand = History::Contours::HistoryCommandToothContourPoint;

// A contour point goes to a face with a corner nearer than this.
constexpr double SnapDistance = 3.0;

VectorD Corner(const std::vector<Geometry::WorkVertex>& vertices, int v)
{
    return vertices[static_cast<size_t>(v)].position;
}

// Whether p lies over the face: in front of the three walls its edges raise along its normal.
bool IsOverFace(const Geometry::WorkFace& face, const std::vector<Geometry::WorkVertex>& vertices, const VectorD& p)
{
    // The height of p along the normal does not matter, only whether its foot falls inside the
    // outline. The normal must not be zero and must match the winding of the corners: with a zero
    // normal b + n is b and the wall has no third point.
    const VectorD n(face.normal);
    for (int k = 0; k < 3; ++k) {
        const VectorD a = Corner(vertices, face.corners[k]);
        const VectorD b = Corner(vertices, face.corners[(k + 1) % 3]);
        Math::PlaneD wall;
        wall.SetFromPoints(a, b, b + n);
        if (!wall.IsInFront(p, DBL_EPSILON))
            return false;
    }
    return true;
}

} // namespace

void ToothContour::OrientContour(int toothIndex, History::HistorySet* set)
{
    if (m_Points.empty() || !m_Owner)
        return;
    const size_t n = m_Points.size();
    auto edge = [this, n](size_t i) {
        return VectorD(m_Points[i].point) - VectorD(m_Points[(i + 1) % n].point);
    };
    // The crosses of neighbouring edges add up to a vector along the axis the contour turns about.
    // For the square (0, 0), (1, 0), (1, 1), (0, 1) each cross is +1 in z, so turn is (0, 0, 4),
    // and a cone axis along +z gets the contour reversed. One or two points give zero and are left
    // alone.
    VectorD turn;
    for (size_t i = 0; i < n; ++i)
        turn += edge(i).Cross(edge((i + 1) % n));
    const Brackets::BracketTooth* tooth = m_Owner->GetTooth(toothIndex);
    if (!tooth)
        return;
    VectorD axis(tooth->GetConeAxisDirection());
    axis.Normalize();
    if (!(turn.Dot(axis) > 0.0))
        return;
    // Walk the other way round, from the same first point.
    for (size_t i = 1; i < n - i; ++i) {
        // The commands are built before the swap, while both places still hold their old points.
        if (set) {
            set->AddCommand(new PointCommand(set, PointCommand::Moved, this, static_cast<int>(i), m_Points[i]));
            set->AddCommand(
                new PointCommand(set, PointCommand::Moved, this, static_cast<int>(n - i), m_Points[n - i]));
        }
        std::swap(m_Points[i], m_Points[n - i]);
    }
}

// Gives each point the nearest suitable face and removes points without one, so the contour may
// come back shorter or empty. The stored index is a position in faces and holds only while that
// list keeps its order.
void ToothContour::SnapPointsToWorkMesh(std::vector<Geometry::WorkFace>& faces,
                                        std::vector<Geometry::WorkVertex>& vertices, History::HistorySet* set)
{
    // Only faces with a corner in the points' box grown by the snap distance can take a point:
    // they are gathered once, in face order, instead of walking the whole jaw for every point.
    VectorD low(DBL_MAX, DBL_MAX, DBL_MAX);
    // The box starts inside out, so the first point sets all its sides, and without points no
    // corner can lie in it.
    VectorD high(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const Math::GeometryObjectPoint& point : m_Points) {
        const VectorD p(point.point);
        low = VectorD(std::min(low.x, p.x - SnapDistance), std::min(low.y, p.y - SnapDistance),
                      std::min(low.z, p.z - SnapDistance));
        high = VectorD(std::max(high.x, p.x + SnapDistance), std::max(high.y, p.y + SnapDistance),
                       std::max(high.z, p.z + SnapDistance));
    }
    std::vector<size_t> near;
    for (size_t f = 0; f < faces.size(); ++f) {
        for (int corner : faces[f].corners) {
            const VectorD& c = Corner(vertices, corner);
            if (c.x >= low.x && c.x <= high.x && c.y >= low.y && c.y <= high.y && c.z >= low.z && c.z <= high.z) {
                near.push_back(f);
                break;
            }
        }
    }
    for (size_t i = 0; i < m_Points.size();) {
        const VectorD p(m_Points[i].point);
        double best = 1000.0;
        int bestFace = -1;
        for (size_t f : near) {
            for (int corner : faces[f].corners) {
                const double distance = (p - Corner(vertices, corner)).Length();
                // The strict comparison gives ties to the earlier face, and the wall test, the
                // costliest, runs only for a corner that would win.
                if (distance < best && distance < SnapDistance && IsOverFace(faces[f], vertices, p)) {
                    bestFace = static_cast<int>(f);
                    best = distance;
                }
            }
        }
        if (bestFace >= 0) {
            m_Points[i].index = bestFace;
            ++i;
            continue;
        }
        // The record takes the index the point has now; after the erase the next point stands at
        // i, so i is not advanced.
        if (set)
            set->AddCommand(new PointCommand(set, PointCommand::Removed, this, static_cast<int>(i), m_Points[i]));
        m_Points.erase(m_Points.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Picks the vertices of the selected faces that are nearest to the two ends of the contact zone.
// An end without a vertex nearer than 100 stays 0. The result is the number of selected faces, not
// a sign that an edge was found.
int ToothContour::FindContactEdge(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                  const std::vector<int>& selected)
{
    for (const Geometry::WorkFace& face : faces) {
        for (int corner : face.corners)
            vertices[static_cast<size_t>(corner)].flag = 0;
    }
    Math::MeshEdge edge;
    edge.firstVertex = 0;
    edge.secondVertex = 0;
    float bestStart = 100.0f;
    float bestEnd = 100.0f;
    for (int index : selected) {
        for (int corner : faces[static_cast<size_t>(index)].corners) {
            Geometry::WorkVertex& vertex = vertices[static_cast<size_t>(corner)];
            // Corners recur in neighbouring faces; a vertex that once was the best is not measured
            // again. Within one visit it can still win both ends.
            if (vertex.flag != 0)
                continue;
            const float toStart = static_cast<float>((m_ContactStart - vertex.position).Length());
            if (toStart < bestStart) {
                edge.firstVertex = corner;
                vertex.flag = 1;
                bestStart = toStart;
            }
            const float toEnd = static_cast<float>((m_ContactEnd - vertex.position).Length());
            if (toEnd < bestEnd) {
                edge.secondVertex = corner;
                vertex.flag = 1;
                bestEnd = toEnd;
            }
        }
    }
    m_ContactEdge = edge;
    return static_cast<int>(selected.size());
}

// Marks faces with split and erases nothing; the count returned is that of the selected faces,
// also when there are no points or no tooth.
int ToothContour::RemoveContactFaces(std::vector<Geometry::WorkFace>& faces,
                                     std::vector<Geometry::WorkVertex>& vertices, const std::vector<int>& selected,
                                     int toothIndex, bool keepPoints)
{
    const Brackets::BracketTooth* tooth = m_Owner ? m_Owner->GetTooth(toothIndex) : nullptr;
    if (m_Points.empty() || !tooth)
        return static_cast<int>(selected.size());
    const VectorD s(tooth->GetConeAxisDirection());
    const VectorD& cs = m_ContactStart;
    const VectorD& ce = m_ContactEnd;
    Math::PlaneD across;
    across.SetFromPoints(cs, cs + s, ce);
    // r stands across both the zone and the cone axis. The two walls are built from r and s in the
    // same order, so their normals point the same way, which the test of between relies on.
    const VectorD r = across.normal;
    Math::PlaneD startWall;
    startWall.SetFromPoints(cs, cs + r, cs + s);
    Math::PlaneD endWall;
    endWall.SetFromPoints(ce, ce + r, ce + s);
    // The slab reaches 0.4 past each end of the contact zone.
    VectorD w = cs - ce;
    w.Normalize();
    w = w.Scale(0.4);
    startWall.SetFromPointAndNormal(cs + w, startWall.normal);
    endWall.SetFromPointAndNormal(ce - w, endWall.normal);
    for (int index : selected) {
        Geometry::WorkFace& face = faces[static_cast<size_t>(index)];
        if (face.label != 0 || face.split)
            continue;
        // m weighs the third corner by a half and the others by a quarter each, so it lies inside
        // the triangle though it is not the centroid.
        const VectorD m = ((Corner(vertices, face.corners[0]) + Corner(vertices, face.corners[1])).Scale(0.5) +
                           Corner(vertices, face.corners[2]))
                              .Scale(0.5);
        // A point between the walls is in front of just one of them. For a zone from x = 0 to x =
        // 2 the walls stand at -0.4 and 2.4: 1 is between them, 3 and -1 are not.
        const bool between = startWall.IsInFront(m, DBL_EPSILON) != endWall.IsInFront(m, DBL_EPSILON);
        if (between && ((m - cs).Length() < 2.0 || (m - ce).Length() < 2.0))
            face.split = true;
    }
    if (keepPoints) {
        for (int index : selected) {
            const Geometry::WorkFace& face = faces[static_cast<size_t>(index)];
            if (!face.split)
                continue;
            for (int corner : face.corners)
                m_PlanePoints.push_back(Corner(vertices, corner));
        }
    }
    return static_cast<int>(selected.size());
}

} // namespace Tovo::Contours
