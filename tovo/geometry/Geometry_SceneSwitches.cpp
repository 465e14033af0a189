// What the scene shows (curves, rings, gingiva, implant layers, contacts, superimposition, soft
// tissue), the projection planes, the current implant's selection, colour and name, and the
// overbite and overjet views. Recording follows the parameter setters: the whole block before
// the value changes.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/history/implants/HistoryCommandImplant.h"
#include "tovo/implants/Implant.h"
#include "tovo/math/Color.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <map>
#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometryObject;

namespace {

// Ids of the two gingiva meshes whose soft-tissue deformation the simulation drives.
constexpr int MaxillaGingivaId = 0x700;
// The lower id is the upper one plus 0x10000, the offset that separates the two jaws' ids.
constexpr int MandibleGingivaId = 0x10700;

// SetShowGingiva and IsGingivaShown share this test, so the switch and its query speak of the same
// objects. It takes in the jaw models as well as the gingiva.
bool IsModelOrGingivaId(int id)
{
    return GeometryObjectTypes::IsMaxillaModelId(id) || GeometryObjectTypes::IsMaxillaGingivaId(id)
           || GeometryObjectTypes::IsMandibleModelId(id) || GeometryObjectTypes::IsMandibleGingivaId(id);
}

// A new set for one undo step; null (logged) when it cannot be had.
History::HistorySet* NewSwitchStep(const char* site)
{
    // Callers test the result and return before they change anything, so a failed allocation
    // leaves the scene as it was, with no change that could not be undone.
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set)
        Utils::WriteLog("Geometry::%s memory error", site);
    return set;
}

