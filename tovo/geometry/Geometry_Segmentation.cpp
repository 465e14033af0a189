// The tooth-segmentation work on the jaws: its seven views, the current tooth, the contour being
// edited and its reset, the set-up tolerances and the switches that show only one tooth or only
// the contours.

#include "tovo/geometry/Geometry.h"

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometryObject;

namespace {

// Tool context of the segmentation work.
constexpr int SegmentationContext = 3;
// Pick mode that adds points to the contour being edited.
constexpr int ContourPickMode = 24;
// It lies outside the tooth indices 0 to 31, so neither jaw range in SetActiveTooth or
// StartToothContourEdit matches it.
constexpr int NoTooth = 99999;
constexpr float ViewZoom = 0.7f;

// What choosing a segmentation view sets. A tooth of -1 is left as it is.
struct ContourViewSetting {
    int stage;
    bool maxilla;
    bool mandible;
    // First component of the rotation given to SetViewCameraFit; the second is 180 in every view.
    float rotationX;
    // Views 1 and 2 are the ones that open a contour for editing; the others hold -1, which skips
    // StartToothContourEdit.
    int contourEditTooth;
    // Only a first choice: SetCurrentContourView replaces it with the front of the tooth sequence
    // when that list is not empty.
    int currentTooth;
};

// Views 1 to 7.
constexpr ContourViewSetting ContourViews[7] = {
    {2, true, false, 180.0f, 0, 0},    {2, false, true, 0.0f, 16, 16}, {2, true, false, 180.0f, -1, 0},
    {2, false, true, 0.0f, -1, 16},    {3, true, false, 180.0f, -1, 0}, {3, false, true, 0.0f, -1, 16},
    {5, true, true, 90.0f, -1, -1},
};

} // namespace

// ----------------------------------------------------------------------------------------------
History::HistorySet* Geometry::BeginStep(History::HistorySet* set)
{
    // A caller's set is returned as it came and stays the caller's to push. With null a new set is
    // returned, and whoever asked for it has to push it.
    History::HistorySet* target = set ? set : new (std::nothrow) History::HistorySet();
    if (!target) {
        Utils::WriteLog("Geometry::BeginStep memory error (1)");
        return nullptr;
    }
    // The parameters are recorded here, before the caller changes anything, so writes to
    // m_Parameters belong after this call.
    RecordParameters(target, target);
    return target;
}

