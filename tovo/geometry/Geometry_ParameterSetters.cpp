// The plain setters of the scene's parameter block and of a few scene-wide values. Each records
// the whole block before it assigns, so that one undo restores it: as a step of its own, into the
// caller's set, or as a new set that also holds the distance-map command.

#include "tovo/geometry/Geometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/geometry/GeometryObserver.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/implants/Implant.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tovo::Geometry {

namespace {

using History::Geometry::HistoryCommandGeometry;

// Smallest change of a picture placement value that counts as a change.
constexpr float PicturePlacementTolerance = 0.001f;

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::RecordParameters(History::HistorySet* set, History::HistorySet* owner)
{
    // Has to run before the field is changed, as the command is given the block as it stands now.
    // With a set the command joins it and the caller must push that set; without one it goes to
    // the history manager as a step of its own.
    auto* command = new (std::nothrow) HistoryCommandGeometry(owner, HistoryCommandGeometry::ParametersChanged,
                                                              this, &m_Parameters);
    // A failed allocation is only logged. The setters do not learn of it and still assign their
    // value, which then has no undo step.
    if (!command) {
        Utils::WriteLog("Geometry::RecordParameters memory error");
        return;
    }
    if (set)
        set->AddCommand(command);
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
}

// ----------------------------------------------------------------------------------------------
void Geometry::RecordArticulatorStep()
{
    // Puts the distance-map command and the parameter block in one set, so that a single undo
    // covers both. Without memory for the set nothing is recorded, yet the calling setter still
    // assigns its value.
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::RecordArticulatorStep memory error");
        return;
    }
    RecordDistanceMapUpdate(set);
    RecordParameters(set, set);
    // Moving the lower jaw makes the occlusion colours wrong: the map goes off with this step.
    if (m_Parameters.distanceMapShown) {
        // Switched off only after the block was recorded, so that undoing the step also brings the
        // map's flag and kind back.
        m_Parameters.distanceMapShown = false;
        m_Parameters.distanceMapKind = NoDistanceMap;
    }
    // Pushed last, once the set holds both commands.
    History::HistoryManager::GetInstance()->PushSet(set);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActiveImplantIndex(int index, History::HistorySet* set, bool notifyObservers)
{
    // An index outside the list, -1 included, is ignored, so this method cannot clear the
    // selection. Choosing the current implant again leaves no empty undo step.
    if (index < 0 || index >= static_cast<int>(m_Implants.size()) || index == m_Parameters.currentImplantIndex)
        return;
    RecordParameters(set, set);
    m_Parameters.currentImplantIndex = index;
    // Inside a caller's set the refresh is left to the caller, who may have more changes to make.
    // The observers are told separately, with or without a set.
    if (!set) {
        UpdateGeometry();
        UpdateState();
    }
    if (notifyObservers)
        UpdateCurrentImplant(index);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActiveImplantObject(const Implants::Implant* implant, History::HistorySet* set)
{
    // Looks the implant up by address and goes on with its position. One that is not in the list
    // changes nothing.
    const auto found = std::find(m_Implants.begin(), m_Implants.end(), implant);
    if (found != m_Implants.end())
        SetActiveImplantIndex(static_cast<int>(found - m_Implants.begin()), set, true);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActiveMeasurementIndex(int index)
{
    // Only a repeated index is filtered out here. There is no range check as in
    // SetActiveImplantIndex, so the caller answers for the value.
    if (index == m_Parameters.currentMeasurementIndex)
        return;
    // Two null arguments make the recording an undo step of its own.
    RecordParameters(nullptr, nullptr);
    m_Parameters.currentMeasurementIndex = index;
    UpdateGeometry();
    StateModified();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePlaneIndex(int index)
{
    // Works like SetActiveMeasurementIndex: the caller answers for the range, and each real change
    // is one undo step.
    if (index == m_Parameters.currentPlaneIndex)
        return;
    RecordParameters(nullptr, nullptr);
    m_Parameters.currentPlaneIndex = index;
    UpdateGeometry();
    StateModified();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetArticulatorValue(int& field, int value, bool record)
{
    // With record false the value is assigned without an undo step and the distance map keeps its
    // flag. An equal value is not filtered out, so with record true even a repeat leaves a step.
    if (record)
        RecordArticulatorStep();
    // The field is a reference into the parameter block, which is why the recording above has to
    // come first.
    field = value;
    StateModified();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetArticulatorValue(float& field, float value, bool record)
{
    // The same sequence as the int version, except that this one also switches the articulator on.
    // The type of the field passed in picks the overload, so changing a parameter from int to
    // float changes that behaviour.
    if (record)
        RecordArticulatorStep();
    field = value;
    // An articulator value shows the articulator again, also after a pick mode hid it.
    m_ArticulatorActive = true;
    StateModified();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetArticulatorExamine(int frame, bool record)
{
    // The frame index is an int, so this takes the overload that leaves m_ArticulatorActive alone.
    SetArticulatorValue(m_Parameters.jawMotionFrameIndex, frame, record);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::SetArticulatorExamineType(int recording, bool record)
{
    SetArticulatorValue(m_Parameters.jawMotionRecordingIndex, recording, record);
    // The result is true for any recording and does not tell whether the index exists.
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCondylesProtrusion(float protrusion, bool record)
{
    // This and the condyle and rotation setters below pass a float field, so each of them also
    // shows the articulator again. None limits its value.
    SetArticulatorValue(m_Parameters.bothCondylesProtrusion, protrusion, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetLeftCondyleEmminenceAngle(float angle, bool record)
{
    SetArticulatorValue(m_Parameters.leftCondyleEminenceAngle, angle, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetRightCondyleEmminenceAngle(float angle, bool record)
{
    SetArticulatorValue(m_Parameters.rightCondyleEminenceAngle, angle, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetRotationAngle(float angle, bool record)
{
    SetArticulatorValue(m_Parameters.articulatorRotationAngle, angle, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetRotationAngleOfLeftCondyle(float angle, bool record)
{
    SetArticulatorValue(m_Parameters.leftCondyleRotationAngle, angle, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetRotationAngleOfRightCondyle(float angle, bool record)
{
    SetArticulatorValue(m_Parameters.rightCondyleRotationAngle, angle, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateArticulatorRotationMode(int mode, History::HistorySet* set, bool record)
{
    // Keeping the same mode records nothing and refreshes nothing.
    if (mode == m_Parameters.articulatorRotationMode)
        return;
    // The refresh happens only when this call made its own undo step. A caller that passes a set,
    // or that turns recording off, has to refresh the scene itself.
    const bool ownStep = record && !set;
    if (record)
        RecordParameters(set, set);
    m_Parameters.articulatorRotationMode = mode;
    if (ownStep) {
        UpdateState();
        UpdateGeometry();
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateCurrentImage(int index, bool record, bool texturesStale, History::HistorySet* set)
{
    // Comes before the comparison, so that a caller can force the textures to be loaded again
    // while the same picture stays current.
    if (texturesStale)
        SetPictureTexturesStale();
    if (index == m_Parameters.currentImageIndex)
        return;
    // Another picture is shown: its texture is loaded at the next paint.
    SetPictureTexturesStale();
    // Picking is ended while the index still names the old picture. This belongs to the recorded
    // path only: with record false the index changes and picking is left as it is.
    if (record) {
        // Landmark picking on the picture left behind stops.
        if (Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry())
            cephalometry->EndPointPicking();
        // With a set the command joins the caller's step. The refresh at the end runs in either
        // case, unlike in SetActiveImplantIndex.
        RecordParameters(set, set);
    }
    m_Parameters.currentImageIndex = index;
    StateModified();
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateCurrentImagePositionY(float y, bool record)
{
    // The position and rotation setters, here and for the front picture, share
    // SetPicturePlacementValue and with it the smallest change that counts.
    SetPicturePlacementValue(m_Parameters.xRayImagePositionY, y, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateCurrentImagePositionZ(float z, bool record)
{
    SetPicturePlacementValue(m_Parameters.xRayImagePositionZ, z, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateCurrentImageRotation(float rotation, bool record)
{
    SetPicturePlacementValue(m_Parameters.xRayImageRotation, rotation, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetBooleanFlag(bool* flag, bool value)
{
    // A null pointer is ignored. The flag should point into m_Parameters, since that block is all
    // the undo step recorded here holds.
    if (!flag || *flag == value)
        return;
    RecordParameters(nullptr, nullptr);
    *flag = value;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCalculationOption(bool option)
{
    // Setting the option it already has leaves no undo step.
    if (m_Parameters.virtualSetup.toothPositionFrom == option)
        return;
    RecordParameters(nullptr, nullptr);
    m_Parameters.virtualSetup.toothPositionFrom = option;
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetConeSize(int size, bool record)
{
    // Wraps the recording in a set of its own. If there is no memory for it, the failure is logged
    // and the new size still takes effect without undo.
    if (record) {
        auto* set = new (std::nothrow) History::HistorySet();
        if (set) {
            RecordParameters(set, set);
            History::HistoryManager::GetInstance()->PushSet(set);
        } else {
            Utils::WriteLog("Geometry::SetConeSize memory error");
        }
    }
    // The parameter block holds sizes from 0 to 10 only: 14 becomes 10 and -3 becomes 0.
    m_Parameters.coneSize = std::clamp(size, 0, 10);
    ApplicationSettings::Settings::Instance().SetConeSize(size);
    StateModified();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetDrillGuideRegionValue(float& field, float value, bool record)
{
    // Repeated values are not filtered, so a call with record true leaves an undo step even when
    // nothing changes.
    if (record)
        RecordParameters(nullptr, nullptr);
    field = value;
    // Redrawing is enough, because PaintObjects paints the region straight from the parameter
    // block and no mesh depends on it here.
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetDrillGuideAdditionalHeight(float height, bool record)
{
    SetDrillGuideRegionValue(m_Parameters.drillGuideRegion.additionalHeight, height, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetDrillGuideHeight(float height, bool record)
{
    SetDrillGuideRegionValue(m_Parameters.drillGuideRegion.height, height, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetDrillGuideThickness(float thickness, bool record)
{
    SetDrillGuideRegionValue(m_Parameters.drillGuideRegion.thickness, thickness, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetFrontXRayImageIndex(int index, bool record)
{
    // The front picture has its own index beside currentImageIndex, and changing one leaves the
    // other as it is.
    if (index == m_Parameters.currentFrontXRayImageIndex)
        return;
    if (record)
        RecordParameters(nullptr, nullptr);
    m_Parameters.currentFrontXRayImageIndex = index;
    // Another front picture needs its own texture, so the loaded ones are marked as out of date
    // before the refresh.
    SetPictureTexturesStale();
    StateModified();
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetPicturePlacementValue(float& field, float value, bool record)
{
    // The comparison is with the stored value, so small steps add up: from 10.0 a call with
    // 10.0005 is ignored, but a later one with 10.0015 is taken. The negated test also turns a NaN
    // away before it can reach the field.
    if (!(std::fabs(field - value) > PicturePlacementTolerance))
        return;
    if (record)
        RecordParameters(nullptr, nullptr);
    field = value;
    StateModified();
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetFrontXRayImagePositionX(float x, bool record)
{
    SetPicturePlacementValue(m_Parameters.frontXRayImagePositionX, x, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetFrontXRayImagePositionY(float y, bool record)
{
    SetPicturePlacementValue(m_Parameters.frontXRayImagePositionY, y, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetFrontXRayImagePositionZ(float z, bool record)
{
    SetPicturePlacementValue(m_Parameters.frontXRayImagePositionZ, z, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetFrontXRayImageRotation(float rotation, bool record)
{
    SetPicturePlacementValue(m_Parameters.frontXRayImageRotation, rotation, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetInsertValue(float& field, float value, bool record)
{
    // Shared by the insert setters below. Repeated values are not filtered, and each call rebuilds
    // the meshes of all implants, so it costs far more than a plain assignment.
    if (record)
        RecordParameters(nullptr, nullptr);
    // Assigned before the loop so that the new value is in place while the implants are generated.
    field = value;
    // Empty entries in the list are skipped. An implant that fails to generate is logged, and the
    // others are still done.
    for (Implants::Implant* implant : m_Implants)
        if (implant && !implant->Generate())
            Utils::WriteLog("Geometry::SetInsertValue implant meshes not generated");
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetInsertDiameter(float diameter, bool record)
{
    SetInsertValue(m_Parameters.insertDiameter, diameter, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetInsertHeightToStopper(float height, bool record)
{
    SetInsertValue(m_Parameters.insertHeightToStopper, height, record);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetIsTeethSegmented(bool segmented, History::HistorySet* set)
{
    // Records on each call, even when the flag keeps its value, and does not refresh the view.
    // With a set the caller pushes it, and with null the recording is a step of its own.
    RecordParameters(set, set);
    m_Parameters.teethSegmented = segmented;
    StateModified();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCurrentArch(Arches::Arch* arch, History::HistorySet* set)
{
    // Works only as part of a caller's step: without a set, or without an arch, the call does
    // nothing. Pushing the set and refreshing are left to the caller.
    if (!arch || !set || arch == m_Parameters.currentArch)
        return;
    RecordParameters(set, nullptr);
    m_Parameters.currentArch = arch;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCurrentArchJaw(bool maxilla)
{
    // The two arches have different types, so one is cast to the common base to give the
    // conditional a single type.
    Arches::Arch* arch = maxilla ? static_cast<Arches::Arch*>(m_MaxillaArch) : m_MandibleArch;
    if (m_Parameters.currentArch == arch)
        return;
    auto* set = new (std::nothrow) History::HistorySet();
    // Without memory for the set the method gives up before changing anything, unlike SetConeSize,
    // which goes on without undo.
    if (!set) {
        Utils::WriteLog("Geometry::SetCurrentArchJaw memory error");
        return;
    }
    // Recorded before the arch is changed. The jaw display and the camera then go into the same
    // set, so one undo takes back the whole switch.
    RecordParameters(set, set);
    m_Parameters.currentArch = arch;
    // Shows the chosen jaw alone: for the maxilla the arguments are true and false, for the
    // mandible the reverse.
    SetViewJaws(maxilla, !maxilla, set);
    // The mandible's view is turned a further 180 degrees about x, so the two jaws are looked at
    // from opposite sides.
    const Math::Point rotation = maxilla ? Math::Point(0.0f, 0.0f, 180.0f) : Math::Point(180.0f, 0.0f, 180.0f);
    SetViewCameraFit(Math::Point(0.0f, 0.0f, 0.0f), rotation, -1.0f, set);
    // Pushed only after the view changes have been added, and the refresh follows once everything
    // is in place.
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCurvesTabShown(bool shown)
{
    // The flag lies outside the parameter block and is not recorded, so undo does not touch it. An
    // unchanged value saves the refresh.
    if (m_CurvesTabShown == shown)
        return;
    m_CurvesTabShown = shown;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetDoubleGuideModifier(bool held)
{
    // Kept outside the block and stored without a refresh, so the view does not react until
    // something else updates it.
    m_ShiftHeld = held;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::GetDoubleGuideModifier() const
{
    return m_ShiftHeld;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetGeometryName(const std::wstring& name)
{
    // The name is part of the parameter block, but it is assigned here without an undo step and
    // without a refresh. A caller that wants either has to see to it.
    m_Parameters.name = name;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetJumpStartTooth(int toothIndex)
{
    // Stored as given, with no range check and no recording, since it is not part of the parameter
    // block.
    m_JumpStartTooth = toothIndex;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetKindOfTools(int context)
{
    // Also outside the block: changing the context leaves no undo step and triggers no update.
    m_EditContext = context;
}

} // namespace Tovo::Geometry
