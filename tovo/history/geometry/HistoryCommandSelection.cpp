#include "tovo/history/geometry/HistoryCommandSelection.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

namespace Tovo::History::Geometry {

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;

namespace {

// Sets or clears the selected bit of the listed faces of object; indices outside the mesh are
// skipped (the mesh may have been replaced since the change was recorded).
void SetSelected(GeometryObject* object, const std::vector<int32_t>& faces, bool selected)
{
    Face* faceArray = object->GetFaces();
    for (int32_t index : faces) {
        if (index < 0 || index >= object->GetFaceCount())
            continue;
        if (selected)
            faceArray[index].flags |= Face::SelectedFlag;
        else
            faceArray[index].flags &= static_cast<uint16_t>(~Face::SelectedFlag);
    }
}

} // namespace

HistoryCommandSelection::HistoryCommandSelection(HistorySet* owner, Tovo::Geometry::Selection* selection,
                                                 const Tovo::Geometry::SelectionState& state)
    : HistoryCommand(owner)
    , selection(selection)
    , state(state)
{
}

void HistoryCommandSelection::BeginUpdate() {}

void HistoryCommandSelection::EndUpdate() {}

void HistoryCommandSelection::Release() {}

void HistoryCommandSelection::Swap()
{
    if (!selection)
        return;
    const float previousRadius = selection->GetBrushRadius();
    const bool previousEnabled = selection->IsBrushEnabled();
    selection->SetState(state);
    state.brushRadius = previousRadius;
    state.brushEnabled = previousEnabled;

    Tovo::Geometry::Geometry* scene = selection->GetOwner();
    // Only objects still in the scene are touched: a listed object may have been deleted since.
    for (GeometryObject* object : scene->GetObjects()) {
        const auto added = state.addedFaces.find(object);
        if (added != state.addedFaces.end())
            SetSelected(object, added->second, redo);
        const auto removed = state.removedFaces.find(object);
        if (removed != state.removedFaces.end())
            SetSelected(object, removed->second, !redo);
    }
    redo = !redo;
    selection->InvalidateRenderData(true);
    scene->UpdateState();
    scene->UpdateGeometry();
}

} // namespace Tovo::History::Geometry