// ----------------------------------------------------------------------------------------------
void Geometry::RecordObjectBlocks(History::HistorySet* set)
{
    // Has to run before any visible flag is written, because the commands are there to keep the
    // old blocks. The set must not be null.
    for (GeometryObject* object : m_Objects) {
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Parameters, this, object,
                                                         object->GetParameters()));
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCurrentContourView(int view, History::HistorySet* set)
{
    History::HistorySet* step = BeginStep(set);
    if (!step)
        return;
    // The view is stored before UpdateToothSequence runs, which reads it to decide which jaws to
    // list.
    m_Parameters.contourView = view;
    m_EditContext = SegmentationContext;
    // Any other number still makes a history step, but changes just the stored view and the edit
    // context.
    if (view >= 1 && view <= 7) {
        const ContourViewSetting& setting = ContourViews[view - 1];
        SetSegmentationStage(setting.stage, step);
        SetViewJaws(setting.maxilla, setting.mandible, step);
        SetViewCameraFit(Math::Point(), Math::Point(setting.rotationX, 180.0f, 0.0f), ViewZoom, step);
        // Must come before SetActiveTooth: StartToothContourEdit sets the current tooth to
        // NoTooth, which would otherwise remain.
        if (setting.contourEditTooth >= 0)
            StartToothContourEdit(setting.contourEditTooth, step);
        if (setting.currentTooth >= 0)
            SetActiveTooth(setting.currentTooth, step);
        if (view == 7)
            CreateInitialAndFinalPositions();
        // Needs the new stage and view. View 1 has stage 2, so the list is 7..0, 8..15 and tooth 7
        // becomes current, while the contour being edited stays that of tooth 0. View 7 has stage
        // 5, which gives an empty list and leaves the current tooth alone.
        UpdateToothSequence();
        if (!m_ToothSequence.empty())
            SetActiveTooth(static_cast<int>(m_ToothSequence.front()), step);
    }
    // With a caller's set, the push and the refresh are left to the caller, so that nested calls
    // end up in one undo step.
    if (set)
        return;
    History::HistoryManager::GetInstance()->PushSet(step);
    UpdateState();
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActiveTooth(int tooth, History::HistorySet* set)
{
    History::HistorySet* step = set ? set : new (std::nothrow) History::HistorySet();
    if (!step) {
        Utils::WriteLog("Geometry::SetActiveTooth memory error (1)");
        return;
    }
    RestoreSectionedObjects(step, true);
    RecordParameters(step, step);
    m_Parameters.currentToothIndex = tooth;
    // Once the teeth are cut, contours are no longer edited.
    if (m_Parameters.segmentationStage > 3) {
        // This also closes an edit that StartToothContourEdit opened earlier in the same step,
        // since stages 4 and up leave no contour to edit.
        m_Parameters.pickMode = 0;
        m_Parameters.contourEditTooth = NoTooth;
    }
    // Indices 0 to 15 show the upper jaw alone and 16 to 31 the lower; any other value leaves the
    // shown jaws as they are.
    if (tooth >= 0 && tooth <= 15)
        SetViewJaws(true, false, step);
    else if (tooth >= 16 && tooth <= 31)
        SetViewJaws(false, true, step);
    if (set)
        return;
    History::HistoryManager::GetInstance()->PushSet(step);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSegmentationStage(int stage, History::HistorySet* set)
{
    // A null set is allowed: the stage then changes without a record.
    if (set)
        RecordParameters(set, set);
    m_Parameters.segmentationStage = stage;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSegmentationMode(int mode, History::HistorySet* set)
{
    RecordParameters(set, set);
    m_Parameters.segmentationMode = mode;
}

// ----------------------------------------------------------------------------------------------
void Geometry::StartToothContourEdit(int tooth, History::HistorySet* set)
{
    History::HistorySet* step = set ? set : new (std::nothrow) History::HistorySet();
    if (!step) {
        Utils::WriteLog("Geometry::StartToothContourEdit memory error (1)");
        return;
    }
    RestoreSectionedObjects(step, true);
    RecordParameters(step, step);
    const Contours::ToothContour* contour = GetToothContour(tooth);
    // A finished contour opens with picking off, so that clicks add no points to it. A tooth
    // without a contour gets the pick mode, as an unfinished one does.
    m_Parameters.pickMode = (contour && contour->IsFinished()) ? 0 : ContourPickMode;
    // No tooth is current while a contour is edited; callers that want one call SetActiveTooth
    // afterwards.
    m_Parameters.currentToothIndex = NoTooth;
    m_Parameters.contourEditTooth = tooth;
    if (tooth >= 0 && tooth <= 15)
        SetViewJaws(true, false, step);
    else if (tooth >= 16 && tooth <= 31)
        SetViewJaws(false, true, step);
    if (set)
        return;
    History::HistoryManager::GetInstance()->PushSet(step);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ResetContourEditTooth()
{
    // Kept in a local because SetActiveTooth may overwrite the field with NoTooth when the stage
    // is above 3.
    const int tooth = m_Parameters.contourEditTooth;
    if (Contours::ToothContour* contour = GetToothContour(tooth)) {
        // One set carries the removal, the reopened edit and the tooth choice, so a single undo
        // brings the contour back.
        if (auto* step = new (std::nothrow) History::HistorySet()) {
            // The points go first, because StartToothContourEdit chooses the pick mode from the
            // contour as it then stands.
            contour->RemoveAllPoints(step);
            StartToothContourEdit(tooth, step);
            SetActiveTooth(tooth, step);
            History::HistoryManager::GetInstance()->PushSet(step);
        } else {
            Utils::WriteLog("Geometry::ResetContourEditTooth memory error (1)");
        }
    }
    StateModified();
    UpdateState();
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetRequiredMaxDistance(float distance, bool record)
{
    SetSetupTolerance(&GeometryParameters::requiredMaxDistance, distance, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetRequiredMaxRotation(float rotation, bool record)
{
    SetSetupTolerance(&GeometryParameters::requiredMaxRotation, rotation, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSetupTolerance(float GeometryParameters::*field, float value, bool record)
{
    if (record) {
        // The old value has to be recorded before the write below. If no set can be made, the
        // tolerance still changes, but without an undo step.
        if (History::HistorySet* step = BeginStep(nullptr))
            History::HistoryManager::GetInstance()->PushSet(step);
    }
    m_Parameters.*field = value;
    StateModified();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseOnlySelectedTooth(bool on, bool record, History::HistorySet* set)
{
    History::HistorySet* step = set;
    // A new set is made only when recording is asked for and the caller brought none. Without
    // record, nothing is written to history even if a set is passed.
    if (record && !set) {
        step = new (std::nothrow) History::HistorySet();
        if (!step) {
            Utils::WriteLog("Geometry::UseOnlySelectedTooth memory error (1)");
            return;
        }
    }
    if (record && step)
        RecordObjectBlocks(step);
    const GeometryObject* current = GetCurrentGeometryObject();
    // With no current object the id is -1, so every object with another id is hidden.
    const int currentId = current ? current->GetObjectId() : -1;
    for (GeometryObject* object : m_Objects) {
        GeometryObjectParameters* block = object->GetParameters();
        if (on) {
            // Saved before the flag is cleared, since switching off reads it back. The current
            // object is not forced visible: if it was hidden, it stays hidden.
            object->SaveVisible();
            if (object->GetObjectId() != currentId)
                block->visible = false;
        } else {
            block->visible = object->GetSavedVisible();
        }
    }
    // Calls without record, or with a caller's set, leave the refresh to the caller as well.
    if (!record || set)
        return;
    History::HistoryManager::GetInstance()->PushSet(step);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseOnlyToothContours(bool on)
{
    auto* step = new (std::nothrow) History::HistorySet();
    if (!step) {
        Utils::WriteLog("Geometry::UseOnlyToothContours memory error (1)");
        return;
    }
    // Recorded ahead of the loop, so that the commands hold the flags from before the switch.
    RecordObjectBlocks(step);
    for (GeometryObject* object : m_Objects) {
        GeometryObjectParameters* block = object->GetParameters();
        if (on) {
            // Uses the same saved flag as UseOnlySelectedTooth, but here no object is exempt from
            // hiding.
            object->SaveVisible();
            block->visible = false;
        } else {
            block->visible = object->GetSavedVisible();
        }
    }
    History::HistoryManager::GetInstance()->PushSet(step);
    UpdateGeometry();
    UpdateState();
}

} // namespace Tovo::Geometry
