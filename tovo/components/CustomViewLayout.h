#pragma once
// The study's custom view layout: what each of its six cells shows.

#include <array>
#include <cstdint>

namespace Tovo::Components {

/// Plain value record of the six cells (a model seen from a side, a picture or a region note);
/// copying it copies every cell. Every array is kept in entry order (the order the study file
/// stores them in), not in cell order.
struct CustomViewLayout {
    /// Content kinds of a cell.
    enum ContentKind : std::int32_t { ModelCell = 0, PictureCell = 1, NoteCell = 2 };
    /// Note selectors that name no region key.
    static constexpr std::uint8_t NewestNote = 254;
    static constexpr std::uint8_t OldestNote = 255;
    static constexpr int CellCount = 6;

    /// Every cell a model view of model 0 from its default side; note selectors and picture ids
    /// zero.
    CustomViewLayout();

    /// Cell c (0-5) shows the model (its index in the study) from side; nothing for another cell number.
    void SetCellModel(int cell, std::int32_t side, std::int32_t model);
    /// Cell c shows the region note of selector (a key, NewestNote or OldestNote) of the model.
    void SetCellNote(int cell, std::uint8_t selector, std::int32_t model);
    /// Cell c shows the picture of that id; its model index and note selector stay.
    void SetCellPicture(int cell, std::int32_t picture);
    /// The array entry of cell c (0-5), -1 for another cell number.
    static int EntryOfCell(int cell);
    /// The cell's model index (the scene its model or note belongs to); 0 for another cell number.
    std::int32_t GetModelIndex(int cell) const;
    /// The cell's note selector; 0 for another cell number.
    std::uint8_t GetNoteSelector(int cell) const;

    /// Every note selector equal to key becomes OldestNote, whatever the cell's kind.
    void RemoveNoteKey(std::uint8_t key);
    /// Every picture id equal to id becomes -1, whatever the cell's kind.
    void RemovePictureId(std::int32_t id);
    /// The study's scene at index is gone: the cells that showed it show model 0 from their
    /// after-removal sides, and later model indices move down by one.
    void RemoveModelIndex(std::int32_t index);

    std::array<std::int32_t, CellCount> contentKind{};
    std::array<std::uint8_t, CellCount> noteSelector{};
    std::array<std::int32_t, CellCount> pictureId{};
    std::array<std::int32_t, CellCount> modelSide{};
    std::array<std::int32_t, CellCount> modelIndex{};
};

} // namespace Tovo::Components
