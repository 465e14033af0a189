/*
 * Trades a held grid state with the live one, so the same Swap both undoes and redoes; the grid's
 * owner hears of it afterwards, in EndUpdate.
 */
#include "tovo/history/geometry/HistoryCommandGrid.h"

#include "tovo/geometry/Geometry.h"

#include <utility>

namespace Tovo::History::Geometry {

HistoryCommandGrid::HistoryCommandGrid(HistorySet* owner, int kind, Tovo::Geometry::Grid* grid,
                                       const Tovo::Geometry::GridState* state)
    : HistoryCommand(owner), grid(grid), kind(kind),
      state(state ? *state : Tovo::Geometry::GridState::FromSettings())
{
}

void HistoryCommandGrid::BeginUpdate() {}

void HistoryCommandGrid::Swap()
{
    if (!grid || kind != 0)
        return;
    std::swap(grid->GetState(), state);
}

void HistoryCommandGrid::EndUpdate()
{
    // A grid without an owner changes silently; kind is not tested here, so a kind that Swap
    // ignores still notifies.
    if (!grid || !grid->GetOwner())
        return;
    grid->GetOwner()->UpdateState();
    grid->GetOwner()->UpdateGeometry();
}

void HistoryCommandGrid::Release() {}

} // namespace Tovo::History::Geometry
