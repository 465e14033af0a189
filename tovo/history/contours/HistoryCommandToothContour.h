#pragma once
// Undo of a tooth contour entering or leaving the scene's tooth-contour map.

#include "tovo/history/HistoryCommand.h"

namespace Tovo::Contours {
class ToothContour;
}

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::History::Contours {

/// Kind Removed puts the kept contour back into the scene's tooth-contour map under its key and
/// becomes Added; kind Added takes the key out of the map and becomes Removed. While the kind is
/// Removed the command owns the contour: Release then destroys it. Begin and end go through the
/// history counter of the scene, and the end refreshes it.
class HistoryCommandToothContour : public HistoryCommand {
public:
    static constexpr int Removed = 0;
    static constexpr int Added = 1;

    /// Command of kind on the contour kept under key in the scene's map.
    HistoryCommandToothContour(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                               Tovo::Contours::ToothContour* contour, int key);

    void BeginUpdate() override;
    void Swap() override;
    void EndUpdate() override;
    void Release() override;

private:
    Tovo::Geometry::Geometry* scene;
    Tovo::Contours::ToothContour* contour;
    int kind;
    int key;
};

} // namespace Tovo::History::Contours
