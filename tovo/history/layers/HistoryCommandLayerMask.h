#pragma once
// Undo of the bytes a mask brush stroke changed in one layer mask.

#include "tovo/history/HistoryCommand.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Tovo::Layers {
class LayerContainer;
class LayerMask;
}

namespace Tovo::History::Layers {

/// Exchanges the remembered bytes of one mask with the mask's current bytes (kind 0 only).
class HistoryCommandLayerMask : public HistoryCommand {
public:
    /// One remembered byte of the mask.
    struct ByteRecord {
        std::int32_t index;
        std::uint8_t value;
    };

    /// Copies the map of byte index to old byte value (ascending by index).
    HistoryCommandLayerMask(HistorySet* owner, int kind, Tovo::Layers::LayerContainer* volume,
                            Tovo::Layers::LayerMask* mask,
                            const std::map<std::int32_t, std::uint8_t>& bytes);

    /// Raises the volume's counter.
    void BeginUpdate() override;
    /// Exchanges every remembered byte with the mask's byte (nothing without a mask).
    void Swap() override;
    /// Lowers the counter and sends the volume's three notifications.
    void EndUpdate() override;
    /// Nothing to free early.
    void Release() override;

private:
    Tovo::Layers::LayerContainer* volume;
    int kind;
    Tovo::Layers::LayerMask* mask;
    std::vector<ByteRecord> bytes;
};

} // namespace Tovo::History::Layers
