#pragma once
// Edits of a scene's meshes that the object list offers: their placements baked into their
// vertices, the drawing of a user-created nerve taken up again, and the three points picked on
// a scan for closing it.

namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Math {
struct Matrix;
}

namespace Tovo::Geometry {

class Geometry;
class GeometryObject;

class ObjectEdits
{
public:
    /// Bakes scene matrix x the mesh's matrix into its vertices (recorded into set) and leaves
    /// its object matrix at inverseScene, so its world placement is unchanged; with
    /// resetPlacement its placement matrix becomes the identity too.
    static void BakeSceneMatrix(Geometry& scene, GeometryObject& object, const Math::Matrix& inverseScene,
                                bool resetPlacement, History::HistorySet& set);
    /// Bakes the placement of the current mesh, of every mesh of the current group, or with all
    /// of every mesh, into its vertices as one undo step: the meshes stay where they are seen and
    /// their transforms read identity. False (nothing changed) without such meshes or while the
    /// movements lock is closed.
    static bool ApplyTransformations(Geometry& scene, bool all);
    /// Goes on drawing the current user-created mesh (pick mode 28) as one undo step; false
    /// (nothing changed) when the current item is no user-created mesh.
    static bool StartNerveObjectPoints(Geometry& scene);
    /// Starts picking points on the current mesh (pick mode 31), its earlier picked points
    /// emptied, as one undo step; false (nothing changed) without a current mesh.
    static bool StartPickingObjectPoints(Geometry& scene);
    /// Swaps the first two of the current mesh's three picked points as one undo step (they set
    /// the side of the base a closed copy gets); false (nothing changed) unless the current mesh
    /// holds exactly three.
    static bool SwapFirstPickedPoints(Geometry& scene);
};

} // namespace Tovo::Geometry
