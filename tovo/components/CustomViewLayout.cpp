#include "tovo/components/CustomViewLayout.h"

namespace Tovo::Components {

CustomViewLayout::CustomViewLayout()
    // Right, left, front, top, back, bottom in entry order (cells 0, 2, 1, 5, 3, 4).
    : modelSide{3, 2, 0, 5, 4, 1}
{
}

int CustomViewLayout::EntryOfCell(int cell)
{
    static constexpr std::array<int, CellCount> Entries = {0, 2, 1, 4, 5, 3};
    return cell >= 0 && cell < CellCount ? Entries[static_cast<std::size_t>(cell)] : -1;
}

std::int32_t CustomViewLayout::GetModelIndex(int cell) const
{
    const int entry = EntryOfCell(cell);
    return entry < 0 ? 0 : modelIndex[static_cast<std::size_t>(entry)];
}

std::uint8_t CustomViewLayout::GetNoteSelector(int cell) const
{
    const int entry = EntryOfCell(cell);
    return entry < 0 ? 0 : noteSelector[static_cast<std::size_t>(entry)];
}

void CustomViewLayout::SetCellModel(int cell, std::int32_t side, std::int32_t model)
{
    const int entry = EntryOfCell(cell);
    if (entry < 0)
        return;
    contentKind[entry] = ModelCell;
    modelSide[entry] = side;
    modelIndex[entry] = model;
}

void CustomViewLayout::SetCellNote(int cell, std::uint8_t selector, std::int32_t model)
{
    const int entry = EntryOfCell(cell);
    if (entry < 0)
        return;
    contentKind[entry] = NoteCell;
    noteSelector[entry] = selector;
    modelIndex[entry] = model;
}

void CustomViewLayout::SetCellPicture(int cell, std::int32_t picture)
{
    const int entry = EntryOfCell(cell);
    if (entry >= 0) {
        contentKind[entry] = PictureCell;
        pictureId[entry] = picture;
    }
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
