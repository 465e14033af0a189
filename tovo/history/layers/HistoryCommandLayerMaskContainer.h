#pragma once
// Undo of a mask set's properties, its removal and its addition.

#include "tovo/history/HistoryCommand.h"
#include "tovo/layers/LayerMaskProperties.h"

#include <cstddef>

namespace Tovo::Layers {
class LayerContainer;
class LayerMaskContainer;
}

namespace Tovo::History::Layers {

/// Kind 0 exchanges the set's properties; kind 1 (removed) puts the set back at its index and
/// becomes kind 2; kind 2 (added) takes it out of the volume and becomes kind 1. While the kind
/// is 1 the command owns the set and destroys it on Release.
class HistoryCommandLayerMaskContainer : public HistoryCommand {
public:
    /// Kinds 1 and 2: the set and its index in the volume's list.
    HistoryCommandLayerMaskContainer(HistorySet* owner, int kind, Tovo::Layers::LayerContainer* volume,
                                     Tovo::Layers::LayerMaskContainer* set, std::size_t index);
    /// Kind 0: the set and its properties as they were before the change.
    HistoryCommandLayerMaskContainer(HistorySet* owner, int kind, Tovo::Layers::LayerContainer* volume,
                                     Tovo::Layers::LayerMaskContainer* set,
                                     const Tovo::Layers::LayerMaskProperties& properties);

    /// Raises the volume's counter.
    void BeginUpdate() override;
    /// Exchanges the properties, or puts the set back / takes it out.
    void Swap() override;
    /// Lowers the counter and sends the volume's three notifications.
    void EndUpdate() override;
    /// Kind 1 destroys the removed set.
    void Release() override;
    /// The current kind.
    int GetKind() const { return kind; }

private:
    Tovo::Layers::LayerContainer* volume;
    int kind;
    Tovo::Layers::LayerMaskContainer* set;
    Tovo::Layers::LayerMaskProperties properties;
    std::size_t index;
};

} // namespace Tovo::History::Layers
