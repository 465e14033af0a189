#pragma once
// Undo recording of the state record of a scene's reference planes and guide lines.

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/measurements/HistoryCommandMeasurement.h"

namespace Tovo::Measurements {

/// Records a copy of item's state record (a state HistoryCommandMeasurement) into set, or as an
/// undo step of its own when set is null. Item hands out GetOwner and GetState.
template <class Item>
void RecordItemState(Item& item, History::HistorySet* set)
{
    using Command = History::Measurements::HistoryCommandMeasurement<Item>;
    auto* command = new Command(set, Command::State, item.GetOwner(), &item, item.GetState());
    if (set)
        set->AddCommand(command);
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
}

/// When field, a member of item's state record, differs from value: records the record as
/// RecordItemState does, then stores value. Whether anything changed.
template <class Item, class Value>
bool ChangeItemState(Item& item, Value& field, const Value& value, History::HistorySet* set)
{
    if (field == value)
        return false;
    RecordItemState(item, set);
    field = value;
    return true;
}

/// What a rename tells the owning scene: StateModified and UpdateState (nothing without one).
inline void NotifyRenamed(Geometry::Geometry* owner)
{
    if (!owner)
        return;
    owner->StateModified();
    owner->UpdateState();
}

} // namespace Tovo::Measurements
