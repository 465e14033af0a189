// Keys of the 3D view that step through the teeth, the brackets and the tooth measurements, and
// turn a bracket being refined or its angulation; the held modifiers that choose what the
// manipulator offers.

#include "tovo/geometry/Geometry.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/brackets/HistoryCommandBracketSettings.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/Analyse.h"
#include "tovo/utils/KeyboardState.h"
#include "tovo/utils/Log.h"

#include <Qt>

#include <algorithm>
#include <new>

namespace Tovo::Geometry {

namespace {

// Tool contexts the keys act in.
constexpr int BracketToolContext = 1;
constexpr int ToothMeasurementToolContext = 2;
constexpr int ContourToolContext = 3;

// The tooth after the one at it in sequence, wrapping to the first.
std::uint32_t ToothAfter(const std::vector<std::uint32_t>& sequence, std::vector<std::uint32_t>::const_iterator it)
{
    // The iterator comes by value, so stepping it leaves the caller's copy alone. It must point at
    // an element, never at end(), so callers test the result of their search first. With {5, 6,
    // 7}, 6 gives 7 and 7 gives 5; a single-element sequence gives its own element back.
    return ++it == sequence.end() ? sequence.front() : *it;
}

// The selected bracket tooth in the brackets context (with refineOnly only while its refine
// mode is on), its refine angles and angulation recorded as one undo step; null for none.
Brackets::BracketTooth* RecordBracketTooth(Geometry& scene, bool refineOnly)
{
    if (scene.GetEditContext() != BracketToolContext)
        return nullptr;
    Brackets::BracketTooth* tooth = scene.GetTooth(scene.GetParameters().selectedBracketTooth);
    // The angulation keys pass refineOnly as false because they also work on a tooth that is not
    // being refined; the up/down keys pass true and do nothing outside refine mode.
    if (!tooth || (refineOnly && !tooth->IsRefineOn()))
        return nullptr;
    // Recording comes before the tooth is handed back, so the undo step is made while the tooth
    // still has its old values. Callers must change it only after this call.
    auto* command = new (std::nothrow) History::Brackets::HistoryCommandBracketSettings(nullptr, tooth);
    // Running out of memory costs only the undo step: the tooth is still returned and the key
    // still turns it.
    if (!command)
        Utils::WriteLog("Geometry::RecordBracketTooth memory error");
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
    return tooth;
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SelectNextTooth()
{
    if (m_EditContext == BracketToolContext) {
        // The sequence is filled on first use and kept; an empty one is filled again at the next
        // key press.
        if (m_BracketToothSequence.empty())
            FillBracketToothSequence();
        const std::vector<std::uint32_t>& sequence = m_BracketToothSequence;
        const auto current = std::find(sequence.begin(), sequence.end(),
                                       static_cast<std::uint32_t>(m_Parameters.selectedBracketTooth));
        // A selected tooth that is not in the sequence leaves the selection as it is; there is no
        // jump to the first tooth here, unlike in contour editing below.
        if (current != sequence.end())
            SelectBracketTooth(static_cast<int>(ToothAfter(sequence, current)));
        return;
    }
    if (m_EditContext == ToothMeasurementToolContext) {
        if (m_ToothMeasurementSequence.empty())
            FillToothMeasurementSequence();
        const Measurements::Analyse* analysis = m_Parameters.currentAnalysis;
        const std::vector<std::uint32_t>& sequence = m_ToothMeasurementSequence;
        auto it = std::find(sequence.begin(), sequence.end(),
                            static_cast<std::uint32_t>(m_Parameters.toothMeasurementKind));
        if (!analysis || it == sequence.end())
            return;
        // The count bounds the search at two laps, so it ends even when the analysis uses none of
        // the kinds. The current kind is itself reached at the end of the first lap: with three
        // kinds and only the current one used, the third try starts it again.
        for (std::size_t tries = 2 * sequence.size(); tries > 0; --tries) {
            if (++it == sequence.end())
                it = sequence.begin();
            if (analysis->UsesMeasurement(static_cast<int>(*it))) {
                StartToothMeasurement(static_cast<int>(*it), nullptr);
                return;
            }
        }
        return;
    }
    if (m_EditContext != ContourToolContext)
        return;
    // The set is allocated before anything changes, so a failure here leaves the scene untouched.
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set) {
        Utils::WriteLog("Geometry::SelectNextTooth memory error (1)");
        return;
    }
    if (m_ToothSequence.empty())
        UpdateToothSequence();
    const std::vector<std::uint32_t>& sequence = m_ToothSequence;
    const int stage = m_Parameters.segmentationStage;
    // These stages follow the tooth whose contour is edited, while stages 3 and 4 follow the
    // current tooth index. An empty sequence falls through to the second branch, where the search
    // finds nothing.
    if (!sequence.empty() && (stage == 0 || stage == 2)) {
        const auto current = std::find(sequence.begin(), sequence.end(),
                                       static_cast<std::uint32_t>(m_Parameters.contourEditTooth));
        const bool found = current != sequence.end();
        // When no listed tooth is being edited, editing starts at the front of the sequence, and
        // the active tooth is then left alone.
        const int next = static_cast<int>(found ? ToothAfter(sequence, current) : sequence.front());
        StartToothContourEdit(next, set);
        if (found)
            SetActiveTooth(next, set);
    } else if (stage == 3 || stage == 4) {
        const auto current = std::find(sequence.begin(), sequence.end(),
                                       static_cast<std::uint32_t>(m_Parameters.currentToothIndex));
        if (current != sequence.end())
            SetActiveTooth(static_cast<int>(ToothAfter(sequence, current)), set);
    }
    // Copied only after the branches above, since starting a contour edit may have changed the
    // edited tooth.
    m_SelectedContourTooth = m_Parameters.contourEditTooth;
    // Both calls above were given this same set, so the contour edit and the change of active
    // tooth are undone together.
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::IncreaseBracketRefineAngle()
{
    // The helper returns null outside the brackets context, without a selected tooth or with
    // refining off, and then no angle changes and no undo step is made.
    if (Brackets::BracketTooth* tooth = RecordBracketTooth(*this, true))
        tooth->SetRefineAngleUpDown(tooth->GetRefineAngleUpDown() + 1.0f, true);
}

// ----------------------------------------------------------------------------------------------
void Geometry::DecreaseToothRefineAngle()
{
    if (Brackets::BracketTooth* tooth = RecordBracketTooth(*this, true))
        tooth->SetRefineAngleUpDown(tooth->GetRefineAngleUpDown() - 1.0f, true);
}

// ----------------------------------------------------------------------------------------------
void Geometry::StepCurrentBracketAngle()
{
    Brackets::BracketTooth* tooth = RecordBracketTooth(*this, false);
    if (!tooth)
        return;
    if (tooth->IsRefineOn())
        tooth->SetRefineAngleLeftRight(tooth->GetRefineAngleLeftRight() - 1.0f, true);
    else
        tooth->SetAngulation(tooth->GetAngulation() + (m_Parameters.teethOnWiresShown ? 1.0f : -1.0f), true);
}

// ----------------------------------------------------------------------------------------------
void Geometry::RotateTargetBracket()
{
    Brackets::BracketTooth* tooth = RecordBracketTooth(*this, false);
    if (!tooth)
        return;
    // Each branch is the exact opposite of the one in StepCurrentBracketAngle, so the two keys
    // cancel each other as long as the mode stays the same; keep the signs paired.
    if (tooth->IsRefineOn())
        tooth->SetRefineAngleLeftRight(tooth->GetRefineAngleLeftRight() + 1.0f, true);
    else
        tooth->SetAngulation(tooth->GetAngulation() + (m_Parameters.teethOnWiresShown ? -1.0f : 1.0f), true);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateModifierFlags()
{
    const Utils::KeyboardState& keys = Utils::KeyboardState::GetInstance();
    const bool shift = keys.IsPressed(Qt::Key_Shift), control = keys.IsPressed(Qt::Key_Control);
    // No modifier gives the rings and both together give the pivot; Shift or Control alone turns
    // both flags off.
    const bool rings = !shift && !control, pivot = shift && control;
    // Unchanged flags return early, so repeated key events do not cause needless redraws.
    if (rings == m_Parameters.manipulatorRotate && pivot == m_Parameters.manipulatorMovePivot)
        return;
    m_Parameters.manipulatorRotate = rings;
    m_Parameters.manipulatorMovePivot = pivot;
    UpdateDrawing();
}

} // namespace Tovo::Geometry
