#include "tovo/components/CustomViewLayout.h"

namespace Tovo::Components {

CustomViewLayout::CustomViewLayout()
    // Right, left, front, top, back, bottom in entry order (cells 0, 2, 1, 5, 3, 4).
    : modelSide{3, 2, 0, 5, 4, 1}
{
}

void CustomViewLayout::RemoveNoteKey(std::uint8_t key)
{
    for (std::uint8_t& selector : noteSelector)
        if (selector == key)
            selector = OldestNote;
}

void CustomViewLayout::RemovePictureId(std::int32_t id)
{
    for (std::int32_t& picture : pictureId)
        if (picture == id)
            picture = -1;
}

void CustomViewLayout::RemoveModelIndex(std::int32_t index)
{
    // Default sides of a cell whose model is gone, in entry order.
    static constexpr std::array<std::int32_t, CellCount> SidesAfterRemoval = {3, 0, 2, 4, 1, 5};
    for (int entry = 0; entry < CellCount; ++entry) {
        if (modelIndex[entry] == index) {
            contentKind[entry] = ModelCell;
            modelSide[entry] = SidesAfterRemoval[entry];
            modelIndex[entry] = 0;
        } else if (modelIndex[entry] > index) {
            --modelIndex[entry];
        }
    }
}

} // namespace Tovo::Components
