// Splitting a mesh on the user's pick: the part connected to the picked face is taken apart from
// the rest, and the scene shows the parts alone, as one undo step.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tovo::Geometry {

// Looks up the picked mesh by id, lets it separate itself into parts and possibly new groups, and
// swaps it for them in m_Objects and m_Groups. Each change to the scene's contents or visibility
// is paired with a command in one HistorySet, which is pushed at the end so that a single undo
// covers it all. If no mesh matches or the separation yields nothing, the set is still pushed with
// the parameter command, and the pick mode is still reset.
void Geometry::SplitObject(const Math::GeometryObjectPoint& point)
{
    using History::Geometry::HistoryCommandGeometry;
    using History::Geometry::HistoryCommandGeometryGroup;
    using History::Geometry::HistoryCommandGeometryObject;

    auto* set = new History::HistorySet();
    std::vector<GeometryObject*> parts;
    std::vector<GeometryGroup*> groups;
    const auto found = std::find_if(m_Objects.begin(), m_Objects.end(),
                                    [&point](const GeometryObject* object) { return object->GetObjectId() == point.objectId; });
    if (found != m_Objects.end()) {
        GeometryObject* object = *found;
        object->SetProgress(m_Progress,
                            QCoreApplication::translate("QLabel", "Splitting object...").toStdWString());
        // The job fills both parts and groups. When it returns false the picked mesh stays in the
        // scene.
        if (object->RunSeparateJob(point.index, parts, groups)) {
            // The removal command owns the split mesh from now on.
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Removed, this, object,
                                                             object->GetParameters()));
            object->RemoveAllObservers();
            // This takes the mesh out of the list without deleting it. The iterator comes from the
            // search above, so m_Objects must not be modified between the two.
            m_Objects.erase(found);
        }
    }

    if (!parts.empty()) {
        // The parts are shown alone: everything else is hidden within the same step.
        for (GeometryObject* object : m_Objects) {
            // Grouped meshes keep their own flag, because the loop over m_Groups below hides them
            // through their group.
            if (object->GetGroupId() != -1)
                continue;
            // The command is built before the flag changes, so that it is given the visibility
            // from before the split.
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Parameters, this,
                                                             object, object->GetParameters()));
            object->GetParameters()->visible = false;
        }
        for (GeometryGroup* group : m_Groups) {
            set->AddCommand(new HistoryCommandGeometryGroup(set, HistoryCommandGeometryGroup::State, this, group,
                                                            &group->GetGroupParameters()));
            group->GetParameters()->visible = false;
        }
        for (GeometryGroup* group : groups) {
            // New groups and parts join the lists only after the hiding loops, which would
            // otherwise hide them too.
            group->AddObserver(this);
            m_Groups.push_back(group);
            set->AddCommand(new HistoryCommandGeometryGroup(set, HistoryCommandGeometryGroup::Added, this, group,
                                                            &group->GetGroupParameters()));
        }
        for (GeometryObject* part : parts) {
            part->AddObserver(this);
            m_Objects.push_back(part);
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Added, this, part,
                                                             part->GetParameters()));
        }
        // Only the outermost item of the first part is switched on here, and the change goes into
        // the same set.
        if (Moveable* shown = GetOutermostItem(parts.front()))
            shown->SetVisible(true, set);
        AssignPendingObjectIds();
    }

    // Built while pickMode still has its old value; the reset to 0 follows once the set is pushed.
    set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    History::HistoryManager::GetInstance()->PushSet(set);
    m_Parameters.pickMode = 0;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

} // namespace Tovo::Geometry
