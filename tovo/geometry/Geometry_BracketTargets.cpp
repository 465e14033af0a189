// The bracket tooth the brackets tab edits: choosing it (with its bracket placed the first time)
// and the edits passed on to it.

#include "tovo/geometry/Geometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/brackets/ToothPatternPoints.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Geometry {

namespace {

// Passing this index to SetActiveTargetTooth changes nothing: the method returns early and the
// tooth chosen before stays chosen.
constexpr int NoTargetTooth = 99999;
// The two-view layout turned to a tooth: zoom, and degrees per tooth from the middle.
constexpr float TargetZoom = 1.7f;
// With eight teeth to a quadrant, the place counted from the middle runs from 0 to 7, so the view
// turns at most 7 * 15 = 105 degrees away from 180.
constexpr float DegreesPerTooth = 15.0f;

} // namespace

// ----------------------------------------------------------------------------------------------
Brackets::BracketTooth* Geometry::ActiveTargetTooth(GeometryObject*& mesh) const
{
    // The tooth record decides whether there is a target. The index is cast to unsigned only after
    // GetTooth has accepted it, and mesh is written on both paths, so a caller never reads a stale
    // pointer. A tooth can come back with a null mesh; callers that cannot work without one test
    // it separately.
    Brackets::BracketTooth* tooth = GetTooth(m_Parameters.selectedBracketTooth);
    mesh = tooth ? GetObjectOfTooth(static_cast<unsigned>(m_Parameters.selectedBracketTooth)) : nullptr;
    return tooth;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActiveTargetTooth(int tooth)
{
    Brackets::BracketTooth* record = GetTooth(tooth);
    // Choosing the current tooth again stops here, so it adds no empty undo step and does not turn
    // the cameras back.
    if (tooth == m_Parameters.selectedBracketTooth || tooth == NoTargetTooth || !record)
        return;
    // This one set gathers the selection, the bracket and the view changes, so that a single undo
    // takes them all back. It is allocated before anything is modified; on failure the method
    // leaves the scene as it was.
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::SetActiveTargetTooth memory error");
        return;
    }
    RestoreSectionedObjects(set, true);
    // The command must be built while m_Parameters still holds the old selection; after the
    // assignments below it would be handed the new tooth. If this allocation fails, the choice
    // still goes ahead without the command.
    if (auto* parameters = new (std::nothrow) History::Geometry::HistoryCommandGeometry(
            set, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters))
        set->AddCommand(parameters);
    // A bracket not placed yet is placed on the tooth's mesh, its settings kept in the same step;
    // without a library of its own it takes the one chosen last.
    const bool place = !record->GetSettings().placed;
    if (place) {
        // Recorded before SetLibrary, so that the step starts from the settings without the
        // borrowed library.
        record->RecordSettings(set);
        // A negative number stands for no library. When the last one chosen is negative too, the
        // tooth keeps its own value.
        if (record->GetSettings().library < 0 && Brackets::BracketTooth::GetLastLibrary() >= 0)
            record->SetLibrary(Brackets::BracketTooth::GetLastLibrary());
    }
    // A tooth and an object are not current together: choosing the tooth drops the object choice.
    m_Parameters.currentItemIsObject = false;
    m_Parameters.currentObjectId = -1;
    m_Parameters.selectedBracketTooth = tooth;
    // Index 15 is still an upper tooth, 16 the first lower one.
    const bool upper = tooth < 16;
    SetViewJaws(upper, !upper, set);
    // A tooth whose mesh is missing or hidden is selected all the same; only the placing of its
    // bracket is skipped.
    GeometryObject* mesh = GetObjectOfTooth(static_cast<unsigned>(tooth));
    if (mesh && mesh->IsVisible() && place)
        record->UpdateBracket(mesh, Brackets::BracketTooth::DefaultBracketDistance, false, set);
    if (ApplicationSettings::Settings::Instance().AutoRotateModelBracket) {
        // Both views of the two-view layout turn to the tooth, the tooth's jaw alone shown.
        const int quadrant = tooth / 8;
        const auto k = static_cast<float>(tooth % 8);
        // Quadrants 0 and 3 share a side, so an upper tooth and the lower one facing it get the
        // same centre and turn.
        const bool rightSide = quadrant == 0 || quadrant == 3;
        const Math::Point centre(rightSide ? 3.0f * k : -3.0f * k, 0.0f, 0.0f);
        // Tooth 3 has quadrant 0 and k = 3: centre x is 9 and the turn 180 - 45 = 135. Tooth 11
        // has quadrant 1 and the same k: centre x is -9 and the turn 225.
        const float turn = rightSide ? 180.0f - DegreesPerTooth * k : 180.0f + DegreesPerTooth * k;
        const float side = upper ? -30.0f : 210.0f;
        SetViewCameraOfView(centre, Math::Point(side, 0.0f, turn), TargetZoom, 1, set);
        SetViewJawsOfView(upper, !upper, 1, set);
        SetViewCameraOfView(centre, Math::Point(-90.0f, 0.0f, turn), TargetZoom, 0, set);
        SetViewJawsOfView(upper, !upper, 0, set);
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActiveTargetToothAngulation(float angle, bool record)
{
    GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = ActiveTargetTooth(mesh))
        tooth->SetAngulation(mesh, angle, record);
}

void Geometry::SetActiveTargetToothBracketDistance(float distance, bool record)
{
    GeometryObject* mesh = nullptr;
    Brackets::BracketTooth* tooth = ActiveTargetTooth(mesh);
    if (!tooth)
        return;
    // The mesh is not needed for this edit, so a tooth without one is accepted.
    tooth->SetDistanceToPreviousWithHistory(distance, record, true);
    UpdateTeethOnWires(false, 0, nullptr);
}

void Geometry::SetActiveTargetToothBracketSet(int library)
{
    GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = ActiveTargetTooth(mesh))
        tooth->SetLibraryWithHistory(library, true, nullptr);
}

