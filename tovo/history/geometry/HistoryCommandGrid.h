#pragma once
// Undo step of the scene grid's placement and plane switches.

#include "tovo/geometry/Grid.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::History::Geometry {

/// Holds a copy of a grid's state (position, angles, plane flags) and exchanges it with the
/// grid's on every Swap; only kind 0 acts.
class HistoryCommandGrid : public HistoryCommand
{
public:
    /// Command of the owner set (may be null) on grid (may be null), holding a copy of state, or
    /// of the settings' grid defaults when state is null.
    HistoryCommandGrid(HistorySet* owner, int kind, Tovo::Geometry::Grid* grid, const Tovo::Geometry::GridState* state);

    /// Nothing.
    void BeginUpdate() override;
    /// Kind 0: exchanges the held state with the grid's.
    void Swap() override;
    /// Tells the grid's owner scene that its state and geometry changed.
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    Tovo::Geometry::Grid* grid;
    int kind;
    Tovo::Geometry::GridState state;
};

} // namespace Tovo::History::Geometry
