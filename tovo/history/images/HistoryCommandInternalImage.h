#pragma once
// Undo of adding a picture to a scene, removing it, or changing its stored record.

#include "tovo/history/HistoryCommand.h"
#include "tovo/images/InternalImage.h"

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::History::Images {

/// Puts a picture back into its scene's picture list at an index and takes it out again (kinds
/// Removed and Added, which swap into each other on every Swap). While a removal is in effect
/// the command alone owns the picture and Release deletes it. Kinds DataChanged and DataReplaced
/// hold a copy of the picture's stored record and exchange it with the picture's on every Swap;
/// DataReplaced also drops the decoded picture and the thumbnail.
class HistoryCommandInternalImage : public HistoryCommand {
public:
    /// Name, description or notes changed.
    static constexpr int DataChanged = 0;
    /// The picture was removed from the scene.
    static constexpr int Removed = 1;
    /// The picture was added to the scene.
    static constexpr int Added = 2;
    /// The encoded picture was replaced.
    static constexpr int DataReplaced = 3;

    /// Command on picture at index of scene's picture list (-1: the end); a Removed command
    /// takes every observer off the picture at once.
    HistoryCommandInternalImage(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                Tovo::Images::InternalImage* picture, int index);
    /// Command of kind DataChanged or DataReplaced keeping a copy of data.
    HistoryCommandInternalImage(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                Tovo::Images::InternalImage* picture, const Tovo::Images::InternalImageData& data);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Puts the picture back into the list (observed by the scene) or takes it out.
    void Swap() override;
    /// Lowers the counter, then UpdateState, the picture notification and UpdateGeometry; without
    /// a scene, the record kinds send the picture's own StateModified, UpdateState, UpdatePictures.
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
    Tovo::Images::InternalImageData data;
};

} // namespace Tovo::History::Images
