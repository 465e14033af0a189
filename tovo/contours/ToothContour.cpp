/*
 * Edits the point list of a tooth contour and ties each recorded edit to the undo history and to
 * the owning scene. Points are kept in the coordinates of their own mesh, so picking places them
 * by that mesh's world matrix and then by the view. Undo commands take a point's value by its
 * index in the list, which fixes the order of steps: an appended point is recorded after it enters
 * the list, a removed one before it leaves. The owner may be null; edits then still reach the
 * history, but nobody is notified.
 */
#include "tovo/contours/ToothContour.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/contours/HistoryCommandToothContourPoint.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <new>

namespace Tovo::Contours {

namespace {

// Largest distance on screen (normalised coordinates) between the cursor and a picked point.
constexpr float PointHitRadius = 0.01f;
// A point lies on the surface it was picked on: a mesh nearer than the point by less than this
// share of the view's depth range (rounding) does not hide it.
constexpr float HiddenDepthTolerance = 1e-4f;
constexpr int TeethInQuadrant = 8;
constexpr int ToothIndexCount = 32;

// Whether the face under point turns its outer side to the viewer of placed (object to view
// coordinates, smaller depth nearer): the faces' right-hand normals point into the mesh, so
// the normal of a face seen from outside runs away from the viewer.
bool IsFacingViewer(const Geometry::GeometryObject& object, const Math::GeometryObjectPoint& point,
                    const Math::Matrix& placed)
{
    // Rejects a point without a face, or with a face index its mesh no longer has, before the
    // arrays are read.
    if (point.index < 0 || point.index >= object.GetFaceCount() || !object.GetVertices() || !object.GetFaces())
        return false;
    const Geometry::Face& face = object.GetFaces()[point.index];
    const Geometry::Vertex* v = object.GetVertices();
    const Math::Point& a = v[face.corners[0]].position;
    const Math::Point& b = v[face.corners[1]].position;
    const Math::Point& c = v[face.corners[2]].position;
    // The cross product of the two edges that meet at b. For a = (0,0,0), b = (1,0,0), c = (0,1,0)
    // it points to +z, the right-hand normal of the corner order.
    Math::Vector normal = Math::Vector(c, b).Cross(Math::Vector(a, b));
    // The longest edge becomes the length of the step along the normal, so the step fits the size
    // of the face whatever the scale of the mesh.
    const float size =
        std::max({Math::Vector(b, a).Length(), Math::Vector(c, b).Length(), Math::Vector(a, c).Length()});
    normal.Normalize();
    const Math::Point centre((a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f);
    // Through a projection the direction is taken as a short step from the face's centre.
    return (centre + normal * size).Transform(placed).z > centre.Transform(placed).z;
}

using PointCommand = History::Contours::HistoryCommandToothContourPoint;

} // namespace

std::unique_ptr<ToothContour> ToothContour::Copy() const
{
    std::unique_ptr<ToothContour> copy(new (std::nothrow) ToothContour(m_Owner));
    if (!copy)
        return nullptr;
    // A new member has to be added to this list by hand. The drag flag is left out and keeps its
    // default, so the first drag on the copy records its own undo step.
    copy->m_Points = m_Points;
    copy->m_Name = m_Name;
    copy->m_Finished = m_Finished;
    copy->m_ConeRotation = m_ConeRotation;
    copy->m_ClipStates = m_ClipStates;
    copy->m_PlanePoints = m_PlanePoints;
    copy->m_ContactEdge = m_ContactEdge;
    copy->m_RightNeighbour = m_RightNeighbour;
    copy->m_LeftNeighbour = m_LeftNeighbour;
    copy->m_ContactStart = m_ContactStart;
    copy->m_ContactEnd = m_ContactEnd;
    copy->m_RightContactEdges = m_RightContactEdges;
    copy->m_LeftContactEdges = m_LeftContactEdges;
    copy->m_RightPlane = m_RightPlane;
    copy->m_LeftPlane = m_LeftPlane;
    return copy;
}

Math::Point ToothContour::GetCenter() const
{
    Math::Vector sum(0.0f, 0.0f, 0.0f);
    for (const Math::GeometryObjectPoint& p : m_Points)
        sum += Math::Vector(p.point);
    // The guard avoids dividing by zero and leaves the sum at zero for an empty contour. Points of
    // different meshes would be averaged without being brought into one frame.
    if (!m_Points.empty())
        sum = sum * (1.0f / static_cast<float>(m_Points.size()));
    return Math::Point(sum.x, sum.y, sum.z);
}

void ToothContour::SetNameByToothIndex(int toothIndex)
{
    if (toothIndex < 0 || toothIndex >= ToothIndexCount) {
        m_Name = QCoreApplication::translate("QLabel", "Object").toStdWString();
        return;
    }
    // The quadrant and the tooth number are joined as digits, not added: index 13 gives 13 / 8 + 1
    // = 2 and 13 % 8 + 1 = 6, so "26"; index 31 gives "48".
    m_Name = QCoreApplication::translate("QLabel", "Tooth:").toStdWString() + L" " +
             std::to_wstring(toothIndex / TeethInQuadrant + 1) + std::to_wstring(toothIndex % TeethInQuadrant + 1);
}

int ToothContour::PickPoint(float x, float y, float aspect, const Math::Matrix& view) const
{
    if (!m_Owner)
        return -1;
    // Answers the lowest index that passes all tests, not the point nearest to the cursor. The
    // screen distance is tested before the depth lookup, so that lookup runs just for points under
    // the cursor.
    for (int i = 0; i < static_cast<int>(m_Points.size()); ++i) {
        const Math::GeometryObjectPoint& point = m_Points[static_cast<size_t>(i)];
        const Geometry::GeometryObject* object = m_Owner->GetGeometryObject(point.objectId);
        Math::Matrix world;
        bool visible = false;
        m_Owner->GetObjectMatrix(world, point.objectId, visible);
        if (!object || !visible)
            continue;
        // The world matrix is multiplied in on the right, so a point goes from its mesh to the
        // scene first and then to the view.
        Math::Matrix placed = view;
        placed.Multiply(world);
        const Math::Point screen = point.point.Transform(placed);
        // Scaling x by the aspect makes the hit area round on screen. At aspect 2, offsets of
        // 0.004 in x and 0.005 in y count as 0.008 and 0.005, a distance of about 0.0094, which is
        // a hit. Exactly 0.01 is a miss.
        if (std::hypot((screen.x - x) * aspect, screen.y - y) >= PointHitRadius)
            continue;
        float depth = 0.0f;
        Math::GeometryObjectPoint front;
        // The point's own surface is normally what this lookup finds, at nearly the same depth,
        // hence the tolerance. It is 0.0001 for depths up to 1 in size and grows beyond: at depth
        // -300 it is 0.03. When nothing is found the point counts as visible.
        if (m_Owner->ProjectToNearestDepth(screen.x, screen.y, depth, view, front) &&
            depth < screen.z - HiddenDepthTolerance * std::max(1.0f, std::fabs(screen.z)))
            continue;
        if (IsFacingViewer(*object, point, placed))
            return i;
    }
    return -1;
}

void ToothContour::AppendPoint(const Math::GeometryObjectPoint& point, bool record, History::HistorySet* set)
{
    // The point goes in first because RecordPointAdded reads it back by index and rejects an index
    // past the end.
    m_Points.push_back(point);
    if (!record)
        return;
    RecordPointAdded(static_cast<int>(m_Points.size()) - 1, set);
    if (m_Owner) {
        m_Owner->StateModified();
        m_Owner->UpdateState();
        m_Owner->UpdateDrawing();
    }
}

void ToothContour::RecordPointAdded(int index, History::HistorySet* set)
{
    if (index < 0 || index >= static_cast<int>(m_Points.size()))
        return;
    auto* command = new (std::nothrow)
        PointCommand(set, PointCommand::Added, this, index, m_Points[static_cast<size_t>(index)]);
    if (!command)
        Utils::WriteLog("ToothContour::RecordPointAdded memory error");
    else if (set) {
        // The set is pushed here, right after the command joins it, so a caller that passes a set
        // hands over the finished undo step. Without a set the command becomes a step of its own.
        set->AddCommand(command);
        History::HistoryManager::GetInstance()->PushSet(set);
    } else {
        History::HistoryManager::GetInstance()->AddCommand(command);
    }
    if (m_Owner)
        m_Owner->UpdateDrawing();
}

void ToothContour::RecordPointRemoved(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Points.size()))
        return;
    // Stores the point's value along with its index, so the command does not depend on the list
    // entry that RemovePoint erases next.
    if (auto* command = new (std::nothrow)
            PointCommand(nullptr, PointCommand::Removed, this, index, m_Points[static_cast<size_t>(index)]))
        History::HistoryManager::GetInstance()->AddCommand(command);
    else
        Utils::WriteLog("ToothContour::RecordPointRemoved memory error");
    if (m_Owner)
        m_Owner->UpdateDrawing();
}

void ToothContour::RemovePoint(int index)
{
    if (index >= 0 && index < static_cast<int>(m_Points.size())) {
        // Recording has to come before the erase. For index 2 of 5 points the command would
        // otherwise store the point that moved up into place 2, and for index 4 it would be
        // refused, leaving no undo step.
        RecordPointRemoved(index);
        m_Points.erase(m_Points.begin() + index);
    }
    // Stands outside the range test, so the owner is notified even when the index removed nothing.
    if (m_Owner) {
        m_Owner->StateModified();
        m_Owner->UpdateDrawing();
        m_Owner->UpdateState();
    }
}

} // namespace Tovo::Contours
