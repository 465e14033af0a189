#pragma once
// A recording scope that merges a run of small edits of one value into one undo step.

#include "tovo/history/CommandsSet.h"

#include <cstdint>

namespace Tovo::History {

/// A scope for an editor that changes one value in small repeated steps (a mouse-wheel run).
/// At its outermost end the new commands are dropped when the top undo step still holds the
/// editor's last command (that step already keeps the state from before the run); otherwise they
/// are committed and the editor's variable receives the new step's id.
class CommandsSetWithLastID : public CommandsSet {
public:
    /// Opens a scope; lastId points to the editor's own variable (0 before its first edit).
    CommandsSetWithLastID(bool record, std::uint32_t* lastId);
    /// Applies the merge rule when this is the outermost scope, then closes it.
    ~CommandsSetWithLastID() override;

private:
    std::uint32_t* lastId;
};

} // namespace Tovo::History
