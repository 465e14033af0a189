// The user's edits of a bracket tooth: each records the settings as they were when asked, changes
// them and tells the scene.

#include "tovo/brackets/BracketTooth.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Brackets {

namespace {

// The scene's notifications after an edit that moved the bracket.
void PlacementChanged(Geometry::Geometry* owner)
{
    if (!owner)
        return;
    // Marking the state as modified is what sets this apart from DisplayChanged, which only
    // redraws and updates. Callers of DisplayChanged that alter lasting state call StateModified
    // themselves.
    owner->StateModified();
    owner->UpdateGeometry();
    owner->UpdateState();
}

// The scene's notifications after an edit of what is shown.
void DisplayChanged(Geometry::Geometry* owner)
{
    if (!owner)
        return;
    owner->UpdateDrawing();
    owner->UpdateState();
}

} // namespace

// ----------------------------------------------------------------------------------------------
void BracketTooth::SetAccepted(bool on)
{
    // The step is recorded before the first assignment, so that it holds the settings from before
    // the edit.
    RecordSettingsStep();
    m_Settings.accepted = on;
    // Accepting hides the three axes and withdrawing the acceptance shows them again; the two
    // rings follow in the same way, but only in after mode.
    m_Settings.showXAxis = m_Settings.showYAxis = m_Settings.showZAxis = !on;
    if (m_Settings.afterMode)
        m_Settings.showSagittalRing = m_Settings.showAxialRing = !on;
    DisplayChanged(m_Owner);
    if (m_Owner)
        m_Owner->StateModified();
}

// A handle other than XHandle or YHandle is taken as the Z axis.
void BracketTooth::SetAxisShown(Handle handle, bool shown)
{
    RecordSettingsStep();
    (handle == XHandle ? m_Settings.showXAxis : handle == YHandle ? m_Settings.showYAxis : m_Settings.showZAxis) =
        shown;
    DisplayChanged(m_Owner);
}

void BracketTooth::SetAngulation(Geometry::GeometryObject* tooth, float degrees, bool record)
{
    if (record)
        RecordSettingsStep();
    // In after mode the angulation of that mode is only normalised.
    if (m_Settings.afterMode) {
        m_Settings.SetAngulation(m_Settings.afterModeAngulation);
        return;
    }
    m_Settings.SetAngulation(degrees);
    // The slot is turned by the angulation while the contour is built, so the contour is built
    // again to move the slot points. With a null tooth that build would clear the contour, so only
    // the setting changes.
    if (tooth)
        PlaceAtContourPosition(tooth);
    PlacementChanged(m_Owner);
}

void BracketTooth::SetDistanceToPreviousWithHistory(float distance, bool record, bool notify)
{
    if (record)
        RecordSettingsStep();
    m_Settings.distanceToPrevious = distance;
    if (!notify || !m_Owner)
        return;
    m_Owner->StateModified();
    DisplayChanged(m_Owner);
}

// With a caller's set the old settings go into it and pushing it is left to the caller. Without
// one, and with notify, a set of its own is filled before the change and pushed after it.
void BracketTooth::SetBracketUsedWithHistory(bool used, History::HistorySet* set, bool notify)
{
    History::HistorySet* own = nullptr;
    if (!set && notify) {
        own = new (std::nothrow) History::HistorySet();
        if (!own)
            Utils::WriteLog("BracketTooth::SetBracketUsedWithHistory memory error");
    }
    RecordSettings(set ? set : own);
    m_Settings.bracketUsed = used;
    if (own)
        History::HistoryManager::GetInstance()->PushSet(own);
    if (notify)
        PlacementChanged(m_Owner);
}

// The position is a length walked along the contour from its start end. With segments of 1.0 and
// 1.5 mm, a stored position of 2.0 falls 1.0 mm into the second; one beyond the contour's end
// matches no segment and leaves the bracket point where it was.
void BracketTooth::SetContourPositionWithHistory(Geometry::GeometryObject* tooth, float millimetres, bool record)
{
    if (record)
        RecordSettingsStep();
    m_Settings.SetContourPosition(millimetres);
    if (tooth)
        PlaceAtContourPosition(tooth);
    PlacementChanged(m_Owner);
}

