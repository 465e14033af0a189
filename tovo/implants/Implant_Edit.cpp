// The implant's undoable setters, its pivot drag and its default abutment and guiding sleeve.
#include "tovo/implants/Implant.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/implants/HistoryCommandImplant.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace Tovo::Implants {

using History::Implants::HistoryCommandImplant;

namespace {

// Fills layer index of a copy of the implant's definition and puts the copy in place of the
// definition, recorded with the implant's state as one undo step: undo brings back the
// definition without the layer, not only the state. The pivot stays where it is: a default
// layer changes the meshes and the boxes, not the place the implant is turned about. Nothing
// when the definition has the layer already, or when fill refuses the copy's layer.
void SetDefaultLayer(Implant& implant, int index, const std::function<bool(ImplantLayer&)>& fill)
{
    const ImplantSettings* definition = implant.GetDefinition();
    const ImplantLayer* current = definition ? definition->GetLayer(index) : nullptr;
    // Empty heights mark a layer that exists under its index but has not been filled in.
    if (!current || !current->GetHeights().empty())
        return;
    // The work is done on a copy, so a refusal by fill leaves both the implant and the history
    // untouched.
    ImplantSettings changed;
    changed.CopyFrom(*definition);
    ImplantLayer* layer = changed.GetLayer(index);
    if (!layer || !fill(*layer))
        return;
    History::CommandsSet commands(true);
    implant.RecordHistory(&commands);
    Geometry::MoveableParameters& state = implant.GetImplantParameters();
    // Taken by value before SetParameters, because state refers to the live parameters and would
    // show whatever that call leaves in them.
    const Math::Point pivots[2] = {state.manipulatorPoints[0], state.manipulatorPoints[1]};
    implant.SetParameters(changed, &commands);
    std::copy(std::begin(pivots), std::end(pivots), std::begin(state.manipulatorPoints));
}

} // namespace

namespace {

constexpr int AbutmentLayerIndex = 1;
constexpr int GuidingLayerIndex = 9;

// Into set when there is one, else as its own undo step.
void AddToHistory(History::HistorySet* set, HistoryCommandImplant* command)
{
    if (set)
        set->AddCommand(command);
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
}

} // namespace

// Places the implant and carries the active pivot along. The step between the two placements is
// the new matrix times the inverse of the old one: from a shift of 5 in x to a shift of 8 it is a
// shift of 3, so a pivot at x = 10 goes to 13. The old matrix therefore has to be read before
// objectMatrix is overwritten.
void Implant::SetMatrix(const Math::Matrix& matrix, bool record)
{
    History::CommandsSet commands(record);
    // Made while the state still holds the old matrix and pivot, which the undo step has to bring
    // back.
    commands.AddCommand(new HistoryCommandImplant(&commands, HistoryCommandImplant::State, GetOwner(), this));
    Math::Matrix delta = GetMatrix();
    delta.Invert();
    Math::Matrix moved = matrix;
    moved.Multiply(delta);
    // Every value other than 1 picks pivot 0, which keeps the index inside the two points.
    Math::Point& pivot = m_State.manipulatorPoints[m_State.activeManipulatorPoint == 1 ? 1 : 0];
    pivot = pivot.Transform(moved);
    m_State.objectMatrix = matrix;
    if (Geometry::Geometry* owner = GetOwner())
        Geometry::GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(owner, this);
    commands.NotifyStudyChanged();
    commands.NotifyVolumeAndSceneChanged();
}

// Gives the implant its own copy of the definition, so later edits of the caller's object do not
// reach it. With a set, the command joins the caller's step and the caller does the redraw;
// without one, the change is its own undo step and the redraw is asked for here.
void Implant::SetParameters(const ImplantSettings& definition, History::HistorySet* set)
{
    auto replacement = std::make_shared<ImplantSettings>();
    replacement->CopyFrom(definition);
    std::shared_ptr<ImplantSettings> previous = ExchangeDefinition(std::move(replacement));
    // The command carries the replaced definition, so it can only be made after the exchange,
    // whereas a State command is made before its change.
    AddToHistory(set, new HistoryCommandImplant(set, HistoryCommandImplant::Definition, GetOwner(), this,
                                                std::move(previous)));
    Generate();
    if (!GetOwner())
        return;
    // Another body or insert gives another safety zone.
    Geometry::GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(GetOwner(), this);
    GetOwner()->StateModified();
    if (!set) {
        GetOwner()->UpdateDrawing();
        GetOwner()->UpdateState();
    }
}

// Common path of the small state setters: record, change, notify. The command has to come first,
// while m_State is still unchanged. An implant without an owner is changed and recorded all the
// same, but nobody is notified.
void Implant::ModifyState(History::HistorySet* set, const std::function<void(ImplantParameters&)>& change)
{
    // Calling an empty std::function throws, and that would happen only after the command had been
    // added.
    assert(change);
    AddToHistory(set, new HistoryCommandImplant(set, HistoryCommandImplant::State, GetOwner(), this));
    change(m_State);
    if (!GetOwner())
        return;
    GetOwner()->StateModified();
    if (!set) {
        GetOwner()->UpdateDrawing();
        GetOwner()->UpdateState();
    }
}

