// The scene's groups: building a group from the visible items, looking groups up and following
// an item to its outermost group.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/ObjectEdits.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/NamedColors.h"

#include <cmath>
#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometryGroup;

namespace {

// Builds a command with the set as its first constructor argument and hands it to that set. If the
// allocation fails nothing is added, and the edit itself still goes ahead without that command.
template <typename Command, typename... Arguments>
void Record(History::HistorySet& set, Arguments&&... arguments)
{
    if (auto* command = new (std::nothrow) Command(&set, std::forward<Arguments>(arguments)...))
        set.AddCommand(command);
}

} // namespace

// ----------------------------------------------------------------------------------------------
int Geometry::GetNextFreeGroupId() const
{
    // The result is one above the highest id in use, so gaps are not refilled: ids 0, 1 and 4 give
    // 5, and a scene without groups gives 0. It never returns -1, which marks an item with no
    // parent group.
    int next = 0;
    for (const GeometryGroup* group : m_Groups)
        if (group->GetId() >= next)
            next = group->GetId() + 1;
    return next;
}

// ----------------------------------------------------------------------------------------------
void Geometry::BakeSceneMatrix(GeometryObject* object, const Math::Matrix& inverseScene, bool resetPlacement,
                               History::HistorySet& set)
{
    ObjectEdits::BakeSceneMatrix(*this, *object, inverseScene, resetPlacement, set);
}

// ----------------------------------------------------------------------------------------------
GeometryGroup* Geometry::AddGroup(const QString& /*label*/, bool bake, bool upperJaw, bool lowerJaw)
{
    History::CommandsSet scope(true);
    // Invert changes the matrix it is called on, so the inverse is built in a copy and the scene's
    // own matrix stays as it is.
    const Math::Matrix& scene = m_Parameters.sceneMatrix;
    Math::Matrix inverseScene = scene;
    inverseScene.Invert();

    // Count what will really join before anything is created: a group with no member would
    // divide its manipulator points by zero and leave an empty group in the history.
    std::vector<GeometryObject*> objects;
    for (GeometryObject* object : m_Objects)
        if (UsableForNewGroup(object, upperJaw, lowerJaw))
            objects.push_back(object);
    // Only top-level groups join. A nested group comes along through its parent; giving it the new
    // id directly would pull it out of that parent.
    std::vector<GeometryGroup*> groups;
    for (GeometryGroup* group : m_Groups)
        if (group->IsVisible() && group->GetGroupId() == -1)
            groups.push_back(group);
    if (objects.empty() && groups.empty()) {
        Utils::WriteLog("Geometry::AddGroup no item accepted (%d)", GetVisibleTopLevelItemCount());
        return nullptr;
    }

    auto* group = new (std::nothrow) GeometryGroup(this);
    if (!group) {
        Utils::WriteLog("Geometry::AddGroup memory error (%d)", 1);
        return nullptr;
    }
    // Taken before the new group enters m_Groups, so the group cannot affect its own id. The
    // members are given this id first, and the group itself receives it through SetId further
    // down.
    const int newId = GetNextFreeGroupId();
    MoveableParameters& groupItem = *group->GetParameters();
    int memberCount = 0;
    bool anyLocked = false;
    bool allWaxUp = true;

    for (GeometryObject* object : objects) {
        if (bake)
            BakeSceneMatrix(object, inverseScene, true, scope);
        // Recorded before groupId changes, so the command can hold the former parent. The
        // manipulator points are read after any bake, so the sums use the values the bake leaves.
        object->RecordHistory(&scope);
        MoveableParameters& item = *object->GetParameters();
        item.groupId = newId;
        groupItem.manipulatorPoints[0] += Math::Vector(item.manipulatorPoints[0]);
        groupItem.manipulatorPoints[1] += Math::Vector(item.manipulatorPoints[1]);
        ++memberCount;
        // One locked object is enough to lock the new group, while a single object that is not
        // wax-up clears the wax-up flag.
        anyLocked = anyLocked || object->IsLocked();
        allWaxUp = allWaxUp && object->IsWaxUp();
    }
    for (GeometryGroup* member : groups) {
        if (bake) {
            member->RecordHistory(&scope);
            for (GeometryObject* object : GetGroupObjects(member->GetId()))
                BakeSceneMatrix(object, inverseScene, false, scope);
        }
        member->RecordHistory(&scope);
        MoveableParameters& item = *member->GetParameters();
        item.groupId = newId;
        groupItem.manipulatorPoints[0] += Math::Vector(item.manipulatorPoints[0]);
        groupItem.manipulatorPoints[1] += Math::Vector(item.manipulatorPoints[1]);
        ++memberCount;
    }
    // Turns the sums into averages: an x sum of 40 over two members becomes 20. A member group
    // counts once, however many objects it holds.
    for (Math::Point& point : groupItem.manipulatorPoints) {
        point.x /= static_cast<float>(memberCount);
        point.y /= static_cast<float>(memberCount);
        point.z /= static_cast<float>(memberCount);
    }

    std::wstring colorName;
    groupItem.color.SetRGB(static_cast<std::uint32_t>(Utils::NextNamedColor(colorName)));
    group->SetWaxUp(allWaxUp);
    group->SetId(newId);
    // Clearing first leaves the scene as the only observer, registered once, whatever the
    // constructor set up.
    group->RemoveAllObservers();
    group->AddObserver(this);
    m_Groups.push_back(group);
    group->SetLocked(anyLocked);

    // The new group becomes the current item before the Added command is recorded and before
    // CheckCurrentItem runs, so both already meet the new selection.
    m_Parameters.currentGroupId = newId;
    m_Parameters.currentItemIsObject = false;
    Record<HistoryCommandGeometryGroup>(scope, HistoryCommandGeometryGroup::Added, this, group, nullptr);

    CheckCurrentItem(&scope);
    StateModified();
    scope.NotifyStudyChanged();
    scope.NotifyVolumeAndSceneChanged();
    return group;
}

