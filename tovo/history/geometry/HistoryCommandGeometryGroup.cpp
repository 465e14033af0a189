#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"

#include "tovo/geometry/Geometry.h"

#include <algorithm>
#include <utility>

namespace Tovo::History::Geometry {

HistoryCommandGeometryGroup::HistoryCommandGeometryGroup(HistorySet* owner, int kind,
                                                         Tovo::Geometry::Geometry* scene,
                                                         Tovo::Geometry::GeometryGroup* group,
                                                         const Tovo::Geometry::GeometryGroupParameters* parameters)
    : HistoryCommand(owner), scene(scene), group(group), kind(kind)
{
    if (parameters)
        this->parameters = *parameters;
    if (!group)
        return;
    // A removal takes over the scene's reference; every other command holds one of its own, so
    // the group outlives a Clear of its scene while the command can still be applied.
    if (kind == Removed)
        group->RemoveAllObservers();
    else
        group->AddRef();
}

HistoryCommandGeometryGroup::~HistoryCommandGeometryGroup()
{
    HistoryCommandGeometryGroup::Release();
}

HistoryUpdateCounter* HistoryCommandGeometryGroup::GetCounter() const
{
    if (!group)
        return nullptr;
    if (scene)
        return scene;
    return kind == State ? group : nullptr;
}

void HistoryCommandGeometryGroup::BeginUpdate()
{
    if (HistoryUpdateCounter* counter = GetCounter())
        counter->BeginHistoryUpdate();
}

void HistoryCommandGeometryGroup::Swap()
{
    if (!group)
        return;
    if (kind == State) {
        Tovo::Geometry::GeometryGroupParameters current = group->GetGroupParameters();
        group->SetGroupParameters(parameters);
        parameters = std::move(current);
        return;
    }
    if (!scene)
        return;
    std::vector<Tovo::Geometry::GeometryGroup*>& groups = scene->GetGroupList();
    // The scene's list holds a reference while the group is in it.
    if (kind == Removed) {
        group->AddRef();
        group->AddObserver(scene);
        groups.push_back(group);
        kind = Added;
    } else {
        const auto kept = std::remove(groups.begin(), groups.end(), group);
        if (kept != groups.end()) {
            groups.erase(kept, groups.end());
            group->Release();
        }
        group->RemoveAllObservers();
        kind = Removed;
    }
}

void HistoryCommandGeometryGroup::EndUpdate()
{
    HistoryUpdateCounter* counter = GetCounter();
    if (!counter)
        return;
    counter->EndHistoryUpdate();
    if (scene) {
        scene->UpdateState();
        scene->UpdateGeometry();
    } else {
        group->UpdateState();
        group->UpdateGeometry();
    }
}

void HistoryCommandGeometryGroup::Release()
{
    if (group && group->Release())
        delete group;
    group = nullptr;
}

int HistoryCommandGeometryGroup::GetKind() const
{
    return kind;
}

Tovo::Geometry::GeometryGroup* HistoryCommandGeometryGroup::GetGroup() const
{
    return group;
}

} // namespace Tovo::History::Geometry
