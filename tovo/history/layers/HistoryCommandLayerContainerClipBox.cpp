/*
 * Undoes and redoes a clip box edit by trading the held box and saved flag with the volume's, so
 * one Swap serves both directions between the shared begin and end helpers.
 */
#include "tovo/history/layers/HistoryCommandLayerContainerClipBox.h"

#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/layers/LayerContainer.h"

namespace Tovo::History::Layers {

// The flag is sampled here, so the command has to be built before the edit alters it.
HistoryCommandLayerContainerClipBox::HistoryCommandLayerContainerClipBox(
    HistorySet* owner, int kind, Tovo::Layers::LayerContainer* volume,
    const Tovo::Math::BoundingBox& box)
    : HistoryCommand(owner), volume(volume), kind(kind), box(box),
      saved(volume ? volume->IsClipBoxSaved() : false)
{
}

void HistoryCommandLayerContainerClipBox::BeginUpdate() { BeginVolumeUpdate(volume); }

void HistoryCommandLayerContainerClipBox::Swap()
{
    if (volume && kind == 0)
        volume->SwapClipBox(box, saved);
}

void HistoryCommandLayerContainerClipBox::EndUpdate() { EndVolumeUpdate(volume); }

void HistoryCommandLayerContainerClipBox::Release() {}

} // namespace Tovo::History::Layers
