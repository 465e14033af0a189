/*
 * Undoes a settings change by keeping one copy of a tooth's values and trading it with the live
 * ones on each run. The copy is taken on construction, so the command must exist before the tooth
 * is edited. The layout of teeth on the wires is not stored; it is worked out again in EndUpdate,
 * when every command of the step has been swapped.
 */
#include "tovo/history/brackets/HistoryCommandBracketSettings.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"

#include <utility>

namespace Tovo::History::Brackets {

// The initialisers run before the null check in the body, so each one tests tooth itself.
HistoryCommandBracketSettings::HistoryCommandBracketSettings(HistorySet* owner, Tovo::Brackets::BracketTooth* tooth)
    : HistoryCommand(owner), tooth(tooth), refineAngleUpDown(tooth ? tooth->GetRefineAngleUpDown() : 0.0f),
      refineAngleLeftRight(tooth ? tooth->GetRefineAngleLeftRight() : 0.0f),
      bracketNumber(tooth ? tooth->GetBracketNumber() : 0), torque(tooth ? tooth->GetTorque() : 0)
{
    if (!tooth)
        return;
    settings = tooth->GetSettings();
    for (int i = 0; i < 2; ++i) {
        axisPoints[i] = tooth->GetStoredAxisPoint(i);
        coneAxisPoints[i] = tooth->GetConeAxisPoint(i);
    }
}

void HistoryCommandBracketSettings::BeginUpdate()
{
    if (tooth && tooth->GetOwner())
        tooth->GetOwner()->BeginHistoryUpdate();
}

void HistoryCommandBracketSettings::Swap()
{
    if (!tooth)
        return;
    // Both live angles are read before either is set, so the pair kept for the next run is the one
    // from before this run.
    const float upDown = tooth->GetRefineAngleUpDown();
    const float leftRight = tooth->GetRefineAngleLeftRight();
    tooth->SetRefineAngleUpDown(refineAngleUpDown, false);
    tooth->SetRefineAngleLeftRight(refineAngleLeftRight, false);
    std::swap(settings, tooth->GetSettings());
    // With 1 kept and 2 on the tooth, the tooth gets 1 and the command keeps 2; the next run turns
    // that round.
    const int toothTorque = tooth->GetTorque();
    tooth->SetTorque(torque);
    torque = toothTorque;
    const int toothNumber = tooth->GetBracketNumber();
    tooth->SetBracketNumber(bracketNumber);
    bracketNumber = toothNumber;
    refineAngleUpDown = upDown;
    refineAngleLeftRight = leftRight;
    for (int i = 0; i < 2; ++i) {
        const Math::GeometryObjectPoint axisPoint = tooth->GetStoredAxisPoint(i);
        const Math::Point coneAxisPoint = tooth->GetConeAxisPoint(i);
        tooth->SetAxisPoint(i, axisPoints[i]);
        tooth->SetConeAxisPoint(i, coneAxisPoints[i]);
        axisPoints[i] = axisPoint;
        coneAxisPoints[i] = coneAxisPoint;
    }
}

void HistoryCommandBracketSettings::EndUpdate()
{
    Tovo::Geometry::Geometry* scene = tooth ? tooth->GetOwner() : nullptr;
    // The other teeth stand on the wires by this tooth's settings: lay them out again.
    if (scene && scene->GetParameters().teethOnWiresShown)
        scene->UpdateTeethOnWires(false, 0, nullptr);
    // Comes after the layout, which therefore runs while the scene's history counter is still
    // raised; this call lowers it.
    EndHistoryUpdateAndRefresh(scene);
}

void HistoryCommandBracketSettings::Release()
{
}

} // namespace Tovo::History::Brackets
