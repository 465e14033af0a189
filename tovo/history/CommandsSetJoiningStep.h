#pragma once
// A recording scope for an edit that finishes an earlier one in the same undo step.

#include "tovo/history/CommandsSet.h"

#include <cstdint>

namespace Tovo::History {

/// A scope whose commands, at its outermost end, join the undo step that holds the command of
/// the given id while that step is still the top one (the slices aligned on an implant when its
/// drag ends join the drag's step); otherwise they are committed as a step of their own.
class CommandsSetJoiningStep : public CommandsSet {
public:
    /// Opens a recording scope; stepCommandId names a command of the step to join (0: none).
    explicit CommandsSetJoiningStep(std::uint32_t stepCommandId);
    /// Joins the recorded commands to that step when this is the outermost scope, then closes.
    ~CommandsSetJoiningStep() override;

private:
    std::uint32_t stepCommandId;
};

} // namespace Tovo::History
