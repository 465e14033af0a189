#pragma once
// The recording scope that an editing operation opens on the stack.

#include "tovo/history/HistorySet.h"

namespace Tovo::History {

/// A scope over the history manager's current set. Commands recorded through it go into that set
/// and notifications are queued; when the outermost scope ends, the set becomes one undo step and
/// the queued notifications are sent once per kind. Nested scopes feed the same step.
class CommandsSet : public HistorySet {
public:
    /// Opens a scope; with record false every command handed to it is destroyed at once.
    explicit CommandsSet(bool record);
    /// Closes the scope; the outermost one commits the current set and sends the notifications.
    ~CommandsSet() override;

    /// Records the command into the manager's current set, or destroys it when not recording.
    void AddCommand(HistoryCommand* command) override;

    /// Queues the study-changed notification.
    void NotifyStudyChanged() override;
    /// Queues the volume-changed notification.
    void NotifyVolumeChanged() override;
    /// Queues the slices-changed notification.
    void NotifySlicesChanged() override;
    /// Queues the scene-changed notification.
    void NotifySceneChanged() override;
    /// Queues the all-views-changed notification.
    void NotifyAllViewsChanged() override;
    /// Queues the volume-and-scene-changed notification.
    void NotifyVolumeAndSceneChanged() override;
    /// Queues the view-layout-hook notification.
    void NotifyViewLayoutHook() override;

    /// Destroys, without applying, everything the open scopes have recorded so far.
    void Discard();
    /// Reverses and then destroys everything the open scopes have recorded so far.
    void Rollback();

protected:
    /// The number of scopes alive; 1 inside the destructor of the outermost one's variant.
    static int GetScopeDepth();

private:
    bool record;
};

} // namespace Tovo::History
