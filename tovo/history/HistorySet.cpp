/*
 * Holds the commands of a step in a deque and runs them as one change. A command's Swap is
 * expected to exchange old and new state, so the same Execute serves undo and redo, with only the
 * run order turned round between the two. The Notify methods do not depend on the commands and go
 * straight to the ChangeNotifier.
 */
#include "tovo/history/HistorySet.h"

#include "tovo/history/ChangeNotifier.h"
#include "tovo/history/HistoryCommand.h"

#include <algorithm>

namespace Tovo::History {

HistorySet::HistorySet() = default;

HistorySet::~HistorySet()
{
    for (HistoryCommand* command : commands)
        HistoryCommand::Destroy(command);
}

void HistorySet::AddCommand(HistoryCommand* command)
{
    if (command)
        commands.push_front(command);
}

void HistorySet::NotifyStudyChanged()
{
    ChangeNotifier::GetInstance()->SendNotification(ChangeNotifier::StudyChangedKind);
}

void HistorySet::NotifyVolumeChanged()
{
    ChangeNotifier::GetInstance()->SendNotification(ChangeNotifier::VolumeChangedKind);
}

void HistorySet::NotifySlicesChanged()
{
    ChangeNotifier::GetInstance()->SendNotification(ChangeNotifier::SlicesChangedKind);
}

void HistorySet::NotifySceneChanged()
{
    ChangeNotifier::GetInstance()->SendNotification(ChangeNotifier::SceneChangedKind);
}

void HistorySet::NotifyAllViewsChanged()
{
    ChangeNotifier::GetInstance()->SendNotification(ChangeNotifier::AllViewsChangedKind);
}

void HistorySet::NotifyVolumeAndSceneChanged()
{
    ChangeNotifier::GetInstance()->SendNotification(ChangeNotifier::VolumeAndSceneChangedKind);
}

void HistorySet::NotifyViewLayoutHook()
{
    ChangeNotifier::GetInstance()->SendNotification(ChangeNotifier::ViewLayoutHookKind);
}

void HistorySet::TakeNewerCommands(HistorySet& newer)
{
    // With C and D newer than A and B, the lists [D, C] and [B, A] become [D, C, B, A], so undo
    // still goes from newest to oldest.
    commands.insert(commands.begin(), newer.commands.begin(), newer.commands.end());
    // Drops only the pointers: this set now owns the commands, and leaving them in both sets would
    // destroy them twice.
    newer.commands.clear();
}

void HistorySet::Execute()
{
    // Every BeginUpdate runs before any Swap and every EndUpdate after all of them, so an object
    // touched by several commands of the step stays silent until the step is complete.
    if (!silent)
        for (HistoryCommand* command : commands)
            command->BeginUpdate();
    for (HistoryCommand* command : commands)
        command->Swap();
    if (!silent)
        for (HistoryCommand* command : commands)
            command->EndUpdate();
    // Commands added as A, B, C are listed C, B, A for the undo; the reversal leaves A, B, C for
    // the redo, whose own reversal restores the undo order.
    std::reverse(commands.begin(), commands.end());
}

std::uint32_t HistorySet::GetFirstCommandId() const
{
    return commands.empty() ? 0 : commands.front()->GetId();
}

bool HistorySet::HasCommandId(std::uint32_t id) const
{
    return std::any_of(commands.begin(), commands.end(),
                       [id](const HistoryCommand* command) { return command->GetId() == id; });
}

int HistorySet::GetCommandCount() const
{
    return static_cast<int>(commands.size());
}

void HistorySet::SetSilent(bool silent)
{
    this->silent = silent;
}

} // namespace Tovo::History
