#include "tovo/history/CommandsSetWithLastID.h"

#include "tovo/history/HistoryManager.h"

namespace Tovo::History {

CommandsSetWithLastID::CommandsSetWithLastID(bool record, std::uint32_t* lastId)
    : CommandsSet(record), lastId(lastId)
{
}

CommandsSetWithLastID::~CommandsSetWithLastID()
{
    // Nested inside another scope, this is an ordinary scope: the outer one commits.
    if (GetScopeDepth() != 1)
        return;
    HistoryManager* manager = HistoryManager::GetInstance();
    // A scope that recorded nothing leaves the editor's variable alone: taking the top step's id
    // would make the editor's next edit merge into an unrelated step and leave it without undo.
    if (manager->IsCurrentSetEmpty())
        return;
    if (lastId && manager->TopSetHasCommandId(*lastId)) {
        manager->DiscardCurrentSet();
        return;
    }
    manager->CommitCurrentSet();
    if (lastId)
        *lastId = manager->GetLastCommandId();
}

} // namespace Tovo::History
