// The flags of the tool tabs the study broadcasts to its scenes, and the drill-guide pages'
// choice of the meshes shown.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometryObject;

// ----------------------------------------------------------------------------------------------
void Geometry::SetAirwaysTabActive(bool active)
{
    // The flag is stored before the updates, so whatever they read already sees the new state.
    m_AirwaysTabActive = active;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseBracketsTab(bool shown)
{
    m_BracketsTabShown = shown;
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseSegmentationTab(bool shown)
{
    m_SegmentationTabShown = shown;
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UseDrillGuideTabObjects(std::uint32_t first, std::uint32_t last)
{
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::UseDrillGuideTabObjects memory error");
        return;
    }
    // Grouped meshes follow their group's visibility and are left alone.
    for (GeometryObject* object : m_Objects) {
        if (object->GetGroupId() != -1)
            continue;
        // The parameters are recorded before visible is overwritten below; the other way round,
        // undo would bring back the new visibility.
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Parameters, this, object,
                                                         object->GetParameters()));
        const auto id = static_cast<std::uint32_t>(object->GetObjectId());
        // Both ends count: with first 10 and last 12, ids 10 to 12 are shown and 13 is hidden. A
        // first above last hides every ungrouped mesh. The comparison is unsigned, so an id of -1
        // becomes 4294967295 and falls outside ordinary ranges.
        object->GetParameters()->visible = first <= id && id <= last;
    }
    // With no ungrouped mesh nothing was recorded or changed, so the set, still owned here, is
    // deleted and no empty undo step appears.
    if (set->GetCommandCount() == 0) {
        delete set;
        return;
    }
    // One set holds the commands of all the meshes, so a single undo restores the whole previous
    // choice.
    History::HistoryManager::GetInstance()->PushSet(set);
    StateModified();
    UpdateDrawing();
    UpdateState();
}

} // namespace Tovo::Geometry
