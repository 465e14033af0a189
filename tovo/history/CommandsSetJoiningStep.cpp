#include "tovo/history/CommandsSetJoiningStep.h"

#include "tovo/history/HistoryManager.h"

namespace Tovo::History {

CommandsSetJoiningStep::CommandsSetJoiningStep(std::uint32_t stepCommandId)
    : CommandsSet(true), stepCommandId(stepCommandId)
{
}

CommandsSetJoiningStep::~CommandsSetJoiningStep()
{
    // Nested inside another scope, this is an ordinary scope: the outer one commits. Joined, the
    // current set is left empty and the closing scope has nothing more to commit.
    if (GetScopeDepth() == 1)
        HistoryManager::GetInstance()->JoinCurrentSetToTop(stepCommandId);
}

} // namespace Tovo::History
