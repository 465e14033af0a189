#pragma once
// Undo of adding a picture to a scene or removing it.

#include "tovo/history/HistoryCommand.h"

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Images {
class InternalImage;
}

namespace Tovo::History::Images {

/// Puts a picture back into its scene's picture list at an index and takes it out again (kinds
/// Removed and Added, which swap into each other on every Swap). While a removal is in effect
/// the command alone owns the picture and Release deletes it.
class HistoryCommandInternalImage : public HistoryCommand {
public:
    /// The picture was removed from the scene.
    static constexpr int Removed = 1;
    /// The picture was added to the scene.
    static constexpr int Added = 2;

    /// Command on picture at index of scene's picture list (-1: the end); a Removed command
    /// takes every observer off the picture at once.
    HistoryCommandInternalImage(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                Tovo::Images::InternalImage* picture, int index);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Puts the picture back into the list (observed by the scene) or takes it out.
    void Swap() override;
    /// Lowers the counter, then UpdateState, the picture notification and UpdateGeometry.
    void EndUpdate() override;
    /// A Removed command deletes its picture.
    void Release() override;

    /// The current kind (Removed and Added flip on every Swap).
    int GetKind() const;

private:
    Tovo::Geometry::Geometry* scene;
    Tovo::Images::InternalImage* picture;
    int kind;
    int index;
};

} // namespace Tovo::History::Images