void Geometry::SetActiveTargetToothBracketValue2(float ratio, bool record)
{
    // The value is a mesio-distal ratio, while Value3 below is a contour position in millimetres.
    GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = ActiveTargetTooth(mesh))
        tooth->SetMesioDistalRatioWithHistory(mesh, ratio, record);
}

void Geometry::SetActiveTargetToothBracketValue3(float millimetres, bool record)
{
    GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = ActiveTargetTooth(mesh))
        tooth->SetContourPositionWithHistory(mesh, millimetres, record);
}

void Geometry::SetActiveTargetToothBracketWireOffset(float offset)
{
    GeometryObject* mesh = nullptr;
    Brackets::BracketTooth* tooth = ActiveTargetTooth(mesh);
    if (!tooth)
        return;
    // The step has to be recorded before SetOffset, while the settings still hold the old offset.
    tooth->RecordSettingsStep();
    tooth->SetOffset(offset, true);
    StateModified();
}

void Geometry::SetActiveTargetToothTorque(int torque)
{
    GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = ActiveTargetTooth(mesh))
        tooth->SetTorqueWithHistory(torque, true);
}

void Geometry::SetActiveTargetToothUsedBracket(int number)
{
    GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = ActiveTargetTooth(mesh))
        tooth->SetBracketNumberWithHistory(number, true);
}

void Geometry::SetActiveTargetToothPlacementDistance(float distance, bool record)
{
    GeometryObject* mesh = nullptr;
    Brackets::BracketTooth* tooth = ActiveTargetTooth(mesh);
    // Placing works on the surface, so here the mesh is required as well as the tooth.
    if (!tooth || !mesh)
        return;
    // No set is passed and the caller decides about recording; SetActiveTargetTooth does the
    // reverse, passing false and its own set.
    tooth->UpdateBracket(mesh, distance, record, nullptr);
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetTeethOnWires(bool on, History::HistorySet* set)
{
    // A set given by the caller is only added to, and pushing it stays the caller's task. Without
    // one, a set is made here and pushed at the end as a step of its own.
    History::HistorySet* working = set ? set : new (std::nothrow) History::HistorySet();
    if (!working) {
        Utils::WriteLog("Geometry::SetTeethOnWires memory error");
        return;
    }
    // Built before teethOnWiresShown changes, for the same reason as in SetActiveTargetTooth.
    if (auto* parameters = new (std::nothrow) History::Geometry::HistoryCommandGeometry(
            working, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters))
        working->AddCommand(parameters);
    m_Parameters.teethOnWiresShown = on;
    if (on)
        UpdateTeethOnWires(true, 1, working);
    else
        UpdateTeethOnWires(false, 0, nullptr);
    if (!set)
        History::HistoryManager::GetInstance()->PushSet(working);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetPatternToothPoints(int objectId)
{
    // Dividing by 256 drops the low byte of the id, and code * 256 gives the id with that byte
    // cleared: 0x10203 becomes 0x102 and then 0x10200. The points are tied to this base id, not to
    // the id passed in.
    const int code = objectId / 256;
    Brackets::ToothPatternPoints pattern;
    // An id without a pattern leaves the tooth's points untouched.
    if (!Brackets::FindToothPatternPoints(code, pattern))
        return;
    Brackets::BracketTooth* tooth = GetTooth(static_cast<int>(GetToothIndexOfObjectId(static_cast<unsigned>(code * 256))));
    if (!tooth)
        return;
    for (const Math::Point& p : pattern.referencePoints)
        tooth->AddReferencePoint(Math::GeometryObjectPoint(p, code * 256));
    for (const Math::Point& p : pattern.measurementPoints)
        tooth->AddMeasurementPoint(Math::GeometryObjectPoint(p, code * 256));
}

} // namespace Tovo::Geometry