// ----------------------------------------------------------------------------------------------
GeometryGroup* Geometry::GetGroup(int groupId) const
{
    for (GeometryGroup* group : m_Groups)
        if (group->GetId() == groupId)
            return group;
    return nullptr;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::GetGroupTransform(const GeometryGroup* group, Math::Point& rotation, Math::Point& position) const
{
    // Succeeds only if the group has at least one matching object and all matching objects share
    // one rotation and position.
    if (!group || m_Objects.empty())
        return false;
    bool found = false;
    for (GeometryObject* object : m_Objects) {
        // Objects are matched by their outermost group: with group 2 inside group 5, an object of
        // group 2 counts for 5 and not for 2. If the parent chain is broken, the object's direct
        // group id is used instead.
        const Moveable* outermost = GetOutermostGroup(object);
        const int referenceId = outermost && outermost != object ? static_cast<const GeometryGroup*>(outermost)->GetId()
                                                                 : object->GetGroupId();
        if (referenceId != group->GetId())
            continue;
        Math::Point r;
        Math::Point p;
        if (!GetObjectTransform(object, r, p))
            return false;
        // The first match fills the outputs and is the reference for all later ones. A later
        // mismatch returns false with the outputs already written, so use them only when the
        // result is true.
        if (!found) {
            rotation = r;
            position = p;
            found = true;
            continue;
        }
        const float differences[6] = {r.x - rotation.x, r.y - rotation.y, r.z - rotation.z,
                                      p.x - position.x, p.y - position.y, p.z - position.z};
        // The tolerance applies to each component separately: a difference of 0.0005 passes, 0.002
        // fails.
        for (float difference : differences)
            if (std::fabs(difference) > 0.001f)
                return false;
    }
    return found;
}

// ----------------------------------------------------------------------------------------------
Moveable* Geometry::FollowParentGroups(Moveable* item, bool repair) const
{
    // A damaged study may hold a cycle of parent ids; no walk through valid groups can be longer
    // than the number of groups, so a longer one has met a cycle.
    std::size_t steps = 0;
    while (item->GetGroupId() != -1) {
        GeometryGroup* parent = GetGroup(item->GetGroupId());
        // The step is counted only when the parent exists. With three groups, three steps are
        // allowed and a fourth is treated as a cycle.
        if (!parent || ++steps > m_Groups.size()) {
            if (!repair)
                return nullptr;
            Utils::WriteLog("Geometry::GetOutermostItem parent group repaired (%d)", item->GetGroupId());
            // GetGroupId gives a reference here, so this cuts the link in the item the walk has
            // reached. That item becomes the top level, and the links below it are kept.
            item->GetGroupId() = -1;
            break;
        }
        item = parent;
    }
    return item;
}

// May change parent ids on the way, so a non-null item always yields a non-null result.
Moveable* Geometry::GetOutermostItem(Moveable* item)
{
    return item ? FollowParentGroups(item, true) : nullptr;
}

// Leaves the scene untouched and returns null for a broken or cyclic chain, which callers must
// handle.
Moveable* Geometry::GetOutermostGroup(Moveable* item) const
{
    return item ? FollowParentGroups(item, false) : nullptr;
}

// ----------------------------------------------------------------------------------------------
namespace {

// For a top-level item, outermost is the item itself and the result is its parent id, -1, even
// when the item is a group. A null outermost gives the direct parent id.
int GroupIdOf(const Moveable* item, const Moveable* outermost)
{
    if (outermost && outermost != item)
        return static_cast<const GeometryGroup*>(outermost)->GetId();
    return item->GetGroupId();
}

} // namespace

// The repairing walk runs before the id is read: an object whose parent id 7 names no group is
// reset and yields -1.
int Geometry::GetItemGroupId(Moveable* item)
{
    return item ? GroupIdOf(item, GetOutermostItem(item)) : -1;
}

// Without repair, that same object still yields 7.
int Geometry::GetOutermostGroupId(Moveable* item) const
{
    return item ? GroupIdOf(item, GetOutermostGroup(item)) : -1;
}

} // namespace Tovo::Geometry
