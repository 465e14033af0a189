#pragma once
// Undo of an edit of a region note's contents.

#include "tovo/history/HistoryCommand.h"
#include "tovo/notes/RegionNote.h"

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::History::Notes {

/// Holds a copy of a note's contents (texts, date, time, anchor, colour, flags) and exchanges it
/// with the note on every Swap, laying the note out again and marking the scene's render data.
class HistoryCommandRegionNote : public HistoryCommand {
public:
    /// The note's contents changed.
    static constexpr int Contents = 0;

    /// Command of kind Contents on note of scene (may be null), keeping a copy of contents.
    HistoryCommandRegionNote(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                             Tovo::Notes::RegionNote* note, const Tovo::Notes::RegionNote& contents);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the copy with the note's contents; the note keeps its owner and list place.
    void Swap() override;
    /// Lowers the counter, then UpdateState and UpdateGeometry.
    void EndUpdate() override;
    /// Nothing to free.
    void Release() override {}

private:
    Tovo::Geometry::Geometry* scene;
    Tovo::Notes::RegionNote* note;
    Tovo::Notes::RegionNote contents;
    int kind;
};

} // namespace Tovo::History::Notes
