/*
 * Counts the open scopes and passes what they record to the shared history manager and notifier.
 * The record flag decides for each scope whether its commands are kept, while notifications are
 * queued either way. The destructor that brings the count back to zero commits the set and sends
 * the queue.
 */
#include "tovo/history/CommandsSet.h"

#include "tovo/history/ChangeNotifier.h"
#include "tovo/history/HistoryCommand.h"
#include "tovo/history/HistoryManager.h"

namespace Tovo::History {

namespace {

// Scopes live on the GUI thread's stack only.
int scopeDepth = 0;

} // namespace

CommandsSet::CommandsSet(bool record)
    : record(record)
{
    ++scopeDepth;
}

CommandsSet::~CommandsSet()
{
    // With two scopes open, the inner end leaves 1 and returns; the outer end reaches 0 and goes
    // on.
    if (--scopeDepth != 0)
        return;
    // Committed before sending, since a listener that edits in response opens a new outermost
    // scope, whose end would otherwise commit these commands with its own.
    HistoryManager::GetInstance()->CommitCurrentSet();
    ChangeNotifier::GetInstance()->SendPending();
}

// A derived destructor runs before the base one lowers the count, so the outermost scope reads 1
// there, not 0.
int CommandsSet::GetScopeDepth()
{
    return scopeDepth;
}

void CommandsSet::AddCommand(HistoryCommand* command)
{
    if (record)
        HistoryManager::GetInstance()->AddToCurrentSet(command);
    else
        // Released as well, like every other command the history drops: a command that holds a
        // removed object is its only owner.
        HistoryCommand::Destroy(command);
}

void CommandsSet::NotifyStudyChanged()
{
    ChangeNotifier::GetInstance()->QueueNotification(ChangeNotifier::StudyChangedKind);
}

void CommandsSet::NotifyVolumeChanged()
{
    ChangeNotifier::GetInstance()->QueueNotification(ChangeNotifier::VolumeChangedKind);
}

void CommandsSet::NotifySlicesChanged()
{
    ChangeNotifier::GetInstance()->QueueNotification(ChangeNotifier::SlicesChangedKind);
}

void CommandsSet::NotifySceneChanged()
{
    ChangeNotifier::GetInstance()->QueueNotification(ChangeNotifier::SceneChangedKind);
}

void CommandsSet::NotifyAllViewsChanged()
{
    ChangeNotifier::GetInstance()->QueueNotification(ChangeNotifier::AllViewsChangedKind);
}

void CommandsSet::NotifyVolumeAndSceneChanged()
{
    ChangeNotifier::GetInstance()->QueueNotification(ChangeNotifier::VolumeAndSceneChangedKind);
}

void CommandsSet::NotifyViewLayoutHook()
{
    ChangeNotifier::GetInstance()->QueueNotification(ChangeNotifier::ViewLayoutHookKind);
}

// Leaves the notification queue as it is.
void CommandsSet::Discard()
{
    HistoryManager::GetInstance()->DiscardCurrentSet();
}

void CommandsSet::Rollback()
{
    HistoryManager::GetInstance()->RollbackCurrentSet();
}

} // namespace Tovo::History
