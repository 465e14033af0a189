/*
 * Replays edits of measurement programs, their steps and the current selection by exchanging held
 * values with live ones. Additions and removals flip kind at each Swap, and the kind reached last
 * decides what Release frees. BeginUpdate and EndUpdate bracket the work on the scene that owns
 * the list.
 */
#include "tovo/history/measurements/HistoryCommandMacro.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"
#include "tovo/measurements/MacroProgram.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/Measurement.h"

#include <algorithm>
#include <utility>

namespace Tovo::History::Measurements {

namespace {

// Takes element out of sequence; its index, or -1 when it is not there.
template <class T>
int TakeOut(std::vector<T*>& sequence, T* element)
{
    const auto found = std::find(sequence.begin(), sequence.end(), element);
    if (found == sequence.end())
        return -1;
    const int index = static_cast<int>(found - sequence.begin());
    sequence.erase(found);
    return index;
}

// Puts element back at index (at the end for -1 or past the end).
template <class T>
void PutBack(std::vector<T*>& sequence, T* element, int index)
{
    // An index equal to the size is valid and inserts at the end: with three elements, 3 goes
    // through insert, while 4 and -1 go through push_back.
    if (index < 0 || index > static_cast<int>(sequence.size()))
        sequence.push_back(element);
    else
        sequence.insert(sequence.begin() + index, element);
}

} // namespace

// The indices are read now, so the command must be made before the selection changes.
HistoryCommandMacro::HistoryCommandMacro(HistorySet* owner, Tovo::Measurements::MacroProgramList* list)
    : HistoryCommand(owner), list(list), kind(Selection)
{
    if (list) {
        currentProgram = list->GetCurrentProgramIndex();
        currentItem = list->GetCurrentItemIndex();
    }
}

HistoryCommandMacro::HistoryCommandMacro(HistorySet* owner, Kind kind, Tovo::Measurements::MacroProgramList* list,
                                         Tovo::Measurements::MacroProgram* program, int index)
    : HistoryCommand(owner), list(list), kind(kind), program(program), index(index)
{
    if (kind == ProgramName && program)
        name = program->GetName();
}

HistoryCommandMacro::HistoryCommandMacro(HistorySet* owner, Kind kind, Tovo::Measurements::MacroProgramList* list,
                                         Tovo::Measurements::MacroProgram* program,
                                         Tovo::Measurements::MacroProgramItem* item, int index)
    : HistoryCommand(owner), list(list), kind(kind), program(program), item(item), index(index)
{
}

// The view is copied but the measurement is kept as a pointer. With replaced false the step goes
// on using that same measurement, so Release must leave it alone.
HistoryCommandMacro::HistoryCommandMacro(HistorySet* owner, Tovo::Measurements::MacroProgramList* list,
                                         Tovo::Measurements::MacroProgramItem* item, bool replaced)
    : HistoryCommand(owner), list(list), kind(ItemView), item(item), ownsMeasurement(replaced)
{
    if (item) {
        view = item->GetView();
        measurement = item->GetMeasurement();
    }
}

void HistoryCommandMacro::BeginUpdate()
{
    if (list && list->GetOwner())
        list->GetOwner()->BeginHistoryUpdate();
}

void HistoryCommandMacro::Swap()
{
    if (!list)
        return;
    switch (kind) {
    case Selection:
        // The accessors give references into the list, so the swap writes the live indices
        // directly.
        std::swap(currentProgram, list->CurrentProgramIndex());
        std::swap(currentItem, list->CurrentItemIndex());
        break;
    case ProgramRemoved:
        PutBack(list->GetPrograms(), program, index);
        kind = ProgramAdded;
        break;
    case ProgramAdded:
        // The index is taken afresh from where the program stands now, so the next reinsertion
        // uses that place and not the one given at construction.
        index = TakeOut(list->GetPrograms(), program);
        kind = ProgramRemoved;
        break;
    case ItemRemoved:
        if (program)
            PutBack(program->GetItems(), item, index);
        kind = ItemAdded;
        break;
    case ItemAdded:
        if (program)
            index = TakeOut(program->GetItems(), item);
        kind = ItemRemoved;
        break;
    case ProgramName:
        if (program) {
            // The live name is copied before SetName replaces it, then becomes the held name for
            // the next Swap.
            std::wstring current = program->GetName();
            program->SetName(name);
            name = std::move(current);
        }
        break;
    case ItemView:
        if (item) {
            std::swap(view, item->GetView());
            // Exchanging the slot also hands over ownership when ownsMeasurement is set: the
            // command then answers for whichever measurement is out of the step.
            std::swap(measurement, item->MeasurementSlot());
        }
        break;
    }
}

void HistoryCommandMacro::EndUpdate()
{
    Tovo::Geometry::Geometry* scene = list ? list->GetOwner() : nullptr;
    EndHistoryUpdateAndRefresh(scene);
}

void HistoryCommandMacro::Release()
{
    // Programs and steps are deleted only in their removed state. In the added state the list or
    // the program still refers to them.
    if (kind == ProgramRemoved)
        delete program;
    else if (kind == ItemRemoved)
        delete item;
    else if (kind == ItemView && ownsMeasurement)
        delete measurement;
    // The destructor calls Release again, so the pointers are cleared to keep an earlier explicit
    // Release from leading to a second deletion.
    program = nullptr;
    item = nullptr;
    measurement = nullptr;
}

} // namespace Tovo::History::Measurements
