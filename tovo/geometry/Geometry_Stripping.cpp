// Stripping between two neighbouring teeth of the set-up: the space before one of them on its
// arch (the arch curve or the 3D arch) grows until the two teeth stand farther apart than the
// amount stripped. Also the choice of the contact to strip, from the list or the 3D view.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/brackets/ToothPrescription.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistorySet.h"
#include "tovo/utils/Log.h"

namespace Tovo::Geometry {

namespace {

// The gap grows in these steps, at most this many times.
constexpr float StrippingStep = 0.1f;
constexpr int MaximumStrippingSteps = 500;

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::StripTeethOnArch(int from, int to, float amount)
{
    StripTeeth(from, to, amount, false);
}

// ----------------------------------------------------------------------------------------------
void Geometry::StripTeethOn3DArch(int from, int to, float amount)
{
    StripTeeth(from, to, amount, true);
}

// ----------------------------------------------------------------------------------------------
void Geometry::StripTeeth(int from, int to, float amount, bool on3DArch)
{
    GeometryObject* fromObject = GetObjectOfTooth(static_cast<unsigned>(from));
    GeometryObject* toObject = GetObjectOfTooth(static_cast<unsigned>(to));
    if (!fromObject || !toObject) {
        Utils::WriteLog("Stripping: from or to object not found");
        return;
    }
    if (!GeometryObjectTypes::IsToothId(fromObject->GetObjectId()) || !GeometryObjectTypes::IsToothId(toObject->GetObjectId())) {
        Utils::WriteLog("Stripping: from or to object are not tooth");
        return;
    }
    // The tooth farther from the middle line moves away from the other.
    const bool fromMoves = (from >= 8 && from <= 15) || (from >= 24 && from <= 31);
    const int moving = fromMoves ? from : to;
    History::HistorySet* set = BeginStep(nullptr);
    if (!set)
        return;
    const Brackets::ToothPrescriptionRoth prescription;
    // The space before the moving tooth: on the 3D arch by its tooth code (each change recorded
    // and laid out again there), else on the arch curve of the to-tooth's jaw.
    const int movingCode = (fromMoves ? fromObject : toObject)->GetObjectId() >> 8;
    Arches::ArchCurve* curve =
        GeometryObjectTypes::IsMaxillaId(toObject->GetObjectId()) ? m_UpperArchCurve : m_LowerArchCurve;
    const auto space = [&]() {
        return on3DArch ? m_FiorelliArch.GetToothOffset(movingCode) : curve->GetToothAdjustment(moving);
    };
    const auto setSpace = [&](float value, History::HistorySet* into) {
        if (on3DArch)
            m_FiorelliArch.SetToothOffset(movingCode, value, into);
        else
            curve->SetToothAdjustment(moving, value, into);
    };
    const VirtualSetup::SetupInput before = ArchLayout(on3DArch, prescription);
    setSpace(0.0f, set);
    VirtualSetup::SetupInput after = ArchLayout(on3DArch, prescription);
    // Where a tooth's mesh goes: its set-up frame carried from the layout before to the one now.
    const auto moved = [&](GeometryObject* object) { return MoveAlongArch(*object, on3DArch, before, after); };
    for (int step = 0; step < MaximumStrippingSteps; ++step) {
        const float gap = m_Parameters.virtualSetup.MeasureTeethGap(*this, fromObject, moved(fromObject), toObject,
                                                                    moved(toObject));
        if (gap > amount)
            break;
        setSpace(space() + StrippingStep, on3DArch ? set : nullptr);
        after = ArchLayout(on3DArch, prescription);
    }
    PlaceTeethOnChangedArch(on3DArch, before, set);
}

// ----------------------------------------------------------------------------------------------
void Geometry::ChooseSetupContact(int objectId)
{
    int& chosen = m_Parameters.virtualSetup.chosenContact;
    if (chosen == objectId)
        return;
    chosen = objectId;
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PickSetupContact(float x, float y, const Math::Matrix& view)
{
    if (!IsContourTabActive())
        return false;
    // The labels are drawn in the scene's own frame.
    Math::Matrix pick = view;
    pick.Multiply(m_Parameters.sceneMatrix);
    const int picked = m_Parameters.virtualSetup.PickContact(*this, x, y, pick);
    if (picked < 0)
        return false;
    ChooseSetupContact(picked);
    return true;
}

} // namespace Tovo::Geometry
