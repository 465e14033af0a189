// The set-up page's switches: brackets shown, teeth on the bracket wires, the tooth-position
// source of the set-up matrices and the occlusion map that follows the shown step.

#include "tovo/geometry/Geometry.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>

#include <new>

namespace Tovo::Geometry {

namespace {

constexpr int FinishedSegmentation = 5;
constexpr int FirstSegmentationView = 1;
constexpr int LastSegmentationView = 7;
// The current item after the brackets are switched: none of the scene's items.
constexpr int NoCurrentObject = 9999;
// Only the first seven teeth of the upper right quadrant start the collision check.
constexpr int CollisionCheckTeeth = 7;

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetShowBrackets(bool show, bool record, History::HistorySet* set)
{
    const int view = m_Parameters.contourView;
    // Stage 5 alone is not enough, because segmentation view 7 also sets it: the brackets cannot
    // be switched while one of the seven views is open.
    if (m_Parameters.segmentationStage != FinishedSegmentation
        || (view >= FirstSegmentationView && view <= LastSegmentationView))
        return;
    History::HistorySet* step = nullptr;
    if (record) {
        step = BeginStep(set);
        if (!step)
            return;
        // Brings back the visibility saved when a single tooth was shown. Given the step, the call
        // records into it and neither pushes nor refreshes.
        UseOnlySelectedTooth(false, true, step);
    }
    m_Parameters.showBrackets = show;
    m_Parameters.currentObjectId = NoCurrentObject;
    // Only a set made here is pushed. No refresh follows, so the caller has to redraw.
    if (step && !set)
        History::HistoryManager::GetInstance()->PushSet(step);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseBracketsWires(bool on, History::HistorySet* set)
{
    // Asking for the present state leaves no empty step in the history.
    if (on == m_Parameters.teethOnWiresShown)
        return;
    History::HistorySet* step = BeginStep(set);
    if (!step)
        return;
    m_Parameters.teethOnWiresShown = on;
    // The first use may run the collision check, which already updates the teeth; otherwise they
    // are calculated directly.
    if (!CheckCollisionsOnWiresOnce(step))
        UpdateTeethOnWires(false, 0, nullptr);
    if (set)
        return;
    History::HistoryManager::GetInstance()->PushSet(step);
    if (m_Parameters.toothEditing)
        RecalculateOcclusionIfShown();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CheckCollisionsOnWiresOnce(History::HistorySet* set)
{
    bool placedBracket = false;
    // The search covers teeth 0 to 6 and stops at the first placed bracket.
    for (int tooth = 0; tooth < CollisionCheckTeeth && !placedBracket; ++tooth) {
        const Brackets::BracketTooth* record = GetTooth(tooth);
        placedBracket = record && record->IsBracketUsed() && record->GetSettings().placed;
    }
    // Without a placed bracket the flag below stays set, so a later call can still run the check.
    if (!placedBracket || !m_Parameters.checkCollisionsOnWires)
        return false;
    // Checked once: later placements put the teeth on the wires directly.
    m_Parameters.checkCollisionsOnWires = false;
    // Set before UpdateTeethOnWires, which starts the job that the text belongs to.
    SetJobText(QCoreApplication::translate("QLabel", "Checking collisions between tooth").toStdWString());
    UpdateTeethOnWires(true, 1, set);
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetToothPositionFrom(bool on)
{
    // The flag goes by reference and must be a field of m_Parameters, since that is what BeginStep
    // records.
    SetRecordedSetupFlag(m_Parameters.virtualSetup.toothPositionFrom, on);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetAutoUpdateOcclusion(bool on)
{
    SetRecordedSetupFlag(m_Parameters.autoUpdateOcclusion, on);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetRecordedSetupFlag(bool& flag, bool on)
{
    if (flag == on)
        return;
    // The step is taken before the flag changes, so it keeps the old value. If no set can be made,
    // the flag still changes, without an undo step.
    if (History::HistorySet* step = BeginStep(nullptr))
        History::HistoryManager::GetInstance()->PushSet(step);
    flag = on;
    StateModified();
    UpdateDrawing();
    UpdateState();
}

} // namespace Tovo::Geometry
