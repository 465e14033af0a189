#pragma once
// The usual end of a history command's update of the item it edits.

namespace Tovo::History {

/// Lowers target's history counter (HistoryUpdateCounter::EndHistoryUpdate), then lets it send
/// UpdateState and UpdateGeometry, so one undo or redo step ends with one refresh. Nothing for
/// a null target.
template <class Target>
void EndHistoryUpdateAndRefresh(Target* target)
{
    if (!target)
        return;
    target->EndHistoryUpdate();
    target->UpdateState();
    target->UpdateGeometry();
}

} // namespace Tovo::History
