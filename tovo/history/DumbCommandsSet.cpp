/*
 * Empties the shared set and queue before the base destructor commits and sends; when nested,
 * leaves both to the outer scope.
 */
#include "tovo/history/DumbCommandsSet.h"

#include "tovo/history/ChangeNotifier.h"
#include "tovo/history/HistoryManager.h"

namespace Tovo::History {

DumbCommandsSet::DumbCommandsSet()
    : CommandsSet(true)
{
}

DumbCommandsSet::~DumbCommandsSet()
{
    if (GetScopeDepth() != 1)
        return;
    HistoryManager::GetInstance()->DiscardCurrentSet();
    ChangeNotifier::GetInstance()->ClearPending();
}

} // namespace Tovo::History
