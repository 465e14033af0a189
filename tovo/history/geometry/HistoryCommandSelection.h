#pragma once
// Undo of face-selection changes.

#include "tovo/geometry/Selection.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::History::Geometry {

/// Flips exactly the faces that one selection change switched on and off, and exchanges the
/// brush radius and painting switch with the selection's.
class HistoryCommandSelection : public HistoryCommand {
public:
    /// Command of the selection (may be null) with a copy of its state.
    HistoryCommandSelection(HistorySet* owner, Tovo::Geometry::Selection* selection,
                            const Tovo::Geometry::SelectionState& state);

    /// Nothing.
    void BeginUpdate() override;
    /// Exchanges the states, then flips the listed faces back (undo) or forth (redo).
    void Swap() override;
    /// Nothing.
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    Tovo::Geometry::Selection* selection;
    Tovo::Geometry::SelectionState state;
    // False until the first Swap (undo), then toggled by every Swap.
    bool redo = false;
};

} // namespace Tovo::History::Geometry