void Implant::SetLeadingImplant(bool leading, History::HistorySet* set)
{
    ModifyState(set, [leading](ImplantParameters& state) { state.leadingImplant = leading; });
}

void Implant::SetLeadingAbutment(bool leading, History::HistorySet* set)
{
    ModifyState(set, [leading](ImplantParameters& state) { state.leadingAbutment = leading; });
}

void Implant::SetName(const std::wstring& name, History::HistorySet* set)
{
    // Capturing name by reference is enough, because ModifyState runs the change before it
    // returns.
    ModifyState(set, [&name](ImplantParameters& state) { state.name = name; });
}

void Implant::SetIsSelected(bool selected, History::HistorySet* set)
{
    // Setting the same value again must not leave an undo step that changes nothing.
    if (m_State.selected == selected)
        return;
    // The caller notifies once for all the implants it (de)selects.
    AddToHistory(set, new HistoryCommandImplant(set, HistoryCommandImplant::State, GetOwner(), this));
    m_State.selected = selected;
}

// One call per mouse step of a pivot drag. The start call picks the handle and records the state
// before the pivot moves; the later calls reuse activeHandle and add no further undo step, so the
// whole drag is undone at once. Each call, the start included, then adds its delta to the active
// pivot.
void Implant::MoveManipulatorPoint(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta,
                                   bool start)
{
    if (start) {
        activeHandle = HitTestManipulator(view, cursor, false);
        History::HistoryManager::GetInstance()->AddCommand(
            new HistoryCommandImplant(nullptr, HistoryCommandImplant::State, nullptr, this));
        dragging = true;
        if (activeHandle == XArrow)
            axisDragDistance = delta.x;
        else if (activeHandle == ZArrow)
            axisDragDistance = delta.y;
        else if (activeHandle == YArrow)
            axisDragDistance = delta.z;
    } else if (activeHandle == XArrow) {
        axisDragDistance -= delta.x;
    } else if (activeHandle == ZArrow) {
        axisDragDistance -= delta.y;
    } else if (activeHandle == YArrow) {
        axisDragDistance += delta.z;
    }
    Math::Point& pivot = m_State.manipulatorPoints[m_State.activeManipulatorPoint == 1 ? 1 : 0];
    // Handle names and coordinates cross over here: ZArrow moves the pivot along y and YArrow
    // along z. The distance bookkeeping above uses the same pairing, so the two must be changed
    // together.
    if (activeHandle == XArrow)
        pivot.x += delta.x;
    else if (activeHandle == ZArrow)
        pivot.y += delta.y;
    else if (activeHandle == YArrow)
        pivot.z += delta.z;
}

// Puts the scene's conditions in front of the base class test: 0, meaning no handle, unless the
// implant is visible, has an owner and at least one of the two manipulator modes is on.
int Implant::HitTestManipulator(const Math::Matrix& view, const Math::Point& cursor, bool withRings)
{
    const Geometry::Geometry* scene = GetOwner();
    if (!IsVisible() || !scene)
        return 0;
    const Geometry::GeometryParameters& parameters = scene->GetParameters();
    if (!parameters.manipulatorRotate && !parameters.manipulatorMovePivot)
        return 0;
    return Moveable::HitTestManipulator(view, cursor, withRings);
}

void Implant::CreateDefaultAbutment()
{
    SetDefaultLayer(*this, AbutmentLayerIndex, [](ImplantLayer& abutment) {
        abutment.SetSegmentCount(2);
        abutment.SetHeights({30.0, 0.1});
        // Two segments have three boundaries, hence one radius more than there are heights.
        abutment.SetRadii({1.0, 1.0, 1.0});
        // Comes after the heights, since the offset is derived from the height they give.
        abutment.SetOffset(-abutment.GetHeight());
        return true;
    });
}

void Implant::CreateDefaultGuiding()
{
    SetDefaultLayer(*this, GuidingLayerIndex, [](ImplantLayer& layer) {
        // Index 9 is created as a GuidingLayer, and the setters for the second cylinder exist on
        // that class. Returning false makes SetDefaultLayer drop the copy.
        auto* guide = dynamic_cast<GuidingLayer*>(&layer);
        if (!guide)
            return false;
        guide->SetSegmentCount(1);
        guide->SetHeights({6.0});
        guide->SetDual(true);
        guide->SetRadii({1.1, 1.1});
        guide->SetCylinderDistance(14.5f);
        guide->SetWallRadius(1.3);
        // With a height of 6 this gives an offset of -12.
        guide->SetOffset(-guide->GetHeight() - 6.0);
        return true;
    });
}

} // namespace Tovo::Implants
