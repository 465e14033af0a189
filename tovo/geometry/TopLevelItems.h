#pragma once
// Edits of a scene's outermost items that the object list offers: show or hide them all, show
// one id range only, drop the hidden meshes, dissolve one group.

namespace Tovo::Geometry {

class Geometry;
class GeometryGroup;

/// Each edit is one undo step of the scene, followed by its geometry and state notifications.
class TopLevelItems
{
public:
    /// Shows or hides every ungrouped mesh and every outermost group; nothing is recorded when
    /// every one already is so.
    static void SetVisible(Geometry& scene, bool visible);
    /// Shows every ungrouped mesh whose id (as an unsigned number) lies in first..last and hides
    /// every other ungrouped mesh; groups stay as they are. Nothing is recorded when every mesh
    /// already is so.
    static void ShowObjectsInIdRange(Geometry& scene, int first, int last);
    /// Removes every hidden ungrouped mesh; false (nothing recorded) when there is none.
    static bool RemoveHidden(Geometry& scene);
    /// Removes the group; its meshes and sub-groups become ungrouped and the current item is kept
    /// valid. False for a group that is not the scene's.
    static bool RemoveGroup(Geometry& scene, GeometryGroup* group);
};

} // namespace Tovo::Geometry
