/*
 * Keeps the selection as a flag bit on the faces themselves, while m_State lists which faces
 * changed since the last commit. An edit flips bits and notes the face indices; AddCommand then
 * builds a history command over that state, and ResetChanges empties the lists and refreshes the
 * scene. Recording therefore has to come before resetting, and before any change to the state that
 * undo should bring back.
 */
#include "tovo/geometry/Selection.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandSelection.h"

namespace Tovo::Geometry {

namespace {

// Pick mode of the face brush.
constexpr int BrushPickMode = 32;

} // namespace

Selection::Selection(Geometry* owner)
    : m_Owner(owner)
{
}

Selection::~Selection() = default;

void Selection::AddCommand(History::HistorySet* set)
{
    auto* command = new History::Geometry::HistoryCommandSelection(set, this, m_State);
    if (set)
        set->AddCommand(command);
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
}

void Selection::InvalidateRenderData(bool rebuild)
{
    for (GeometryObject* object : m_Owner->GetObjects())
        object->InvalidateRenderData(rebuild);
}

void Selection::Clear(History::HistorySet* set)
{
    // Only faces that really lose the bit are listed, so undo does not select faces that were
    // unselected before.
    for (GeometryObject* object : m_Owner->GetObjects()) {
        Face* faces = object->GetFaces();
        for (int f = 0; f < object->GetFaceCount(); ++f) {
            if (faces[f].flags & Face::SelectedFlag) {
                faces[f].flags &= static_cast<uint16_t>(~Face::SelectedFlag);
                m_State.removedFaces[object].push_back(f);
            }
        }
    }
    AddCommand(set);
    ResetChanges();
}

void Selection::Invert()
{
    for (GeometryObject* object : m_Owner->GetObjects()) {
        Face* faces = object->GetFaces();
        for (int f = 0; f < object->GetFaceCount(); ++f) {
            faces[f].flags ^= Face::SelectedFlag;
            // Tested after the toggle, so the bit shows the new state: a face that was selected
            // now reads 0 and goes to removedFaces.
            if (faces[f].flags & Face::SelectedFlag)
                m_State.addedFaces[object].push_back(f);
            else
                m_State.removedFaces[object].push_back(f);
        }
    }
    AddCommand(nullptr);
    ResetChanges();
}

void Selection::CommitChanges()
{
    AddCommand(nullptr);
    ResetChanges();
}

void Selection::RecordChanges(History::HistorySet* set)
{
    AddCommand(set);
}

void Selection::ResetChanges()
{
    // Whatever has not been recorded by now is lost to the history; the face bits themselves stay
    // as they are.
    m_State.addedFaces.clear();
    m_State.removedFaces.clear();
    InvalidateRenderData(true);
    m_Owner->UpdateGeometry();
    m_Owner->UpdateState();
}

void Selection::StartBrush()
{
    auto* set = new History::HistorySet();
    // Recorded while brushEnabled is still false, so undoing the step also turns painting off
    // again.
    RecordChanges(set);
    m_State.brushEnabled = true;
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, m_Owner, &m_Owner->GetParameters()));
    History::HistoryManager::GetInstance()->PushSet(set);
    m_Owner->GetParameters().pickMode = BrushPickMode;
    m_Owner->UpdateGeometry();
    m_Owner->UpdateState();
}

void Selection::StopBrush()
{
    auto* set = new History::HistorySet();
    // Runs while brushEnabled is still true, so the recorded state has painting on; it also
    // empties the pending lists.
    Clear(set);
    m_State.brushEnabled = false;
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, m_Owner, &m_Owner->GetParameters()));
    History::HistoryManager::GetInstance()->PushSet(set);
    m_Owner->GetParameters().pickMode = 0;
    ResetChanges();
}

void Selection::SetBrushRadius(float radius)
{
    History::HistoryManager* manager = History::HistoryManager::GetInstance();
    // While the newest set still holds the last radius command, only the value changes. Dragging
    // from 1.5 over 2.0 to 2.5 records one command, made at 1.5, and undo returns there.
    if (!manager->TopSetHasCommandId(m_LastRadiusCommandId)) {
        AddCommand(nullptr);
        m_LastRadiusCommandId = manager->GetLastCommandId();
    }
    m_State.brushRadius = radius;
}

bool Selection::SelectFacesNear(const Math::GeometryObjectPoint& point, bool record)
{
    GeometryObject* object = m_Owner->GetGeometryObject(point.objectId);
    if (!object || !m_State.brushEnabled)
        return false;
    const Vertex* vertices = object->GetVertices();
    Face* faces = object->GetFaces();
    bool changed = false;
    for (int f = 0; f < object->GetFaceCount(); ++f) {
        for (int corner : faces[f].corners) {
            // Strict: with radius 1.5 a corner at 1.4 paints the face, one at exactly 1.5 does
            // not. A brush lying inside a large face, away from its corners, selects nothing.
            if (!(m_State.brushRadius > point.point.Distance(vertices[corner].position)))
                continue;
            if (!(faces[f].flags & Face::SelectedFlag)) {
                faces[f].flags |= Face::SelectedFlag;
                m_State.addedFaces[object].push_back(f);
                changed = true;
            }
            // One corner in reach settles the face, whether or not it was already selected.
            break;
        }
    }
    if (changed)
        InvalidateRenderData(!record);
    // True means the brush was applied, even if no face changed.
    return true;
}

} // namespace Tovo::Geometry
