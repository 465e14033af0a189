// The switches that enter, toggle and leave pick modes from the tool bar and the tabs. Each is
// one undo step (or part of the caller's): a snapshot of the parameter block taken before the
// points the previous mode collected are dropped and the mode changes.

#include "tovo/geometry/Geometry.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/Analyse.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/measurements/SymetryAnalyse.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace Tovo::Geometry {

namespace {

// The camera that faces the front teeth with both jaws shown.
const Math::Point FrontViewRotation(90.0f, 180.0f, 0.0f);
// ToggleBitePicking and SetOverviewCamera both pass this factor, so a switch between the bite
// modes and the overview views keeps the zoom.
constexpr float OverviewZoom = 0.6f;

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetPickingMode(int mode, History::HistorySet* set)
{
    RecordParameters(set, set);
    ClearPicks();
    m_Parameters.pickMode = mode;
    // Mode 36 leaves the articulator flag as it stands; each other mode passed here, 0 included,
    // switches it off. StartCondylePointsPicking, which needs the flag on, therefore sets the mode
    // itself.
    if (mode != 36)
        m_ArticulatorActive = false;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::TogglePickMode(int mode, bool planeNotice)
{
    RecordParameters(nullptr, nullptr);
    ClearPicks();
    // Choosing the tool that is already on ends in mode 0: with mode 7 on, 7 gives 0 and 8 gives
    // 8. The picks are gone in both cases, so a tool switched off and on again starts from
    // nothing.
    m_Parameters.pickMode = m_Parameters.pickMode == mode ? 0 : mode;
    if (planeNotice)
        StateModified();
    UpdateGeometry();
    UpdateState();
}

void Geometry::SetPointToPlanePicking()
{
    TogglePickMode(11, false);
}

void Geometry::SetPointToPointPicking()
{
    TogglePickMode(7, false);
}

void Geometry::SetReferencePointPicking()
{
    TogglePickMode(26, false);
}

void Geometry::SetSagittalPlanePicking()
{
    TogglePickMode(12, true);
}

void Geometry::SetSegmentPicking()
{
    TogglePickMode(8, false);
}

void Geometry::SetAnglePicking()
{
    TogglePickMode(10, false);
}

void Geometry::SetCustomPlanePicking()
{
    TogglePickMode(14, true);
}

void Geometry::SetFrontalPlanePicking()
{
    TogglePickMode(13, true);
}

void Geometry::SetAirwayBoxPicking()
{
    TogglePickMode(41, false);
}

void Geometry::ToggleGuideLine2DPicking()
{
    TogglePickMode(39, false);
}

void Geometry::ToggleSymmetryLinePicking()
{
    const auto isSymmetryLine = [](const Measurements::GuideLine2D* guide) { return guide->IsSymmetryLine(); };
    // In mode 40 AddGuideLine2D mirrors about a complete guide that carries this mark and refuses
    // the point when it finds none. When no 2D guide is marked yet the first one gets it; the
    // empty test also keeps front() valid.
    if (!m_GuideLines.empty() && !m_GuideLines2D.empty() &&
        std::none_of(m_GuideLines2D.begin(), m_GuideLines2D.end(), isSymmetryLine))
        m_GuideLines2D.front()->GetState().symmetryLine = true;
    TogglePickMode(40, false);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetFrankfortPlanePicking()
{
    RecordParameters(nullptr, nullptr);
    ClearPicks();
    // This is no toggle: calling it again in mode 2 stays in mode 2 and merely drops the points
    // collected so far, so the picking starts over.
    m_Parameters.pickMode = 2;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetMacroPicking(History::HistorySet* set)
{
    // Without a caller's set the snapshot goes into one made here. If that allocation fails,
    // RecordParameters gets two null pointers, the same call the plain switches make.
    History::HistorySet* working = set ? set : new (std::nothrow) History::HistorySet;
    RecordParameters(working, working);
    ClearPicks();
    m_Parameters.pickMode = 25;
    // With a caller's set the method ends here: pushing that set and refreshing the views are left
    // to the caller. Pushing it below as well would put the same set on the undo list twice.
    if (set)
        return;
    if (working)
        History::HistoryManager::GetInstance()->PushSet(working);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ToggleBitePicking(int mode)
{
    // The step goes onto the undo list at once; the camera, the jaws and the sections restored
    // below join it.
    History::HistorySet* set = new (std::nothrow) History::HistorySet;
    RecordParameters(set, set);
    if (set)
        History::HistoryManager::GetInstance()->PushSet(set);
    ClearPicks();
    m_Parameters.overbitePointCount = 0;
    // Forgetting the current bite measurement makes the next point start a new one. Otherwise
    // AddBitePoint would offer an overjet point to an overbite measurement still in the list, and
    // refuse it.
    m_Parameters.currentBiteMeasurement = nullptr;
    m_Parameters.pickMode = m_Parameters.pickMode == mode ? 0 : mode;
    // The front view, both jaws and the sections are set whichever way the toggle went, so leaving
    // the mode resets the view too.
    SetViewCameraFit(Math::Point(0.0f, 0.0f, 0.0f), FrontViewRotation, OverviewZoom, set);
    SetViewJaws(true, true, set);
    RestoreSectionedObjects(set, true);
    UpdateGeometry();
    UpdateState();
}

void Geometry::SetOverbitePicking()
{
    ToggleBitePicking(18);
}

void Geometry::SetOverjetPicking()
{
    ToggleBitePicking(19);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetOverviewCamera(int code)
{
    // Code 10 keeps a turn of 0, which gives the same rotation as FrontViewRotation; 7 and 11 turn
    // it by 90 degrees to either side. Another code returns before anything is recorded or
    // cleared.
    float turn = 0.0f;
    if (code == 7)
        turn = -90.0f;
    else if (code == 11)
        turn = 90.0f;
    else if (code != 10)
        return;
    History::HistorySet* set = new (std::nothrow) History::HistorySet;
    RecordParameters(set, set);
    ClearPicks();
    m_Parameters.pickMode = 0;
    SetViewCameraFit(Math::Point(0.0f, 0.0f, 0.0f), Math::Point(90.0f, 180.0f, turn), OverviewZoom, set);
    SetViewJaws(true, true, set);
    // Here the set is pushed last, when the snapshot, camera and jaws have had their chance to
    // record into it.
    if (set)
        History::HistoryManager::GetInstance()->PushSet(set);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCurrentAnalysis(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Analyses.size())
        return;
    auto* set = new (std::nothrow) History::HistorySet;
    // The other switches go on without a history set. This one gives up, before the current
    // analysis or the pick mode is touched.
    if (!set) {
        Utils::WriteLog("Geometry::SetCurrentAnalysis memory error (1)");
        return;
    }
    // The analysis is measured tooth by tooth from its first measurement on; the snapshot taken
    // there brings the previous analysis back on undo.
    Measurements::Analyse* analysis = m_Analyses[static_cast<std::size_t>(index)];
    // The symmetry analysis is picked in mode 17 and the others in mode 16; IsPickingAllowed
    // checks the mode against the kind of the current analysis.
    if (dynamic_cast<Measurements::SymetryAnalyse*>(analysis))
        StartSymmetryPicking(set, false);
    else
        StartToothMeasurement(analysis->GetStartMeasurement(), set);
    m_Parameters.currentAnalysis = analysis;
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateState();
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetPaintingSoftTissue()
{
    SetPickingMode(34, nullptr);
}

void Geometry::SetCephalometryStepPicking(History::HistorySet* set)
{
    SetPickingMode(29, set);
}

void Geometry::SetChoosingPoints(History::HistorySet* set)
{
    SetPickingMode(36, set);
}

// ----------------------------------------------------------------------------------------------
void Geometry::StartCuttingPolylinePicking()
{
    RecordParameters(nullptr, nullptr);
    ClearPicks();
    // The polyline is empty at this point, so IsPickingAllowed refuses clicks on a model until
    // AddViewPoint has stored the first corner.
    m_Parameters.pickMode = 1;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::StartCondylePointsPicking()
{
    RecordParameters(nullptr, nullptr);
    ClearPicks();
    // The right condyle comes first: AddArticulatorPoint stores it in mode 3 and moves on to mode
    // 4 for the left.
    m_Parameters.pickMode = 3;
    m_ArticulatorActive = true;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::CancelPointPicking()
{
    RecordParameters(nullptr, nullptr);
    // Only the mode is left. The points collected so far stay in the parameter block, as
    // ClearPicks is not called here.
    m_Parameters.pickMode = 0;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ValidatePlanePicking()
{
    // Three plane points are enough, and the method then changes nothing. With fewer, the
    // incomplete points are dropped first and the wafer plane and its outline are calculated
    // afterwards, so neither can use the dropped points.
    if (m_Parameters.planePoints.size() >= 3)
        return;
    RecordParameters(nullptr, nullptr);
    m_Parameters.pickMode = 0;
    ClearPicks();
    CalculateWaferPlanePoints();
    CalculateWaferPlaneOutline();
    UpdateDrawing();
    UpdateState();
}

} // namespace Tovo::Geometry
