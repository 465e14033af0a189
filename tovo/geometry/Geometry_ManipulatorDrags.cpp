// Drags of the current item's manipulator in the 3D view: move along an arrow, turn on a ring,
// scale a wax-up item and move the pivot, and their ends. The first move of a drag (start)
// records the undo step of the whole drag; the moves that follow change the item unrecorded.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/implants/Implant.h"

#include <memory>

namespace Tovo::Geometry {

namespace {

// Largest number of picked points that still allows a drag.
constexpr std::size_t MaxPendingDragPoints = 2;

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::IsDragAllowed()
{
    // Two picked plane points still allow a drag, a third one refuses it. The drag ends make the
    // same check as the moves.
    if (m_Parameters.planePoints.size() > MaxPendingDragPoints || !m_MovementsEnabled || IsObjectMovementsLocked())
        return false;
    // Having no current object is no refusal, because the callers may then drag the current group.
    // A user-created object is refused.
    const GeometryObject* object = GetCurrentGeometryObject();
    return !(object && object->IsUserCreated());
}

// ----------------------------------------------------------------------------------------------
Math::Matrix Geometry::GetDragMatrix(const Math::Matrix& view, Moveable* item)
{
    const ArticulatorTransform articulator(this, ArticulatorTransform::ArticulatorFlag);
    Math::Matrix drag = view;
    // Matrix products depend on their order: view, articulator, scene. The articulator part
    // depends on the item, so each caller builds the matrix for the very object or group it drags.
    drag.Multiply(articulator.GetArticulatorMatrix(item));
    drag.Multiply(m_Parameters.sceneMatrix);
    return drag;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SwitchOffOcclusionMapForDrag(History::HistorySet* set)
{
    // A live map is left alone here; EndMoveOrRotateDrag starts its new calculation when the drag
    // of an object ends.
    if (!IsOcclusionMapShown() || m_LiveOcclusion)
        return;
    // The drags pass a set only for their first move, so the switch-off joins that undo step.
    // Later moves pass null and just clear the flag, unrecorded.
    if (set)
        CalculateOcclusionMap(false, set);
    else
        ClearDistanceMapFlag(nullptr);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePoseMoveDrag(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta,
                                     bool start)
{
    if (!IsDragAllowed() || !(m_ImplantsTabShown || m_ObjectsTabShown || IsSetupToolOn()))
        return;
    // A current object takes precedence over a current group; the drag ends use the same
    // precedence.
    if (GeometryObject* object = GetCurrentGeometryObject()) {
        const Math::Matrix drag = GetDragMatrix(view, object);
        if (!object->IsVisible())
            return;
        // The first move picks the handle under the cursor, later ones go on only while
        // activeHandle is non-zero. A miss leaves here before an undo set exists or m_DragMoved
        // changes.
        if (start ? object->PickManipulatorHandle(drag, cursor, false) == 0 : object->activeHandle == 0)
            return;
        m_DragMoved = true;
        // Stays null after the first move, and that null is what tells the calls below to record
        // nothing.
        std::unique_ptr<History::HistorySet> set;
        if (start) {
            set = std::make_unique<History::HistorySet>();
            RecordDistanceMapUpdate(set.get());
            // Taken before the object moves: these are the neighbours it is leaving.
            // EndMoveOrRotateDrag adds those it has reached, so a live map is recalculated for
            // both.
            m_CollidingObjects = GetOverlappingJawObjects(object->GetObjectId());
        }
        object->MoveAlongManipulatorAxis(drag, cursor, delta, start, set.get());
        if (start)
            RecordParameters(set.get(), set.get());
        SwitchOffOcclusionMapForDrag(set.get());
        // release() hands the set over to the history; without it the unique_ptr would delete the
        // set at the end of this block.
        if (set)
            History::HistoryManager::GetInstance()->PushSet(set.release());
    } else if (GeometryGroup* group = GetCurrentGroup()) {
        if (!group->IsVisible())
            return;
        const Math::Matrix drag = GetDragMatrix(view, group);
        std::unique_ptr<History::HistorySet> set;
        if (start)
            set = std::make_unique<History::HistorySet>();
        // No handle is checked here beforehand, unlike for an object; the group gets the cursor
        // and start and deals with the handle itself.
        group->MoveAlongManipulatorAxis(drag, cursor, delta, start, set.get());
        if (start)
            RecordParameters(set.get(), set.get());
        // For a group the flag is cleared on every move, whether the occlusion map is live or not.
        ClearDistanceMapFlag(set.get());
        // A set without commands is not pushed and is deleted with the unique_ptr, so no empty
        // undo step appears.
        if (set && set->GetCommandCount() > 0)
            History::HistoryManager::GetInstance()->PushSet(set.release());
    } else {
        // With neither an object nor a group nothing has moved, so the refresh below is skipped.
        return;
    }
    ClearSetupContacts();
    UpdateState();
    UpdateGeometry();
    StateModified();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePoseRotateDrag(const Math::Matrix& view, const Math::Point& cursor, bool record,
                                       const Math::Vector& delta, bool start)
{
    if (!IsDragAllowed())
        return;
    if (GeometryObject* object = GetCurrentGeometryObject()) {
        const Math::Matrix drag = GetDragMatrix(view, object);
        if (!object->IsVisible())
            return;
        // The last pick argument is true for rings; the move and scale drags pass false for
        // arrows.
        if (start ? object->PickManipulatorHandle(drag, cursor, true) == 0 : object->activeHandle == 0)
            return;
        std::unique_ptr<History::HistorySet> set;
        if (start) {
            // Setting this on the first move is enough, since it stays set until
            // EndMoveOrRotateDrag clears it at the release.
            m_DragMoved = true;
            set = std::make_unique<History::HistorySet>();
            RecordDistanceMapUpdate(set.get());
            m_CollidingObjects = GetOverlappingJawObjects(object->GetObjectId());
        }
        // Only the first move records: the drag is one undo step.
        object->RotateByManipulator(drag, cursor, record && start, delta, start, set.get());
        // Depends on start alone: the parameters are recorded even if the caller passed record as
        // false.
        if (start)
            RecordParameters(set.get(), set.get());
        SwitchOffOcclusionMapForDrag(set.get());
        if (set)
            History::HistoryManager::GetInstance()->PushSet(set.release());
    } else if (GeometryGroup* group = GetCurrentGroup()) {
        if (!group->IsVisible())
            return;
        const Math::Matrix drag = GetDragMatrix(view, group);
        std::unique_ptr<History::HistorySet> set;
        if (start)
            set = std::make_unique<History::HistorySet>();
        group->RotateByManipulator(drag, cursor, record && start, delta, start, set.get());
        if (start)
            RecordParameters(set.get(), set.get());
        ClearDistanceMapFlag(set.get());
        if (set && set->GetCommandCount() > 0)
            History::HistoryManager::GetInstance()->PushSet(set.release());
    } else {
        return;
    }
    ClearSetupContacts();
    UpdateState();
    UpdateGeometry();
    StateModified();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePoseScaleDrag(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta,
                                      bool start)
{
    if (!IsDragAllowed() || !(m_ImplantsTabShown || m_ObjectsTabShown || IsSetupToolOn()))
        return;
    GeometryObject* object = GetCurrentGeometryObject();
    // The cast gives both branches the common base type, so the checks below serve object and
    // group alike.
    Moveable* item = object ? static_cast<Moveable*>(object) : GetCurrentGroup();
    // Only wax-up teeth are scaled.
    if (!item || !item->IsVisible() || !item->IsWaxUp())
        return;
    // The calls below get this set on later moves too, so a null pointer can't mark them as
    // unrecorded here; start is passed to the set instead.
    History::CommandsSet scope(start);
    m_DragMoved = true;
    if (start) {
        RecordDistanceMapUpdate(&scope);
        // A group needs no such list, because EndMoveOrRotateDrag returns before using it when
        // only a group is current.
        if (object)
            m_CollidingObjects = GetOverlappingJawObjects(object->GetObjectId());
    }
    const Math::Matrix drag = GetDragMatrix(view, item);
    const int handle = start ? item->PickManipulatorHandle(drag, cursor, false) : item->activeHandle;
    if (handle != 0)
        item->ScaleAlongManipulatorAxis(delta, start, &scope);
    // Unlike SwitchOffOcclusionMapForDrag, this passes a set on every move, not just the first.
    if (IsOcclusionMapShown() && !m_LiveOcclusion)
        CalculateOcclusionMap(false, &scope);
    ClearSetupContacts();
    scope.NotifyVolumeAndSceneChanged();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePosePivotDrag(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta,
                                      bool start)
{
    if (!IsDragAllowed())
        return;
    if (GeometryObject* object = GetCurrentGeometryObject()) {
        // The mesh records its own step at start and notifies through its observers.
        object->MoveManipulator(GetDragMatrix(view, object), cursor, delta, start);
        return;
    }
    GeometryGroup* group = GetCurrentGroup();
    if (!group)
        return;
    std::unique_ptr<History::HistorySet> set;
    if (start) {
        set = std::make_unique<History::HistorySet>();
        // Tested only at the start and kept in m_ActiveGroupHandle, so the drag goes on along the
        // same arrow when the cursor slips off it.
        m_ActiveGroupHandle = group->HitTestManipulator(GetDragMatrix(view, group), cursor, false);
        // Has to be added before the pivot changes below, so that the command is made while the
        // group still has its old state.
        set->AddCommand(new History::Geometry::HistoryCommandGeometryGroup(
            set.get(), History::Geometry::HistoryCommandGeometryGroup::State, this, group,
            &group->GetGroupParameters()));
        group->dragging = true;
        group->axisDragDistance = 0.0f;
    }
    MoveableParameters* parameters = group->GetParameters();
    // Any active point other than 1 falls back to the first one, for example 2 gives index 0, so
    // the index is never outside 0 and 1.
    Math::Point& pivot = parameters->manipulatorPoints[parameters->activeManipulatorPoint == 1 ? 1 : 0];
    switch (m_ActiveGroupHandle) {
    case Moveable::XArrow:
        pivot.x += delta.x;
        // The running distance counts against the pivot for X and Y but with it for Z. From 0, a
        // delta of 2 on the X arrow gives -2, on the Z arrow +2.
        group->axisDragDistance -= delta.x;
        break;
    case Moveable::YArrow:
        pivot.y += delta.y;
        group->axisDragDistance -= delta.y;
        break;
    case Moveable::ZArrow:
        pivot.z += delta.z;
        group->axisDragDistance += delta.z;
        break;
    default:
        break;
    }
    if (set && set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set.release());
    UpdateGeometry();
    StateModified();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::EndImplantDrag(bool ring)
{
    // A release that ends the current implant's drag ends nothing else: it only repaints.
    if (!(ring ? EndCurrentImplantRotation() : EndCurrentImplantMove()))
        return false;
    UpdateDrawing();
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::EndMoveOrRotateDrag(bool ring)
{
    // The order matters: EndImplantDrag has effects of its own and must run only if drags are
    // allowed. When it returns true it has already repainted.
    if (!IsDragAllowed() || EndImplantDrag(ring))
        return;
    if (GeometryGroup* group = GetCurrentGroup(); group && !GetCurrentGeometryObject()) {
        if (ring)
            group->EndRingDrag();
        else
            group->EndAxisDrag();
        UpdateDrawing();
        return;
    }
    GeometryObject* object = GetCurrentGeometryObject();
    if (!object || !object->IsVisible())
        return;
    if (ring)
        object->EndRingDrag();
    else
        object->EndAxisDrag();
    // Cleared at the first release, so another release without a move in between does not start
    // the occlusion job again.
    if (m_DragMoved) {
        m_DragMoved = false;
        if (IsOcclusionMapShown() && m_LiveOcclusion) {
            const std::set<int> colliding = GetOverlappingJawObjects(object->GetObjectId());
            // Joins the neighbours from the start of the drag with those at its end: {3, 5} and
            // {5, 8} give {3, 5, 8}. With the new ones alone, the places the object has left would
            // be missing from the job.
            m_CollidingObjects.insert(colliding.begin(), colliding.end());
            RunOcclusionJob(m_CollidingObjects);
            return;
        }
    }
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePoseMoveEnd()
{
    EndMoveOrRotateDrag(false);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePoseRotateEnd()
{
    EndMoveOrRotateDrag(true);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePosePivotEnd()
{
    // Same precedence as in EndMoveOrRotateDrag, but without an occlusion job: a pivot drag does
    // not set m_DragMoved.
    if (!IsDragAllowed() || EndImplantDrag(false))
        return;
    if (GeometryGroup* group = GetCurrentGroup(); group && !GetCurrentGeometryObject()) {
        group->EndAxisDrag();
        UpdateDrawing();
        return;
    }
    GeometryObject* object = GetCurrentGeometryObject();
    if (!object || !object->IsVisible())
        return;
    object->EndAxisDrag();
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseImplantsTab(bool shown)
{
    // The move and scale drags need this flag, the objects tab or a setup tool; the rotate and
    // pivot drags do not check it.
    m_ImplantsTabShown = shown;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseDrillGuideTab(bool shown)
{
    // While set, PickMeasurementHandle tries the drill-guide plane points before all others, and
    // MouseDragPickedPoint may move them.
    m_DrillGuideTabShown = shown;
    UpdateGeometry();
    UpdateState();
}

} // namespace Tovo::Geometry
