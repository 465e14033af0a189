/*
 * Undoes edits, removals and additions of region notes. An edit trades the kept contents with the
 * note; a removal or addition puts the note's pointer into the scene's map or takes it out and
 * flips the kind, which also tells Release whether the note is the command's to delete.
 * BeginUpdate and EndUpdate bracket this with the scene's counter.
 */
#include "tovo/history/notes/HistoryCommandRegionNote.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"

#include <utility>

namespace Tovo::History::Notes {

HistoryCommandRegionNote::HistoryCommandRegionNote(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                                   Tovo::Notes::RegionNote* note,
                                                   const Tovo::Notes::RegionNote& contents)
    : HistoryCommand(owner), scene(scene), note(note), contents(contents), kind(kind)
{
}

// The contents member is only a placeholder here, as Swap reads it for kind Contents alone.
HistoryCommandRegionNote::HistoryCommandRegionNote(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                                   Tovo::Notes::RegionNote* note, std::uint8_t key)
    : HistoryCommand(owner), scene(scene), note(note), contents(scene), kind(kind), key(key)
{
}

void HistoryCommandRegionNote::BeginUpdate()
{
    if (scene)
        scene->BeginHistoryUpdate();
}

void HistoryCommandRegionNote::Swap()
{
    if (!note)
        return;
    if (kind == Removed || kind == Added) {
        if (!scene)
            return;
        auto& notes = scene->GetRegionNotes();
        if (kind == Removed) {
            notes[key] = note;
            kind = Added;
        } else {
            // Erased only while the key still leads to this note, so another note stored under the
            // same key stays.
            const auto found = notes.find(key);
            if (found != notes.end() && found->second == note)
                notes.erase(found);
            kind = Removed;
        }
        return;
    }
    if (kind != Contents)
        return;
    // The copy came from this same note, so owner and list place stay the same.
    std::swap(*note, contents);
    note->UpdateLayout();
    if (scene)
        scene->InvalidateObjectsRenderData(true);
}

void HistoryCommandRegionNote::EndUpdate()
{
    EndHistoryUpdateAndRefresh(scene);
}

void HistoryCommandRegionNote::Release()
{
    if (kind == Removed)
        delete note;
    // With the pointer cleared, a later Swap does nothing and a second Release deletes nothing.
    note = nullptr;
}

} // namespace Tovo::History::Notes
