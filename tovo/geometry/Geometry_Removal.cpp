// Removal of scene items as undo steps: the removal command takes over the scene's reference of
// the item, so the undo step owns it until it is put back or the step is destroyed.

#include "tovo/geometry/Geometry.h"

#include "tovo/components/CustomViewLayout.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/RegionNoteMark.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"
#include "tovo/history/components/HistoryCommandCustomViewWidget.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/history/images/HistoryCommandInternalImage.h"
#include "tovo/history/implants/HistoryCommandImplant.h"
#include "tovo/history/measurements/HistoryCommandMeasurement.h"
#include "tovo/history/notes/HistoryCommandRegionNote.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <new>

namespace Tovo::Geometry {

namespace {

using History::Geometry::HistoryCommandGeometryGroup;
using History::Geometry::HistoryCommandGeometryObject;

// A picture index of the parameter block after picture removed left the list: the removed
// index becomes -1, a later one moves down by one. True when the index changed.
bool FollowRemovedPicture(int& index, int removed)
{
    if (index < 0 || index < removed)
        return false;
    index = index == removed ? -1 : index - 1;
    return true;
}

// Puts the custom view layout of study (may be null) into set before the layout changes.
void RecordCustomViewLayout(Studies::Study* study, History::HistorySet& set)
{
    if (study)
        set.AddCommand(new History::Components::HistoryCommandCustomViewWidget(&set, &study->GetCustomViewLayout(),
                                                                               study));
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::RemoveAirwaysMeasurement(int index, History::HistorySet* set)
{
    if (index < 0 || index >= static_cast<int>(m_AirwaysMeasurements.size()))
        return false;
    History::HistorySet* ownSet = nullptr;
    if (!set) {
        ownSet = new (std::nothrow) History::HistorySet();
        if (!ownSet) {
            Utils::WriteLog("Geometry::RemoveAirwaysMeasurement memory error");
            return false;
        }
        set = ownSet;
    }
    Measurements::AirwaysMeasurement* measurement = m_AirwaysMeasurements[index];
    if (measurement) {
        using Command = History::Measurements::HistoryCommandMeasurement<Measurements::AirwaysMeasurement>;
        set->AddCommand(new Command(set, Command::Removed, this, measurement, index));
    }
    if (ownSet)
        History::HistoryManager::GetInstance()->PushSet(ownSet);
    m_AirwaysMeasurements.erase(m_AirwaysMeasurements.begin() + index);
    UpdateDrawing();
    StateModified();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
namespace {

// Records the removal of the guide at index of its scene list into set (the command owns it
// while the removal is in effect); the caller takes it out of the list after pushing.
template <class Guide>
Guide* RecordGuideRemoval(Geometry& scene, int index, History::HistorySet& set)
{
    using Command = History::Measurements::HistoryCommandMeasurement<Guide>;
    Guide* guide = Guide::SceneList(scene)[static_cast<std::size_t>(index)];
    if (guide)
        set.AddCommand(new Command(&set, Command::Removed, &scene, guide, index));
    return guide;
}

} // namespace

bool Geometry::RemoveGuideLine2D(int index)
{
    if (index < 0 || index >= static_cast<int>(m_GuideLines2D.size()))
        return false;
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::RemoveGuideLine2D memory error");
        return false;
    }
    const Measurements::GuideLine2D* guide = RecordGuideRemoval<Measurements::GuideLine2D>(*this, index, *set);
    // The symmetry line passes to the first guide that stays.
    if (guide && guide->IsSymmetryLine()) {
        for (Measurements::GuideLine2D* other : m_GuideLines2D) {
            if (other && other != guide) {
                other->SetSymmetryLine(true, set);
                break;
            }
        }
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    m_GuideLines2D.erase(m_GuideLines2D.begin() + index);
    UpdateDrawing();
    StateModified();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::RemoveGuideLine(int index)
{
    if (index < 0 || index >= static_cast<int>(m_GuideLines.size()))
        return false;
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::RemoveGuideLine memory error");
        return false;
    }
    RecordGuideRemoval<Measurements::GuideLine>(*this, index, *set);
    History::HistoryManager::GetInstance()->PushSet(set);
    m_GuideLines.erase(m_GuideLines.begin() + index);
    UpdateDrawing();
    StateModified();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::RemoveAllGroups()
{
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::RemoveAllGroups memory error");
        return;
    }
    // The snapshot comes first so that undo also brings back a current group.
    RecordParameters(set, set);
    // Last group first: undo applies the step backwards and so appends the groups in list order.
    for (auto group = m_Groups.rbegin(); group != m_Groups.rend(); ++group) {
        set->AddCommand(new HistoryCommandGeometryGroup(set, HistoryCommandGeometryGroup::Removed, this, *group,
                                                        &(*group)->GetGroupParameters()));
        for (GeometryObject* object : m_Objects) {
            if (object->GetGroupId() != (*group)->GetId())
                continue;
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Parameters, this,
                                                             object, object->GetParameters()));
            object->ResetGroupId();
        }
    }
    m_Groups.clear();
    m_Parameters.currentItemIsObject = true;
    CheckCurrentItem(nullptr);
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::RemoveObjectById(int id, History::HistorySet* set)
{
    const auto position = std::find_if(m_Objects.begin(), m_Objects.end(),
                                       [id](const GeometryObject* object) { return object->GetObjectId() == id; });
    if (position == m_Objects.end())
        return false;
    History::HistorySet* ownSet = nullptr;
    if (!set) {
        ownSet = new (std::nothrow) History::HistorySet();
        if (!ownSet) {
            Utils::WriteLog("Geometry::RemoveObjectById memory error");
            return false;
        }
        set = ownSet;
    }
    GeometryObject* object = *position;
    // The command takes over the scene's reference of the object.
    set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Removed, this, object,
                                                     object->GetParameters()));
    m_Objects.erase(position);
    CheckCurrentItem(set);
    if (ownSet) {
        History::HistoryManager::GetInstance()->PushSet(ownSet);
        UpdateGeometry();
        UpdateState();
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::RemoveImplant(Implants::Implant* implant)
{
    const auto position = std::find(m_Implants.begin(), m_Implants.end(), implant);
    if (!implant || position == m_Implants.end())
        return;
    const int index = static_cast<int>(position - m_Implants.begin());
    History::CommandsSet scope(true);
    scope.AddCommand(new History::Implants::HistoryCommandImplant(
        &scope, History::Implants::HistoryCommandImplant::Removed, this, implant, index));
    RecordParameters(&scope, &scope);
    // The current implant stays the same implant when an earlier one goes; when it goes itself
    // the first implant becomes current.
    if (index == m_Parameters.currentImplantIndex)
        m_Parameters.currentImplantIndex = 0;
    else if (index < m_Parameters.currentImplantIndex)
        --m_Parameters.currentImplantIndex;
    m_Implants.erase(position);
    GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(this, implant);
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
    StateModified();
}

// ----------------------------------------------------------------------------------------------
void Geometry::RemoveCurrentImplant()
{
    const int index = m_Parameters.currentImplantIndex;
    if (index >= 0 && index < static_cast<int>(m_Implants.size()))
        RemoveImplant(m_Implants[index]);
}

// ----------------------------------------------------------------------------------------------
unsigned Geometry::RemovePicture(unsigned index, Studies::Study* customView)
{
    const auto count = static_cast<unsigned>(m_InternalImages.size());
    if (index >= count)
        return count;
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::RemovePicture memory error");
        return count;
    }
    Images::InternalImage* picture = m_InternalImages[index];
    RecordCustomViewLayout(customView, *set);
    if (customView && picture)
        customView->GetCustomViewLayout().RemovePictureId(picture->GetId());
    // The command takes the picture over (and stops it from telling the scene anything).
    set->AddCommand(new History::Images::HistoryCommandInternalImage(
        set, History::Images::HistoryCommandInternalImage::Removed, this, picture, static_cast<int>(index)));
    RecordParameters(set, set);
    // The comparison analysis goes with its picture: once the step is dropped the picture and
    // its analysis are freed, and the scene must not point at them.
    if (picture && m_CurrentCephalometry && picture->GetCephalometry() == m_CurrentCephalometry) {
        set->AddCommand(new History::Cephalometry::HistoryCommandCephalometry(set, m_CurrentCephalometry, this));
        m_CurrentCephalometry = nullptr;
    }
    History::HistoryManager::GetInstance()->PushSet(set);

    const int removed = static_cast<int>(index);
    const bool lateralChanged = FollowRemovedPicture(m_Parameters.currentImageIndex, removed);
    const bool frontChanged = FollowRemovedPicture(m_Parameters.currentFrontXRayImageIndex, removed);
    if (lateralChanged || frontChanged)
        m_ImagesChanged = true;
    for (int& plane : m_Parameters.xRayPlaneImageIndices)
        if (FollowRemovedPicture(plane, removed))
            m_ImagesChanged2 = true;
    m_InternalImages.erase(m_InternalImages.begin() + removed);
    UpdateState();
    UpdatePictures();
    UpdateGeometry();
    StateModified();
    return index;
}

// ----------------------------------------------------------------------------------------------
void Geometry::RemoveRegionNote(std::uint8_t key, Studies::Study* customView)
{
    const auto position = m_RegionNotes.find(key);
    if (position == m_RegionNotes.end())
        return;
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::RemoveRegionNote memory error");
        return;
    }
    RecordCustomViewLayout(customView, *set);
    if (customView)
        customView->GetCustomViewLayout().RemoveNoteKey(key);
    set->AddCommand(new History::Notes::HistoryCommandRegionNote(
        set, History::Notes::HistoryCommandRegionNote::Removed, this, position->second, key));
    m_RegionNotes.erase(position);

    // The note's marks go with it; one face-flag command per mesh that had any.
    for (GeometryObject* object : m_Objects) {
        Face* faces = object->GetFaces();
        HistoryCommandGeometryObject* marks = nullptr;
        for (int i = 0; i < object->GetFaceCount(); ++i) {
            if (!IsMarkedForNote(faces[i], key))
                continue;
            if (!marks)
                marks = new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::FaceFlags, this, object,
                                                         object->GetParameters());
            marks->RecordFaceFlags(i);
            faces[i].flags = static_cast<std::uint16_t>(faces[i].flags & 0x00FF & ~Face::SegmentFlag);
        }
        if (marks)
            set->AddCommand(marks);
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    StateModified();
    InvalidateObjectsRenderData(true);
    UpdateGeometry();
    UpdateState();
}

} // namespace Tovo::Geometry
