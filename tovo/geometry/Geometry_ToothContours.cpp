// Tooth contours picked on the jaws, their acceptance into the backup, and the return to the
// meshes and contours kept before the teeth were segmented.

#include "tovo/geometry/Geometry.h"

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/SegmentationStages.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/contours/HistoryCommandToothContour.h"
#include "tovo/history/contours/HistoryCommandToothContourPoint.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Log.h"

#include <memory>
#include <new>

namespace Tovo::Geometry {

using History::Contours::HistoryCommandToothContour;
using History::Contours::HistoryCommandToothContourPoint;
using History::Geometry::HistoryCommandGeometryObject;

namespace {

// AcceptToothContours writes this into contourEditTooth when contour picking ends.
// AddToothContourPoint reads the same field as the tooth that receives the next point.
constexpr int NoTooth = 99999;

// Whether a point on the mesh objectId may go to the contour of the tooth: the mesh belongs to
// the tooth's jaw.
bool IsOnJawOfTooth(int tooth, int objectId)
{
    // Tooth and mesh must agree on the jaw, so an upper tooth refuses a point on a lower mesh. A
    // tooth number or mesh that belongs to neither jaw fails both halves and is refused too.
    return (GeometryParameters::IsMaxillaToothMeasurement(tooth) && GeometryObjectTypes::IsMaxillaId(objectId)) ||
           (GeometryParameters::IsMandibleToothMeasurement(tooth) && GeometryObjectTypes::IsMandibleId(objectId));
}

// The caller's set, or a new one the operation pushes itself (null when it cannot be had).
History::HistorySet* StepSet(History::HistorySet* set, const char* operation)
{
    // A caller's set comes back unchanged, so the result alone does not tell who owns the step.
    // Callers therefore test their own set parameter again before they push.
    History::HistorySet* step = set ? set : new (std::nothrow) History::HistorySet();
    if (!step)
        Utils::WriteLog("Geometry::%s memory error", operation);
    return step;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::AddToothContourPoint(const Math::GeometryObjectPoint& point)
{
    const int tooth = m_Parameters.contourEditTooth;
    // Tested before anything is allocated, so a refused point leaves no set, no new contour and no
    // stage change.
    if (!IsOnJawOfTooth(tooth, point.objectId))
        return false;
    History::HistorySet* set = StepSet(nullptr, "AddToothContourPoint");
    if (!set)
        return false;
    Contours::ToothContour* contour = GetToothContour(tooth);
    if (!contour) {
        auto created = std::make_unique<Contours::ToothContour>(this);
        created->SetNameByToothIndex(tooth);
        contour = created.release();
        // The command and the map get the same contour pointer. The point itself is appended
        // further down, after the contour has been recorded as added.
        set->AddCommand(new HistoryCommandToothContour(set, HistoryCommandToothContour::Added, this, contour, tooth));
        m_ToothContours[tooth] = contour;
    }
    // Only the first point moves the stage on from 0; points added at a later stage leave it as it
    // is. The parameters are recorded before the write, so that the step can hold the old stage.
    if (m_Parameters.segmentationStage == 0) {
        RecordParameters(set, set);
        m_Parameters.segmentationStage = SegmentationStages::ContoursDrawn;
    }
    contour->AppendPoint(point, true, set);
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::AcceptToothContours(History::HistorySet* set)
{
    History::HistorySet* step = StepSet(set, "AcceptToothContours");
    if (!step)
        return;
    // Slot 0 is the backup that RestoreSegmentationBackup and RestoreSavedToothContours read; slot
    // 1 serves RestoreInitialToothContours. Replacing the backup adds no command to the step.
    std::map<int, Contours::ToothContour*>& backup = m_SavedToothContours[0];
    DeleteToothContours(backup);
    // The copies are taken before the unfinished contours are emptied below, so the backup still
    // has the points of those contours. A null contour or a failed copy gets no entry.
    for (const auto& [tooth, contour] : m_ToothContours)
        if (contour)
            if (std::unique_ptr<Contours::ToothContour> copy = contour->Copy())
                backup[tooth] = copy.release();
    RestoreSectionedObjects(step, true);
    RecordParameters(step, step);
    m_Parameters.pickMode = 0;
    m_Parameters.contourEditTooth = NoTooth;
    for (const auto& [tooth, contour] : m_ToothContours) {
        if (!contour || contour->IsFinished())
            continue;
        std::vector<Math::GeometryObjectPoint>& points = contour->GetPoints();
        // Runs from the last point to the first, so each recorded index is the end of what would
        // still be left: three points give 2, 1, 0. The signed index lets an empty list start at
        // -1 and skip the loop.
        for (int i = static_cast<int>(points.size()) - 1; i >= 0; --i)
            step->AddCommand(new HistoryCommandToothContourPoint(step, HistoryCommandToothContourPoint::Removed, contour,
                                                                 i, points[static_cast<std::size_t>(i)]));
        // Cleared only after the loop, because the commands are built from these elements. The
        // contour stays in the map without points.
        points.clear();
    }
    RecordParameters(step, step);
    m_Parameters.segmentationStage = SegmentationStages::ContoursAccepted;
    // A caller's set is left for the caller to push, but the refresh below runs in both cases,
    // unlike in RestoreSegmentationBackup and ResetSegmentation.
    if (!set)
        History::HistoryManager::GetInstance()->PushSet(step);
    StateModified();
    UpdateState();
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::PutBackSegmentationSources(History::HistorySet* set)
{
    for (GeometryObject* object : m_Objects)
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Removed, this, object,
                                                         object->GetParameters()));
    // Copies pointers, not meshes: scene and snapshot then share the same objects.
    // SaveObjectsSnapshot has to have filled the snapshot before, since an empty one leaves the
    // scene without meshes.
    m_Objects = m_ObjectSnapshot;
    for (GeometryObject* object : m_Objects) {
        // The snapshot keeps its own reference, so the scene's list needs a second one for each
        // mesh.
        object->AddRef();
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Added, this, object,
                                                         object->GetParameters()));
        // Clearing first leaves this scene as the sole observer, whatever was registered while the
        // mesh was out of the list.
        object->RemoveAllObservers();
        object->AddObserver(this);
    }
    // The contours leave the map into their commands.
    for (const auto& [tooth, contour] : m_ToothContours)
        set->AddCommand(new HistoryCommandToothContour(set, HistoryCommandToothContour::Removed, this, contour, tooth));
    // The map holds raw pointers, so clearing it destroys no contour; the Removed commands still
    // refer to them.
    m_ToothContours.clear();
}

// ----------------------------------------------------------------------------------------------
void Geometry::RestoreSegmentationBackup(History::HistorySet* set)
{
    History::HistorySet* step = StepSet(set, "RestoreSegmentationBackup");
    if (!step)
        return;
    // Has to come first: it empties the contour map, so the assignments below cannot overwrite a
    // contour that is still in use.
    PutBackSegmentationSources(step);
    for (const auto& [tooth, saved] : m_SavedToothContours[0]) {
        // The scene gets copies, so later edits do not reach the backup and it can be restored
        // again.
        std::unique_ptr<Contours::ToothContour> copy = saved ? saved->Copy() : nullptr;
        if (!copy)
            continue;
        step->AddCommand(new HistoryCommandToothContour(step, HistoryCommandToothContour::Added, this, copy.get(), tooth));
        m_ToothContours[tooth] = copy.release();
    }
    // The same stage AcceptToothContours ends with, matching the contours it saved.
    SetSegmentationStage(SegmentationStages::ContoursAccepted, step);
    if (set)
        return;
    History::HistoryManager::GetInstance()->PushSet(step);
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ResetSegmentation(History::HistorySet* set)
{
    History::HistorySet* step = StepSet(set, "ResetSegmentation");
    if (!step)
        return;
    PutBackSegmentationSources(step);
    // No contours are put back here, so the scene returns to this stage with an empty contour map
    // and the snapshot's meshes.
    SetSegmentationStage(SegmentationStages::ContoursDrawn, step);
    RecordParameters(step, step);
    m_Parameters.setupStep = 0;
    if (set)
        return;
    History::HistoryManager::GetInstance()->PushSet(step);
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ReplaceToothContoursBy(const std::map<int, Contours::ToothContour*>& source, History::HistorySet& set)
{
    // The contours leave the map into their commands.
    for (const auto& [tooth, contour] : m_ToothContours)
        set.AddCommand(new HistoryCommandToothContour(&set, HistoryCommandToothContour::Removed, this, contour, tooth));
    // The old contours are gone before source is read, so source must not be m_ToothContours
    // itself. Meshes, stage, pushing and refreshing are left to the caller.
    m_ToothContours.clear();
    for (const auto& [tooth, saved] : source) {
        std::unique_ptr<Contours::ToothContour> copy = saved ? saved->Copy() : nullptr;
        if (!copy)
            continue;
        set.AddCommand(new HistoryCommandToothContour(&set, HistoryCommandToothContour::Added, this, copy.get(), tooth));
        m_ToothContours[tooth] = copy.release();
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::RestoreSavedToothContours(History::HistorySet& set)
{
    ReplaceToothContoursBy(m_SavedToothContours[0], set);
}

// ----------------------------------------------------------------------------------------------
void Geometry::RestoreInitialToothContours(History::HistorySet& set)
{
    ReplaceToothContoursBy(m_SavedToothContours[1], set);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SaveObjectsSnapshot()
{
    // The old references go first, and the loop then appends to the list. Meshes that are also in
    // the scene survive this through the scene's own reference.
    ReleaseObjects(m_ObjectSnapshot);
    for (GeometryObject* object : m_Objects) {
        object->AddRef();
        m_ObjectSnapshot.push_back(object);
    }
}

} // namespace Tovo::Geometry
