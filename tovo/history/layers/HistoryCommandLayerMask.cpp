/*
 * Undoes a mask edit byte by byte: the constructor flattens the map into a vector, and Swap trades
 * each record with the live mask, so a second Swap brings the edit back.
 */
#include "tovo/history/layers/HistoryCommandLayerMask.h"

#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/layers/LayerMask.h"

#include <utility>

namespace Tovo::History::Layers {

HistoryCommandLayerMask::HistoryCommandLayerMask(HistorySet* owner, int kind,
                                                 Tovo::Layers::LayerContainer* volume,
                                                 Tovo::Layers::LayerMask* mask,
                                                 const std::map<std::int32_t, std::uint8_t>& bytes)
    : HistoryCommand(owner), volume(volume), kind(kind), mask(mask)
{
    this->bytes.reserve(bytes.size());
    for (const auto& [index, value] : bytes)
        this->bytes.push_back({index, value});
}

void HistoryCommandLayerMask::BeginUpdate() { BeginVolumeUpdate(volume); }

void HistoryCommandLayerMask::Swap()
{
    if (!mask || kind != 0)
        return;
    std::uint8_t* data = mask->GetData();
    const std::size_t size = mask->GetByteCount();
    for (ByteRecord& record : bytes) {
        // An index outside the mask's bytes is skipped rather than written out of bounds.
        if (record.index < 0 || static_cast<std::size_t>(record.index) >= size)
            continue;
        // With a record {5, 0} and data[5] at 255, the first Swap leaves 0 in the mask and 255 in
        // the record. Map keys are unique, so no byte is exchanged twice in one pass.
        std::swap(data[record.index], record.value);
    }
}

void HistoryCommandLayerMask::EndUpdate() { EndVolumeUpdate(volume); }

void HistoryCommandLayerMask::Release() {}

} // namespace Tovo::History::Layers
