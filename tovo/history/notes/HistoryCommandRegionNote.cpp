#include "tovo/history/notes/HistoryCommandRegionNote.h"

#include "tovo/geometry/Geometry.h"

#include <utility>

namespace Tovo::History::Notes {

HistoryCommandRegionNote::HistoryCommandRegionNote(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                                   Tovo::Notes::RegionNote* note,
                                                   const Tovo::Notes::RegionNote& contents)
    : HistoryCommand(owner), scene(scene), note(note), contents(contents), kind(kind)
{
}

void HistoryCommandRegionNote::BeginUpdate()
{
    if (scene)
        scene->BeginHistoryUpdate();
}

void HistoryCommandRegionNote::Swap()
{
    if (!note || kind != Contents)
        return;
    // The copy came from this same note, so owner and list place stay the same.
    std::swap(*note, contents);
    note->UpdateLayout();
    if (scene)
        scene->InvalidateObjectsRenderData(true);
}

void HistoryCommandRegionNote::EndUpdate()
{
    if (!scene)
        return;
    scene->EndHistoryUpdate();
    scene->UpdateState();
    scene->UpdateGeometry();
}

} // namespace Tovo::History::Notes
