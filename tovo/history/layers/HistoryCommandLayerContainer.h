#pragma once
// Undo of the volume's parameter block and of its three mirror operations.

#include "tovo/history/HistoryCommand.h"

#include <memory>

namespace Tovo::Layers {
class LayerContainer;
struct LayerContainerParameters;
}

namespace Tovo::History::Layers {

/// Kind 0 exchanges the volume's parameter block with the held copy; kinds 1 (right with left),
/// 2 (head with foot) and 3 (anterior with posterior) repeat the volume's mirror on every Swap.
class HistoryCommandLayerContainer : public HistoryCommand {
public:
    /// Copies parameters (a default block when null) for kind 0; kinds 1-3 need none.
    HistoryCommandLayerContainer(HistorySet* owner, int kind, Tovo::Layers::LayerContainer* volume,
                                 const Tovo::Layers::LayerContainerParameters* parameters);
    ~HistoryCommandLayerContainer() override;

    /// Raises the volume's counter.
    void BeginUpdate() override;
    /// Exchanges the block (kind 0) or mirrors the volume again (kinds 1-3).
    void Swap() override;
    /// Lowers the counter and sends the volume's three notifications.
    void EndUpdate() override;
    /// Nothing to free early.
    void Release() override;

private:
    Tovo::Layers::LayerContainer* volume;
    int kind;
    std::unique_ptr<Tovo::Layers::LayerContainerParameters> parameters;
};

/// Raises the counter of a volume (null ignored); shared by the volume commands.
void BeginVolumeUpdate(Tovo::Layers::LayerContainer* volume);
/// Lowers the counter of a volume and sends NotifyControls, NotifyVolumeImages, Notify3DView.
void EndVolumeUpdate(Tovo::Layers::LayerContainer* volume);

} // namespace Tovo::History::Layers