// Pushes a set that holds commands as one undo step; an empty one is dropped. Whether pushed.
bool PushSwitchStepIfAny(History::HistorySet* set)
{
    // The set is given up in both cases, so the caller must not touch it afterwards. Callers use a
    // false result to skip their refresh.
    if (set->GetCommandCount() == 0) {
        delete set;
        return false;
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::UsableForNewGroup(const GeometryObject* object, bool maxilla, bool mandible) const
{
    // A group id of -1 marks an object that is in no group; members of a group cannot be taken
    // into a second one.
    if (!object || !object->GetParameters()->visible || object->GetGroupId() != -1)
        return false;
    // When both jaws are asked for, neither the id nor the visibility of the jaws matters, so
    // objects that belong to no jaw qualify too.
    if (maxilla && mandible)
        return true;
    const int id = object->GetObjectId();
    // A comparison scene numbers its jaws in id ranges of its own, so the jaw tests below have to
    // choose the matching range. The jaw must also be shown, beyond the object's own visible flag.
    const bool comparison = IsComparisonScene();
    if (maxilla)
        return m_MaxillaVisible
               && (comparison ? GeometryObjectTypes::IsComparisonMaxillaId(id) : GeometryObjectTypes::IsMaxillaId(id));
    if (mandible)
        return m_MandibleVisible
               && (comparison ? GeometryObjectTypes::IsComparisonMandibleId(id)
                              : GeometryObjectTypes::IsMandibleId(id));
    // Reached only when neither jaw is asked for.
    return false;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowCurves(bool shown)
{
    if (shown == m_CurvesShown)
        return;
    // The flag lies outside the parameter block and nothing is recorded, so this switch makes no
    // undo step.
    m_CurvesShown = shown;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowCurvesInGlobalScope(bool shown)
{
    // Kept apart from m_CurvesShown: changing one of the two flags leaves the other alone.
    if (shown == m_CurvesShownInGlobalScope)
        return;
    m_CurvesShownInGlobalScope = shown;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowDragRings(bool shown)
{
    // This flag is part of the parameter block but is written without recording it, so no undo
    // step arises here. There is no test for an unchanged value either; the refresh follows every
    // call.
    m_Parameters.manipulatorRotate = shown;
    UpdateDrawing();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowGingiva(bool visible, bool record)
{
    History::HistorySet* set = NewSwitchStep("SetShowGingiva");
    if (!set)
        return;
    for (GeometryObject* object : m_Objects) {
        if (!IsModelOrGingivaId(object->GetObjectId()))
            continue;
        // Objects already in the wanted state are recorded too, so the set ends up empty only when
        // the scene has no model or gingiva mesh.
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Parameters, this, object,
                                                         object->GetParameters()));
        object->GetParameters()->visible = visible;
    }
    // Without recording, the new visibility stays but the commands are dropped, and the function
    // returns before the notifications, which are then left to the caller.
    if (!record) {
        delete set;
        return;
    }
    if (!PushSwitchStepIfAny(set))
        return;
    StateModified();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsGingivaShown() const
{
    // One visible mesh is enough, so a scene with the upper gingiva shown and the lower hidden
    // counts as shown.
    return std::any_of(m_Objects.begin(), m_Objects.end(), [](const GeometryObject* object) {
        return IsModelOrGingivaId(object->GetObjectId()) && object->GetParameters()->visible;
    });
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowImplantAbutments(bool shown)
{
    if (shown == m_Parameters.showAbutments)
        return;
    History::CommandsSet scope(true);
    // Recorded ahead of the assignment, so the block is saved with the old flag.
    RecordParameters(&scope, &scope);
    m_Parameters.showAbutments = shown;
    // Implants are asked for a default abutment only when the layer is switched on, so that there
    // is something to show. Switching off takes no abutment away.
    if (shown)
        for (Implants::Implant* implant : m_Implants)
            implant->CreateDefaultAbutment();
    StateModified();
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowImplantLayer9(bool shown)
{
    if (shown == m_Parameters.showImplantLayer9)
        return;
    History::CommandsSet scope(true);
    RecordParameters(&scope, &scope);
    m_Parameters.showImplantLayer9 = shown;
    // As with the abutments, the default guiding is requested only on the way to shown, and hiding
    // removes nothing.
    if (shown)
        for (Implants::Implant* implant : m_Implants)
            implant->CreateDefaultGuiding();
    StateModified();
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowImplantPart(bool GeometryParameters::*flag, bool shown)
{
    // The pointer to member lets one setter serve any bool of the parameter block. It only flips
    // the flag: given showAbutments, it would not create the default abutments that
    // SetShowImplantAbutments asks for.
    if (m_Parameters.*flag == shown)
        return;
    History::CommandsSet scope(true);
    RecordParameters(&scope, &scope);
    m_Parameters.*flag = shown;
    StateModified();
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowImplantsSafetyZones(bool shown, History::HistorySet* set)
{
    if (shown == m_Parameters.showImplantsSafetyZones)
        return;
    RecordParameters(set, set);
    m_Parameters.showImplantsSafetyZones = shown;
    StateModified();
    // A caller that passes its own set is in the middle of a larger step and refreshes the scene
    // itself; only a call without a set does so here. StateModified runs in both cases.
    if (!set) {
        UpdateGeometry();
        UpdateState();
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowOcclusionContactsOnly(bool contactsOnly)
{
    // Recording comes before the assignment and has no test for an unchanged value, so a repeated
    // call with the same value also records and recalculates.
    RecordParameters(nullptr, nullptr);
    m_Parameters.occlusionContactOnly = contactsOnly;
    RecalculateOcclusionIfShown();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSuperimposeSeparately(bool separately)
{
    if (separately == m_Parameters.superimposeSeparately)
        return;
    History::HistorySet* set = NewSwitchStep("SetSuperimposeSeparately");
    if (!set)
        return;
    // The early return above keeps an unchanged value from reaching this point, so the set pushed
    // below stands for a real change.
    RecordParameters(set, set);
    m_Parameters.superimposeSeparately = separately;
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::VirtualSoftTissueMovement(bool on)
{
    if (on == m_Parameters.softTissueSimulation)
        return;
    History::HistorySet* set = NewSwitchStep("VirtualSoftTissueMovement");
    if (!set)
        return;
    RecordParameters(set, set);
    m_Parameters.softTissueSimulation = on;
    // Only switching off touches the meshes: the empty map takes the place of their deformation.
    // The same set is passed on, so the flag and the deformations belong to one undo step.
    if (!on) {
        const std::map<int32_t, Math::Point> none;
        for (int id : {MandibleGingivaId, MaxillaGingivaId})
            if (GeometryObject* gingiva = GetGeometryObject(id))
                gingiva->SetDeformation(none, set, true);
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetProjectionPlanes(int measurementsPlane, int maxillaTeethPlane, int mandibleTeethPlane)
{
    History::HistorySet* set = NewSwitchStep("SetProjectionPlanes");
    if (!set)
        return;
    // The planes tell the scene of each flag they change; the step below tells it once for all.
    const bool wasOff = AreNotificationsOff();
    SetNotificationsOff(true);
    for (int i = 0; i < static_cast<int>(m_CustomPlanes.size()); ++i) {
        Measurements::CustomPlane* plane = m_CustomPlanes[static_cast<size_t>(i)];
        // Comparing indices sets the flag on the chosen plane and clears it on the others, so a
        // role has at most one plane. With three planes, the arguments 0, 2 and -1 give the
        // measurements to plane 0, the maxilla teeth to plane 2 and the mandible teeth to none.
        plane->SetProjectMeasurements(i == measurementsPlane, set);
        plane->SetProjectMaxillaTeethMeasurements(i == maxillaTeethPlane, set);
        plane->SetProjectMandibleTeethMeasurements(i == mandibleTeethPlane, set);
    }
    // Restored before the early return below, which would otherwise leave the scene silent.
    SetNotificationsOff(wasOff);
    if (!PushSwitchStepIfAny(set))
        return;
    StateModified();
    UpdateState();
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSelectedImplant()
{
    History::HistorySet* set = NewSwitchStep("SetSelectedImplant");
    if (!set)
        return;
    for (int i = 0; i < static_cast<int>(m_Implants.size()); ++i)
        m_Implants[static_cast<size_t>(i)]->SetIsSelected(i == m_Parameters.currentImplantIndex, set);
    if (!PushSwitchStepIfAny(set))
        return;
    StateModified();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSelectedImplantColor(const Math::Color& color)
{
    if (Implants::Implant* implant = GetCurrentImplant()) {
        // The command is built while the implant still has its old colour. It belongs to no set,
        // so it goes to the history manager on its own.
        auto* command = new (std::nothrow) History::Implants::HistoryCommandImplant(
            nullptr, History::Implants::HistoryCommandImplant::State, this, implant);
        // If the command cannot be allocated, the colour still changes, only without an undo step.
        if (command)
            History::HistoryManager::GetInstance()->AddCommand(command);
        implant->GetParameters()->color = color;
    }
    // These run even when there is no current implant and nothing was coloured.
    UpdateGeometry();
    StateModified();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSelectedImplantName(const std::wstring& name)
{
    // Without a current implant the name is ignored.
    if (Implants::Implant* implant = GetCurrentImplant())
        implant->SetName(name, nullptr);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseOverbiteView(int n)
{
    // n counts from zero among the overbite measurements alone; it is not an index into the list
    // of measurements.
    UseMeasurementView(n, true);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseOverjetView(int n)
{
    UseMeasurementView(n, false);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseMeasurementView(int n, bool isOverbite)
{
    Measurements::Measurement* target = nullptr;
    int position = -1;
    int seen = 0;
    for (int i = 0; i < static_cast<int>(m_Measurements.size()) && !target; ++i) {
        Measurements::Measurement* measurement = m_Measurements[static_cast<size_t>(i)];
        // The kind is found from the object's dynamic type, so measurements of other kinds are
        // passed over without being counted.
        const bool kind = isOverbite ? dynamic_cast<Measurements::OverbiteMeasurement*>(measurement) != nullptr
                                     : dynamic_cast<Measurements::OverjetMeasurement*>(measurement) != nullptr;
        if (!kind)
            continue;
        // seen is compared before it is raised, which makes n zero-based. For the list overjet,
        // overbite, overjet, overbite and n = 1 with isOverbite set, index 1 is counted as 0 and
        // index 3 matches, so position becomes 3.
        if (seen++ == n) {
            target = measurement;
            position = i;
        }
    }
    // A negative n, or one beyond the last measurement of the kind, finds no target and leaves the
    // view as it is.
    if (target)
        ShowBiteSection(position);
}

// ----------------------------------------------------------------------------------------------
void Geometry::ShowMeasurementSection()
{
    const int index = m_Parameters.currentMeasurementIndex;
    // The sign is tested first, because a negative index cast to size_t would turn into a very
    // large number.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Measurements.size())
        return;
    Measurements::Measurement* current = m_Measurements[static_cast<std::size_t>(index)];
    // Other measurements have no bite section, so the view stays unchanged for them.
    if (dynamic_cast<Measurements::OverbiteMeasurement*>(current) || dynamic_cast<Measurements::OverjetMeasurement*>(current))
        ShowBiteSection(index);
}

// ----------------------------------------------------------------------------------------------
void Geometry::ShowBiteSection(int position)
{
    Math::Point p;
    // The position is not checked here; both callers pass one that lies within the list. The point
    // is fetched before anything is recorded, so a measurement without a world point 0 leaves view
    // and history untouched.
    if (!m_Measurements[static_cast<std::size_t>(position)]->GetWorldPoint(0, p))
        return;
    History::HistorySet* set = NewSwitchStep("ShowBiteSection");
    if (!set)
        return;
    RecordParameters(set, set);
    m_Parameters.currentMeasurementIndex = position;
    // Cuts from an earlier section are taken back before the new one is made, so the objects are
    // not cut by two planes in turn.
    RestoreSectionedObjects(set, true);
    SetViewCameraFit(Math::Point(0, 0, 0), Math::Point(90, 180, -90), 0.6f, set);
    SetViewJaws(true, true, set);
    // The three points span the plane through p at right angles to the x axis. For p = (12, 3, 5)
    // they are (12, 3, 5), (12, 4, 5) and (12, 3, 6), all with x = 12.
    SectionObjects(p, Math::Point(p.x, p.y + 1.0f, p.z), Math::Point(p.x, p.y, p.z + 1.0f), set);
    // Parameters, camera, jaws and section were given the same set, so a single undo step covers
    // the whole change of view.
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateDrawing();
    UpdateState();
}

} // namespace Tovo::Geometry
