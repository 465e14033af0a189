#pragma once
// The abstract undoable command.

#include <cstdint>

namespace Tovo::History {

class HistorySet;

/// One recorded edit: it holds the state it will restore and exchanges it with the live state on
/// every Swap, so the same operation serves undo and redo.
class HistoryCommand {
public:
    /// Stores the owner set (may be null) and takes the next process-wide id.
    explicit HistoryCommand(HistorySet* owner);
    virtual ~HistoryCommand();

    HistoryCommand(const HistoryCommand&) = delete;
    HistoryCommand& operator=(const HistoryCommand&) = delete;

    /// Called on every command of a step before any Swap; as a rule raises the target's counter.
    virtual void BeginUpdate() = 0;
    /// Exchanges the held state with the target's current state.
    virtual void Swap() = 0;
    /// Called on every command after all Swaps; as a rule lowers the counter and notifies once.
    virtual void EndUpdate() = 0;
    /// Frees what only this command still keeps alive; runs just before the command is destroyed.
    virtual void Release() = 0;

    /// The command's process-wide sequence number (never 0).
    std::uint32_t GetId() const;

    /// Releases and then deletes a command; null is ignored.
    static void Destroy(HistoryCommand* command);

protected:
    HistorySet* owner;

private:
    std::uint32_t id;
};

} // namespace Tovo::History
