#pragma once
// One undo step: an ordered group of commands applied together.

#include <cstdint>
#include <deque>

namespace Tovo::History {

class HistoryCommand;

/// The commands of one undo step. A new command goes to the front, so the first Execute (the
/// undo) runs the newest first; Execute then reverses the list for the next run. The set owns its
/// commands.
class HistorySet {
public:
    HistorySet();
    /// Releases and deletes every command, in list order.
    virtual ~HistorySet();

    HistorySet(const HistorySet&) = delete;
    HistorySet& operator=(const HistorySet&) = delete;

    /// Puts the command at the front of the list and takes ownership; null is ignored.
    virtual void AddCommand(HistoryCommand* command);

    /// Tells the listener at once that the study changed (kind 0).
    virtual void NotifyStudyChanged();
    /// Tells the listener at once that the volume changed (kind 1).
    virtual void NotifyVolumeChanged();
    /// Tells the listener at once that the slices changed (kind 2).
    virtual void NotifySlicesChanged();
    /// Tells the listener at once that the scene changed (kind 3).
    virtual void NotifySceneChanged();
    /// Tells the listener at once that all views changed (kind 4).
    virtual void NotifyAllViewsChanged();
    /// Tells the listener at once that the volume and the scene changed (kind 5).
    virtual void NotifyVolumeAndSceneChanged();
    /// Tells the listener at once to run the view layout hook (kind 6).
    virtual void NotifyViewLayoutHook();

    /// Takes every command of the other set, in its order, as newer than this set's own (they
    /// run first on undo); the other set is left empty.
    void TakeNewerCommands(HistorySet& newer);
    /// Applies the step (undo or redo alike) and reverses the order for the next run.
    void Execute();
    /// The id of the first command of the list; 0 when the set is empty.
    std::uint32_t GetFirstCommandId() const;
    /// Whether some command of the set has this id.
    bool HasCommandId(std::uint32_t id) const;
    /// The number of commands the set holds.
    int GetCommandCount() const;
    /// A silent set skips BeginUpdate and EndUpdate when executed.
    void SetSilent(bool silent);

private:
    std::deque<HistoryCommand*> commands;
    bool silent = false;
};

} // namespace Tovo::History
