#pragma once
// Undo of the volume's clip box.

#include "tovo/history/HistoryCommand.h"
#include "tovo/math/BoundingBox.h"

namespace Tovo::Layers {
class LayerContainer;
}

namespace Tovo::History::Layers {

/// Exchanges the volume's clip box and its saved-box flag with the held pair (kind 0 only).
class HistoryCommandLayerContainerClipBox : public HistoryCommand {
public:
    /// Copies the box; the saved flag is read from the volume.
    HistoryCommandLayerContainerClipBox(HistorySet* owner, int kind,
                                        Tovo::Layers::LayerContainer* volume,
                                        const Tovo::Math::BoundingBox& box);

    /// Raises the volume's counter.
    void BeginUpdate() override;
    /// Exchanges box and flag (kind 0).
    void Swap() override;
    /// Lowers the counter and sends the volume's three notifications.
    void EndUpdate() override;
    /// Nothing to free early.
    void Release() override;

private:
    Tovo::Layers::LayerContainer* volume;
    int kind;
    Tovo::Math::BoundingBox box;
    bool saved;
};

} // namespace Tovo::History::Layers
