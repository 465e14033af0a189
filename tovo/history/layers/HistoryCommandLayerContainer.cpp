/*
 * Undoes and redoes edits that affect a whole volume, and supplies the counter and notification
 * helpers for volume commands. Of the edits handled here, only a parameter change needs stored
 * data.
 */
#include "tovo/history/layers/HistoryCommandLayerContainer.h"

#include "tovo/layers/LayerContainer.h"

#include <new>

namespace Tovo::History::Layers {

void BeginVolumeUpdate(Tovo::Layers::LayerContainer* volume)
{
    if (volume)
        volume->BeginHistoryUpdate();
}

void EndVolumeUpdate(Tovo::Layers::LayerContainer* volume)
{
    if (!volume)
        return;
    volume->EndHistoryUpdate();
    volume->NotifyControls();
    volume->NotifyVolumeImages();
    volume->Notify3DView();
}

HistoryCommandLayerContainer::HistoryCommandLayerContainer(
    HistorySet* owner, int kind, Tovo::Layers::LayerContainer* volume,
    const Tovo::Layers::LayerContainerParameters* parameters)
    : HistoryCommand(owner), volume(volume), kind(kind),
      parameters(parameters ? new (std::nothrow) Tovo::Layers::LayerContainerParameters(*parameters)
                            : new (std::nothrow) Tovo::Layers::LayerContainerParameters())
{
}

// Defined here because the header only forward-declares LayerContainerParameters, and unique_ptr
// needs the complete type to delete it.
HistoryCommandLayerContainer::~HistoryCommandLayerContainer() = default;

void HistoryCommandLayerContainer::BeginUpdate() { BeginVolumeUpdate(volume); }

void HistoryCommandLayerContainer::Swap()
{
    if (!volume)
        return;
    switch (kind) {
    case 0:
        // Null when the nothrow allocation in the constructor failed; the volume then keeps its
        // current block.
        if (parameters)
            volume->SwapParameters(*parameters);
        break;
    // Kinds 1 to 3 are their own inverse: exchanging right and left twice gives back the starting
    // volume, so undo and redo are the same call.
    case 1:
        volume->SwapRightLeftPixels();
        break;
    case 2:
        volume->ReverseLayers();
        break;
    case 3:
        volume->SwapFrontWithBack();
        break;
    default:
        break;
    }
}

void HistoryCommandLayerContainer::EndUpdate() { EndVolumeUpdate(volume); }

void HistoryCommandLayerContainer::Release() {}

} // namespace Tovo::History::Layers
