#pragma once
// Marks an object while a history step is applied to it.

namespace Tovo::History {

/// Base of every object that history commands edit; while the counter is not zero the object
/// keeps its own change notifications back, so one step ends with one notification.
class HistoryUpdateCounter {
public:
    /// Raises the counter; a command's BeginUpdate calls it.
    void BeginHistoryUpdate();
    /// Lowers the counter; a command's EndUpdate calls it.
    void EndHistoryUpdate();
    /// The current value; not zero while a history step is being applied.
    int GetHistoryUpdateCounter() const;

private:
    int historyUpdateCounter = 0;
};

} // namespace Tovo::History
