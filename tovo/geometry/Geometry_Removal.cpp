// Removal of scene items as undo steps: the removal command takes over the scene's reference of
// the item, so the undo step owns it until it is put back or the step is destroyed.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/history/implants/HistoryCommandImplant.h"
#include "tovo/history/measurements/HistoryCommandMeasurement.h"
#include "tovo/implants/Implant.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <new>

namespace Tovo::Geometry {

namespace {

using History::Geometry::HistoryCommandGeometryGroup;
using History::Geometry::HistoryCommandGeometryObject;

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

} // namespace Tovo::Geometry
