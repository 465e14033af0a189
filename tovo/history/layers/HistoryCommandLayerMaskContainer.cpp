/*
 * Handles three edits of a mask set, where Swap applies the edit and then rewrites kind to name
 * the opposite one. Release reads that same kind to decide ownership, so the list change and the
 * kind change must stay together.
 */
#include "tovo/history/layers/HistoryCommandLayerMaskContainer.h"

#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMaskContainer.h"

namespace Tovo::History::Layers {

HistoryCommandLayerMaskContainer::HistoryCommandLayerMaskContainer(
    HistorySet* owner, int kind, Tovo::Layers::LayerContainer* volume,
    Tovo::Layers::LayerMaskContainer* set, std::size_t index)
    : HistoryCommand(owner), volume(volume), kind(kind), set(set), index(index)
{
}

HistoryCommandLayerMaskContainer::HistoryCommandLayerMaskContainer(
    HistorySet* owner, int kind, Tovo::Layers::LayerContainer* volume,
    Tovo::Layers::LayerMaskContainer* set, const Tovo::Layers::LayerMaskProperties& properties)
    : HistoryCommand(owner), volume(volume), kind(kind), set(set), properties(properties), index(0)
{
}

void HistoryCommandLayerMaskContainer::BeginUpdate() { BeginVolumeUpdate(volume); }

void HistoryCommandLayerMaskContainer::Swap()
{
    if (!volume || !set)
        return;
    switch (kind) {
    case 0:
        set->SwapProperties(properties);
        break;
    case 1:
        // Removal does not refresh index, so the position given at construction is used for each
        // reinsertion.
        volume->InsertMaskSet(index, set);
        kind = 2;
        break;
    case 2:
        volume->RemoveMaskSet(set);
        kind = 1;
        break;
    default:
        break;
    }
}

void HistoryCommandLayerMaskContainer::EndUpdate() { EndVolumeUpdate(volume); }

void HistoryCommandLayerMaskContainer::Release()
{
    // In kind 2 the volume's list still holds the set, so it must not be deleted then.
    if (kind == 1) {
        delete set;
        set = nullptr;
    }
}

} // namespace Tovo::History::Layers
