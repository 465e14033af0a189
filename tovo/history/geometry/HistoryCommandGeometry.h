#pragma once
// Undo of a scene's parameter block and of its distance-map display.

#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::History::Geometry {

/// Captures a scene's whole parameter block (kind ParametersChanged) and exchanges it on every
/// Swap, or restarts and switches the scene's distance map (the other kinds, of which the
/// shown/hidden pairs swap into each other on every Swap).
class HistoryCommandGeometry : public HistoryCommand {
public:
    /// Any change of the parameter block.
    static constexpr int ParametersChanged = 0;
    /// An edit while the occlusion map is shown: recompute it on undo and redo.
    static constexpr int OcclusionMapUpdate = 1;
    /// An edit while the collision map is shown: recompute it on undo and redo.
    static constexpr int CollisionMapUpdate = 2;
    /// The occlusion map was switched on.
    static constexpr int OcclusionMapShown = 3;
    /// The collision map was switched on.
    static constexpr int CollisionMapShown = 4;
    /// The occlusion map was switched off.
    static constexpr int OcclusionMapHidden = 5;
    /// The collision map was switched off.
    static constexpr int CollisionMapHidden = 6;

    /// Captures parameters (the default block when null; the distance-map kinds need none).
    HistoryCommandGeometry(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                           const Tovo::Geometry::GeometryParameters* parameters);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the block or switches the distance map (see the kinds).
    void Swap() override;
    /// Lowers the scene's counter, then notifies once.
    void EndUpdate() override;
    /// Nothing to free.
    void Release() override;

    /// The current kind.
    int GetKind() const;
    /// The captured block.
    const Tovo::Geometry::GeometryParameters& GetParameters() const;

private:
    // Exchanges the scene's block with the captured one and starts what the change calls for.
    void SwapParameters();
    // Switches the distance map off: colours removed, display flags cleared.
    void HideDistanceMap(int nextKind);
    // Switches the distance map on with its calculation.
    void ShowDistanceMap(int mapKind, int nextKind);

    Tovo::Geometry::Geometry* scene;
    int kind;
    Tovo::Geometry::GeometryParameters parameters;
};

} // namespace Tovo::History::Geometry
