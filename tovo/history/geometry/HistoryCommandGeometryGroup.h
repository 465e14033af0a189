#pragma once
// Undo of a group's state, and of adding or removing a group.

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::History::Geometry {

/// Captures a group's parameter block (kind State), or puts a group back into its scene and
/// takes it out again (kinds Removed and Added, which swap into each other on every Swap). The
/// command holds a reference of its group (a Removed command takes over the scene's); Release
/// drops it and deletes the group when it was the last.
class HistoryCommandGeometryGroup : public HistoryCommand {
public:
    /// The group's parameter block changed.
    static constexpr int State = 0;
    /// The group was removed from the scene.
    static constexpr int Removed = 1;
    /// The group was added to the scene.
    static constexpr int Added = 2;

    /// Captures parameters (the default block when null); a Removed command takes every
    /// observer off the group at once.
    HistoryCommandGeometryGroup(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                Tovo::Geometry::GeometryGroup* group,
                                const Tovo::Geometry::GeometryGroupParameters* parameters);
    /// Drops the reference when Release has not run (a command that never went through Destroy).
    ~HistoryCommandGeometryGroup() override;

    /// Raises the scene's counter (the group's for a State command without scene).
    void BeginUpdate() override;
    /// Exchanges the block, or puts the group back into / takes it out of the scene.
    void Swap() override;
    /// Lowers the counter raised by BeginUpdate, then UpdateState and UpdateGeometry.
    void EndUpdate() override;
    /// Drops the command's reference, deleting the group when it was the last.
    void Release() override;

    /// The current kind (Removed and Added flip on every Swap).
    int GetKind() const;
    /// The group the command edits (null after Release).
    Tovo::Geometry::GeometryGroup* GetGroup() const;

private:
    // The counter BeginUpdate raises: the scene's when there is one, else for a State command
    // the group's; null when the command has nothing to raise.
    HistoryUpdateCounter* GetCounter() const;

    Tovo::Geometry::Geometry* scene;
    Tovo::Geometry::GeometryGroup* group;
    int kind;
    Tovo::Geometry::GeometryGroupParameters parameters;
};

} // namespace Tovo::History::Geometry
