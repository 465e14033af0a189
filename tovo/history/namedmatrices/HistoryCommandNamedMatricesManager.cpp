/*
 * Exchanges a scene's kept matrix names and role ids with the live ones, moving the objects first
 * when the final matrix differs. Afterwards EndUpdate has the manager refresh geometry and then
 * state.
 */
#include "tovo/history/namedmatrices/HistoryCommandNamedMatricesManager.h"

#include "tovo/history/HistorySet.h"

#include <utility>

namespace Tovo::History::NamedMatrices {

HistoryCommandNamedMatricesManager::HistoryCommandNamedMatricesManager(
    HistorySet* owner, int kind, Tovo::NamedMatrices::NamedMatricesManager* manager,
    const Tovo::NamedMatrices::NamedMatricesRecord* state)
    : HistoryCommand(owner), manager(manager), kind(kind)
{
    if (state)
        this->state = *state;
}

void HistoryCommandNamedMatricesManager::BeginUpdate() {}

void HistoryCommandNamedMatricesManager::Swap()
{
    if (!manager || kind != 0)
        return;
    // Copied before SetFinalMatrix runs, so that the record kept for the next Swap is the one from
    // before the objects moved.
    Tovo::NamedMatrices::NamedMatricesRecord live = manager->GetNamedMatricesRecord();
    if (state.finalId != live.finalId) {
        // The objects move back now; the commands this records are not wanted, the step itself
        // restores the maps.
        HistorySet scratch;
        manager->SetFinalMatrix(state.finalId, &scratch);
    }
    // Set after the move, so the held record has the last word over whatever SetFinalMatrix left
    // in the manager.
    manager->SetNamedMatricesRecord(state);
    state = std::move(live);
}

void HistoryCommandNamedMatricesManager::EndUpdate()
{
    if (!manager)
        return;
    manager->UpdateGeometry();
    manager->UpdateState();
}

void HistoryCommandNamedMatricesManager::Release() {}

} // namespace Tovo::History::NamedMatrices
