#pragma once
// Undo of an edit of a region note's contents, and of its removal from or addition to a scene.

#include "tovo/history/HistoryCommand.h"
#include "tovo/notes/RegionNote.h"

#include <cstdint>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::History::Notes {

/// Kind Contents holds a copy of a note's contents (texts, date, time, anchor, colour, flags) and
/// exchanges it with the note on every Swap, laying the note out again and marking the scene's
/// render data. Kinds Removed and Added put the note back into the scene's region-note map under
/// its key and take it out again, swapping into each other on every Swap; while a removal is in
/// effect the command alone owns the note and Release deletes it.
class HistoryCommandRegionNote : public HistoryCommand {
public:
    /// The note's contents changed.
    static constexpr int Contents = 0;
    /// The note was removed from the scene.
    static constexpr int Removed = 1;
    /// The note was added to the scene.
    static constexpr int Added = 2;

    /// Command of kind Contents on note of scene (may be null), keeping a copy of contents.
    HistoryCommandRegionNote(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                             Tovo::Notes::RegionNote* note, const Tovo::Notes::RegionNote& contents);
    /// Command of kind Removed or Added on note under key of scene's region-note map.
    HistoryCommandRegionNote(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                             Tovo::Notes::RegionNote* note, std::uint8_t key);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Contents: exchanges the copy with the note's contents (the note keeps its owner and list
    /// place). Removed: puts the note back under its key. Added: takes it out of the map.
    void Swap() override;
    /// Lowers the counter, then UpdateState and UpdateGeometry.
    void EndUpdate() override;
    /// Deletes the note while its removal is in effect.
    void Release() override;

private:
    Tovo::Geometry::Geometry* scene;
    Tovo::Notes::RegionNote* note;
    Tovo::Notes::RegionNote contents;
    int kind;
    std::uint8_t key = 0;
};

} // namespace Tovo::History::Notes
