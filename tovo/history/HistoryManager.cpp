/*
 * Records edits as steps on two stacks of owned HistorySet pointers and replays them. Commands
 * reach the undo list either directly, one per step, or gathered in the current set, which a
 * commit turns into a step and a join merges into the top one. Pushing a new step empties the redo
 * list, while undo and redo move the top step across and run it. A flag raised during that run
 * makes the pushes refuse and destroy what they are given.
 */
#include "tovo/history/HistoryManager.h"

#include "tovo/history/HistoryCommand.h"
#include "tovo/history/HistorySet.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::History {

HistoryManager* HistoryManager::GetInstance()
{
    static HistoryManager instance;
    return &instance;
}

HistoryManager::HistoryManager()
    : current(new HistorySet)
{
}

HistoryManager::~HistoryManager()
{
    ClearHistory();
    delete current;
}

bool HistoryManager::RefuseDuringUndoRedo() const
{
    if (!inUndoRedo)
        return false;
    Tovo::Utils::WriteLog("ERROR: Adding history during undo/redo");
    return true;
}

// Ownership passes in with the call: the command ends up in a step or destroyed, and nothing tells
// the caller which, so the pointer must not be used afterwards.
void HistoryManager::AddCommand(HistoryCommand* command)
{
    if (RefuseDuringUndoRedo()) {
        HistoryCommand::Destroy(command);
        return;
    }
    if (!command)
        return;
    HistorySet* set = new (std::nothrow) HistorySet;
    if (!set) {
        // Not recorded; the command must not outlive the edit it can no longer undo.
        HistoryCommand::Destroy(command);
        return;
    }
    set->AddCommand(command);
    undoList.push_back(set);
    ++recordCount;
    ClearRedo();
}

void HistoryManager::PushSet(HistorySet* set)
{
    if (RefuseDuringUndoRedo()) {
        delete set;
        return;
    }
    if (!set)
        return;
    undoList.push_back(set);
    ++recordCount;
    ClearRedo();
}

void HistoryManager::AddToCurrentSet(HistoryCommand* command)
{
    current->AddCommand(command);
    // Counts the command now and its step again at commit: two commands gathered and then
    // committed raise the count by 3.
    ++recordCount;
}

void HistoryManager::CommitCurrentSet()
{
    if (current->GetCommandCount() == 0)
        return;
    // The new current set is in place before the push, which destroys the old one when refused.
    HistorySet* committed = current;
    current = new HistorySet;
    PushSet(committed);
}

bool HistoryManager::JoinCurrentSetToTop(std::uint32_t id)
{
    // Id 0 stands for no command in GetLastCommandId, so it never matches a step.
    if (id == 0 || !TopSetHasCommandId(id))
        return false;
    undoList.back()->TakeNewerCommands(*current);
    ++recordCount;
    return true;
}

void HistoryManager::DiscardCurrentSet()
{
    delete current;
    current = new HistorySet;
}

void HistoryManager::RollbackCurrentSet()
{
    current->Execute();
    DiscardCurrentSet();
}

bool HistoryManager::IsCurrentSetEmpty() const
{
    return current->GetCommandCount() == 0;
}

void HistoryManager::ClearHistory()
{
    for (HistorySet* set : undoList)
        delete set;
    undoList.clear();
    ClearRedo();
}

void HistoryManager::ClearRedo()
{
    for (HistorySet* set : redoList)
        delete set;
    redoList.clear();
}

void HistoryManager::MoveAndExecuteTop(std::vector<HistorySet*>& from,
                                       std::vector<HistorySet*>& to)
{
    if (from.empty())
        return;
    inUndoRedo = true;
    // The step changes lists before it runs, so a list already owns it during Execute. Undo and
    // Redo differ only in the direction of the move.
    HistorySet* step = from.back();
    from.pop_back();
    to.push_back(step);
    step->Execute();
    inUndoRedo = false;
}

void HistoryManager::Undo()
{
    MoveAndExecuteTop(undoList, redoList);
}

void HistoryManager::Redo()
{
    MoveAndExecuteTop(redoList, undoList);
}

bool HistoryManager::CanUndo() const
{
    return !undoList.empty();
}

bool HistoryManager::CanRedo() const
{
    return !redoList.empty();
}

std::uint32_t HistoryManager::GetLastCommandId() const
{
    if (undoList.empty() || !redoList.empty())
        return 0;
    return undoList.back()->GetFirstCommandId();
}

std::uint64_t HistoryManager::GetRecordCount() const
{
    return recordCount;
}

bool HistoryManager::TopSetHasCommandId(std::uint32_t id) const
{
    // After an undo the top step is no longer the latest edit, so a pending redo rules out joining
    // it.
    if (undoList.empty() || !redoList.empty())
        return false;
    return undoList.back()->HasCommandId(id);
}

} // namespace Tovo::History
