// Whole-contour edits of a tooth contour: clearing it and splitting one of its edges.

#include "tovo/contours/ToothContour.h"

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/contours/HistoryCommandToothContourPoint.h"
#include "tovo/math/VectorD.h"
#include "tovo/utils/Log.h"

#include <limits>
#include <new>

namespace Tovo::Contours {

namespace {

using PointCommand = History::Contours::HistoryCommandToothContourPoint;
using Math::VectorD;

// The point of triangle abc nearest to p (regions of the corners, edges and inside in turn).
VectorD NearestPointOfTriangle(const VectorD& p, const VectorD& a, const VectorD& b, const VectorD& c)
{
    const VectorD ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    if (d1 <= 0.0 && d2 <= 0.0)
        return a;
    const VectorD bp = p - b;
    const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    if (d3 >= 0.0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return a + ab.Scale(d1 / (d1 - d3));
    const VectorD cp = p - c;
    const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    if (d6 >= 0.0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return a + ac.Scale(d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && d4 - d3 >= 0.0 && d5 - d6 >= 0.0)
        return b + (c - b).Scale((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denominator = va + vb + vc;
    if (denominator <= 0.0)
        return a; // a triangle without area: its corners and edges were tested above
    return a + ab.Scale(vb / denominator) + ac.Scale(vc / denominator);
}

// The point of the mesh nearest to target (object coordinates) with the face it lies on; false
// for a mesh without faces.
bool NearestMeshPoint(const Geometry::GeometryObject& mesh, const Math::Point& target, Math::GeometryObjectPoint& out)
{
    const Geometry::Face* faces = mesh.GetFaces();
    const Geometry::Vertex* vertices = mesh.GetVertices();
    if (!faces || !vertices)
        return false;
    const VectorD p(target);
    double best = std::numeric_limits<double>::max();
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        const std::int32_t* corner = faces[f].corners;
        const VectorD q = NearestPointOfTriangle(p, VectorD(vertices[corner[0]].position),
                                                 VectorD(vertices[corner[1]].position),
                                                 VectorD(vertices[corner[2]].position));
        const double distance = (q - p).SquaredLength();
        if (distance < best) {
            best = distance;
            out.point = Math::Point(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z));
            out.index = f;
        }
    }
    return best < std::numeric_limits<double>::max();
}

} // namespace

void ToothContour::RemoveAllPoints(History::HistorySet* set)
{
    if (set) {
        if (m_Owner)
            m_Owner->RestoreSectionedObjects(set, true);
        set->AddCommand(new PointCommand(set, this, m_Finished));
        for (int i = static_cast<int>(m_Points.size()) - 1; i >= 0; --i)
            set->AddCommand(new PointCommand(set, PointCommand::Removed, this, i, m_Points[static_cast<size_t>(i)]));
    }
    m_Finished = false;
    m_Points.clear();
}

bool ToothContour::InsertMidPoint(int index)
{
    const int count = static_cast<int>(m_Points.size());
    if (index < 0 || index >= count || count < 2)
        return false;
    const int previous = index == 0 ? count - 1 : index - 1;
    const int next = index == count - 1 ? 0 : index + 1;
    const Math::GeometryObjectPoint& at = m_Points[static_cast<size_t>(index)];
    const VectorD here(at.point);
    const VectorD before(m_Points[static_cast<size_t>(previous)].point);
    const VectorD after(m_Points[static_cast<size_t>(next)].point);
    // The longer edge is split; on a tie the edge to the next point.
    const bool splitBefore = (here - before).Length() > (after - here).Length();
    const VectorD middle = (here + (splitBefore ? before : after)).Scale(0.5);
    const int position = splitBefore ? index : next;

    Math::GeometryObjectPoint inserted = at;
    const Geometry::GeometryObject* mesh = m_Owner ? m_Owner->GetGeometryObject(at.objectId) : nullptr;
    const bool placed = mesh && NearestMeshPoint(*mesh, Math::Point::FromVectorD(middle), inserted);
    if (placed) {
        m_Points.insert(m_Points.begin() + position, inserted);
        if (auto* command = new (std::nothrow) PointCommand(nullptr, PointCommand::Added, this, position, inserted))
            History::HistoryManager::GetInstance()->AddCommand(command);
        else
            Utils::WriteLog("ToothContour::InsertMidPoint memory error");
    } else {
        Utils::WriteLog("ToothContour::InsertMidPoint: no mesh point for the new point");
    }
    if (m_Owner) {
        m_Owner->StateModified();
        m_Owner->UpdateDrawing();
        m_Owner->UpdateState();
    }
    return placed;
}

} // namespace Tovo::Contours
