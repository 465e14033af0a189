#pragma once
// A recording scope that throws away whatever is recorded inside it.

#include "tovo/history/CommandsSet.h"

namespace Tovo::History {

/// A scope whose outermost end discards every recorded command and every queued notification;
/// a study load runs inside one. Nested in another scope it is an ordinary scope.
class DumbCommandsSet : public CommandsSet {
public:
    /// Opens a recording scope.
    DumbCommandsSet();
    /// Discards what was recorded and queued when this is the outermost scope, then closes it.
    ~DumbCommandsSet() override;
};

} // namespace Tovo::History
