/*
 * Applies edits to the items of a scene that sit outside any group, which the code recognises by a
 * group id of -1. Each edit opens a history set, passes it to the scene, group or object calls so
 * that they can record into it, and ends in Finish, which pushes the set as one undo step or drops
 * it when it is empty. An edit whose set cannot be allocated returns before it changes the scene.
 */
#include "tovo/geometry/TopLevelItems.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace Tovo::Geometry {

namespace {

/// Pushes the set as one undo step and notifies, or drops it when it recorded nothing.
bool Finish(Geometry& scene, std::unique_ptr<History::HistorySet> set)
{
    if (set->GetCommandCount() == 0)
        return false;
    // The release hands the set to the history manager, so the pointer is null from here on. The
    // notifications follow the push, so whatever they trigger already finds the step in the
    // history.
    History::HistoryManager::GetInstance()->PushSet(set.release());
    scene.StateModified();
    scene.UpdateGeometry();
    scene.UpdateState();
    return true;
}

std::unique_ptr<History::HistorySet> NewSet(const char* operation)
{
    std::unique_ptr<History::HistorySet> set(new (std::nothrow) History::HistorySet());
    if (!set)
        Utils::WriteLog("TopLevelItems::%s memory error", operation);
    return set;
}

} // namespace

void TopLevelItems::SetVisible(Geometry& scene, bool visible)
{
    std::unique_ptr<History::HistorySet> set = NewSet("SetVisible");
    if (!set)
        return;
    for (GeometryGroup* group : scene.GetGroups()) {
        if (group->GetGroupId() == -1)
            group->SetVisible(visible, set.get());
    }
    for (GeometryObject* object : scene.GetObjects()) {
        if (object->GetGroupId() == -1)
            object->SetVisible(visible, set.get());
    }
    Finish(scene, std::move(set));
}

void TopLevelItems::ShowObjectsInIdRange(Geometry& scene, int first, int last)
{
    std::unique_ptr<History::HistorySet> set = NewSet("ShowObjectsInIdRange");
    if (!set)
        return;
    // The bounds and the ids are compared as unsigned numbers, so a last of -1 becomes 4294967295
    // and leaves the range open at the top. If first is greater than last, every ungrouped mesh is
    // hidden.
    const auto low = static_cast<std::uint32_t>(first);
    const auto high = static_cast<std::uint32_t>(last);
    for (GeometryObject* object : scene.GetObjects()) {
        if (object->GetGroupId() != -1)
            continue;
        const auto id = static_cast<std::uint32_t>(object->GetObjectId());
        object->SetVisible(id >= low && id <= high, set.get());
    }
    Finish(scene, std::move(set));
}

bool TopLevelItems::RemoveHidden(Geometry& scene)
{
    // Ids are gathered first so that no loop walks the object list while RemoveObjectById is
    // changing it.
    std::vector<int> hidden;
    for (GeometryObject* object : scene.GetObjects()) {
        if (object->GetGroupId() == -1 && !object->IsVisible())
            hidden.push_back(object->GetObjectId());
    }
    // A null set means either that nothing is hidden or that the allocation failed; both end as
    // false with the scene unchanged.
    std::unique_ptr<History::HistorySet> set = hidden.empty() ? nullptr : NewSet("RemoveHidden");
    if (!set)
        return false;
    for (int id : hidden)
        scene.RemoveObjectById(id, set.get());
    return Finish(scene, std::move(set));
}

bool TopLevelItems::RemoveGroup(Geometry& scene, GeometryGroup* group)
{
    std::vector<GeometryGroup*>& groups = scene.GetGroupList();
    // The group is looked up by pointer value and is not dereferenced until it is known to belong
    // to the scene.
    const auto position = std::find(groups.begin(), groups.end(), group);
    if (!group || position == groups.end())
        return false;
    std::unique_ptr<History::HistorySet> set = NewSet("RemoveGroup");
    if (!set)
        return false;
    using History::Geometry::HistoryCommandGeometryGroup;
    using History::Geometry::HistoryCommandGeometryObject;
    const int id = group->GetId();
    for (GeometryGroup* member : groups) {
        if (member == group || member->GetGroupId() != id)
            continue;
        // The state is recorded before the id is reset, because undo needs the old group id. The
        // object loop below keeps the same order.
        member->RecordHistory(set.get());
        member->ResetGroupId();
    }
    for (GeometryObject* object : scene.GetObjects()) {
        if (object->GetGroupId() != id)
            continue;
        set->AddCommand(new HistoryCommandGeometryObject(set.get(), HistoryCommandGeometryObject::Parameters, &scene,
                                                         object, object->GetParameters()));
        object->ResetGroupId();
    }
    // The command takes over the scene's reference of the group; undo puts it back.
    set->AddCommand(new HistoryCommandGeometryGroup(set.get(), HistoryCommandGeometryGroup::Removed, &scene, group,
                                                    &group->GetGroupParameters()));
    // This uses the iterator found at the top, so nothing before this line may add or remove
    // groups. The current item is checked only afterwards, when the list no longer holds the
    // group.
    groups.erase(position);
    // A removed current group hands the current item on, recorded so that undo brings it back.
    scene.CheckCurrentItem(set.get());
    return Finish(scene, std::move(set));
}

} // namespace Tovo::Geometry