// The ratio shifts the plane that holds the bracket point. For contact points 8 mm apart on the
// horizontal plane, 0.25 puts it 2 mm from the first one without axis, and 2 mm before measurement
// point 3 with axis, where 0.5 means no shift.
void BracketTooth::SetMesioDistalRatioWithHistory(Geometry::GeometryObject* tooth, float ratio, bool record)
{
    if (record)
        RecordSettingsStep();
    m_Settings.SetMesioDistalRatio(ratio);
    if (tooth)
        PlaceAtContourPosition(tooth);
    PlacementChanged(m_Owner);
}

void BracketTooth::SetLibraryWithHistory(int library, bool record, History::HistorySet* set)
{
    if (record && set)
        RecordSettings(set);
    else if (record)
        RecordSettingsStep();
    SetLibrary(library);
    // Passing a set also silences the notifications, even when record is false, so the caller has
    // to notify the scene.
    if (!set)
        PlacementChanged(m_Owner);
}

void BracketTooth::SetBracketNumberWithHistory(int number, bool record)
{
    if (record)
        RecordSettingsStep();
    m_BracketNumber = number;
    // A new number resets the torque to 0. The call passes false because the step was already
    // recorded above, and it also withdraws the acceptance and notifies the scene.
    SetTorqueWithHistory(0, false);
}

void BracketTooth::SetTorqueWithHistory(int torque, bool record)
{
    if (record)
        RecordSettingsStep();
    m_Torque = torque;
    m_Settings.accepted = false;
    m_Settings.showXAxis = m_Settings.showYAxis = m_Settings.showZAxis = true;
    PlacementChanged(m_Owner);
}

void BracketTooth::SetOffset(float millimetres, bool keep)
{
    // Without keep the value is dropped and the scene is only redrawn.
    if (keep)
        m_Settings.offset = millimetres;
    DisplayChanged(m_Owner);
}

void BracketTooth::SetValueAroundAxial(float degrees, bool keep)
{
    SetFineRotation(&BracketSettings::SetValueAroundAxial, degrees, keep);
}

void BracketTooth::SetValueAroundSagittal(float degrees, bool keep)
{
    SetFineRotation(&BracketSettings::SetValueAroundSagittal, degrees, keep);
}

// Shared by both fine rotations: the member pointer selects the setter, which is called only with
// keep.
void BracketTooth::SetFineRotation(void (BracketSettings::*set)(float), float degrees, bool keep)
{
    if (keep)
        (m_Settings.*set)(degrees);
    DisplayChanged(m_Owner);
}

void BracketTooth::ResetBracket(Geometry::GeometryObject* tooth)
{
    auto* set = new (std::nothrow) History::HistorySet();
    // Nothing has been changed yet, so a failed allocation leaves the bracket as it was.
    if (!set) {
        Utils::WriteLog("BracketTooth::ResetBracket memory error");
        return;
    }
    RecordSettings(set);
    m_Settings.accepted = false;
    if (m_Settings.afterMode) {
        // In after mode only the fine rotations, the angulation and the offset go back to zero;
        // the bracket point stays.
        m_Settings.valueAroundAxial = m_Settings.valueAroundSagittal = 0.0f;
        m_Settings.SetAngulation(0.0f);
        m_Settings.offset = 0.0f;
        m_Settings.showSagittalRing = m_Settings.showAxialRing = true;
    } else if (HasMeasurementPoints() && tooth) {
        // This places the bracket without recording, since the set above already holds the old
        // settings and the reset stays one history entry.
        PlaceAtDefaultPosition(tooth);
    } else {
        // Without measurement points or a tooth no contour can be built, so only the settings
        // return to their defaults.
        m_Settings.SetMesioDistalRatio(0.5f);
        m_Settings.angulation = 0.0f;
        m_Settings.showXAxis = m_Settings.showYAxis = m_Settings.showZAxis = true;
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    if (!m_Owner)
        return;
    m_Owner->StateModified();
    DisplayChanged(m_Owner);
}

} // namespace Tovo::Brackets
