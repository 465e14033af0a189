#pragma once
// The process-wide undo and redo store.

#include <cstdint>
#include <vector>

namespace Tovo::History {

class HistoryCommand;
class HistorySet;

/// Keeps the undo and redo steps (in memory only) and the current set that open recording scopes
/// fill. It owns every step and the current set.
class HistoryManager {
public:
    /// The single instance, made on first use and destroyed at exit.
    static HistoryManager* GetInstance();

    HistoryManager(const HistoryManager&) = delete;
    HistoryManager& operator=(const HistoryManager&) = delete;

    /// Wraps one command in a new step on the undo list and clears the redo list; refused during
    /// undo or redo. Open scopes are bypassed: the step is pushed at once.
    void AddCommand(HistoryCommand* command);
    /// Appends a set (even an empty one) as one undo step and clears the redo list; refused during
    /// undo or redo.
    void PushSet(HistorySet* set);
    /// Records a command into the current set that the open scopes fill.
    void AddToCurrentSet(HistoryCommand* command);
    /// Pushes the current set when it holds a command and starts a new empty one.
    void CommitCurrentSet();
    /// When the top undo step holds a command with this id and nothing can be redone, the current
    /// set's commands join that step as its newest and true is returned; otherwise nothing
    /// changes.
    bool JoinCurrentSetToTop(std::uint32_t id);
    /// Destroys what the current set recorded, without applying it, and starts a new empty one.
    void DiscardCurrentSet();
    /// Reverses what the current set recorded, then discards it.
    void RollbackCurrentSet();
    /// Whether the current set holds no command.
    bool IsCurrentSetEmpty() const;
    /// Destroys every undo and redo step; the current set is left alone.
    void ClearHistory();
    /// Destroys every redo step.
    void ClearRedo();
    /// Applies the top undo step and moves it onto the redo list; nothing when there is none.
    void Undo();
    /// Applies the top redo step and moves it back onto the undo list; nothing when there is none.
    void Redo();
    /// Whether there is a step to undo.
    bool CanUndo() const;
    /// Whether there is a step to redo.
    bool CanRedo() const;
    /// The first command id of the top undo step; 0 when there is none or redo is possible.
    std::uint32_t GetLastCommandId() const;
    /// Whether the top undo step holds a command with this id; false when redo is possible.
    bool TopSetHasCommandId(std::uint32_t id) const;
    /// How many commands and steps the manager has taken in so far (it never falls): two readings
    /// that differ tell that something was recorded in between.
    std::uint64_t GetRecordCount() const;

private:
    HistoryManager();
    ~HistoryManager();

    // Refuses (logs and destroys the offering) while a step is being applied.
    bool RefuseDuringUndoRedo() const;
    // Moves the top step of one list onto the other and applies it.
    void MoveAndExecuteTop(std::vector<HistorySet*>& from, std::vector<HistorySet*>& to);

    std::vector<HistorySet*> undoList;
    std::vector<HistorySet*> redoList;
    bool inUndoRedo = false;
    std::uint64_t recordCount = 0;
    HistorySet* current;
};

} // namespace Tovo::History
