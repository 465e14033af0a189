// Stripping between two neighbouring teeth of the set-up: the gap before one of them on its arch
// curve grows until the two teeth stand farther apart than the amount stripped.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/brackets/ToothPrescription.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistoryManager.h"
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
    const int moving = (from >= 8 && from <= 15) || (from >= 24 && from <= 31) ? from : to;
    History::HistorySet* set = BeginStep(nullptr);
    if (!set)
        return;
    const Brackets::ToothPrescriptionRoth prescription;
    Arches::ArchCurve* curve =
        GeometryObjectTypes::IsMaxillaId(toObject->GetObjectId()) ? m_UpperArchCurve : m_LowerArchCurve;
    const auto layout = [&]() {
        VirtualSetup::SetupInput input;
        input.prescription = &prescription;
        input.upperPositions = m_UpperArchCurve->GetTeethPositions();
        input.lowerPositions = m_LowerArchCurve->GetTeethPositions();
        return input;
    };
    VirtualSetup::SetupInput before = layout();
    curve->SetToothAdjustment(moving, 0.0f, set);
    VirtualSetup::SetupInput after = layout();
    // Where a tooth's mesh goes: its set-up frame carried from the layout before to the one now.
    const auto moved = [&](GeometryObject* object) {
        before.object = object;
        after.object = object;
        const VirtualSetup& setup = m_Parameters.virtualSetup;
        return GetSetupPlacement(*object, setup.GetArchToothPrescriptionMatrix(*this, after),
                                 setup.GetArchToothPrescriptionMatrix(*this, before));
    };
    for (int step = 0; step < MaximumStrippingSteps; ++step) {
        const float gap = m_Parameters.virtualSetup.MeasureTeethGap(*this, fromObject, moved(fromObject), toObject,
                                                                    moved(toObject));
        if (gap > amount)
            break;
        curve->SetToothAdjustment(moving, curve->GetToothAdjustment(moving) + StrippingStep, nullptr);
        after = layout();
    }
    for (GeometryObject* object : m_Objects) {
        // A tooth without a bracket tooth has no set-up frame: it stays where it is.
        if (!GeometryObjectTypes::IsToothId(object->GetObjectId()) || !GetToothOfObject(object->GetObjectId()))
            continue;
        object->SetMatrix(moved(object), set);
        object->UpdateManipulatorAxes();
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    m_Parameters.virtualSetup.CalculateTeethDistances(*this);
    UpdateDrawing();
    UpdateState();
}

} // namespace Tovo::Geometry
