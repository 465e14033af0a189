#pragma once
// Undo of an edit of a picture file of the pictures folder.

#include "tovo/history/HistoryCommand.h"

#include <string>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Images {
class ExternalImageObserver;
}

namespace Tovo::History::Images {

/// Undo of a picture-file edit, in one of three modes:
/// - transform (kinds RotatedLeft, RotatedRight, FlippedVertically, MirroredHorizontally): Swap
///   applies the inverse edit to the file at the path; a rotation then becomes its opposite kind;
/// - rename (kinds Renamed, Created, Deleted): Swap renames the file at the first path to the
///   second path and exchanges the paths; Created and Deleted turn into each other, and Release of
///   a Deleted command removes the file put aside at the first path;
/// - exchange (kind Exchanged): Swap exchanges the contents of the files at the two paths.
class HistoryCommandExternalImage : public HistoryCommand {
public:
    enum TransformKind { RotatedLeft = 0, RotatedRight = 1, FlippedVertically = 2, MirroredHorizontally = 3 };
    enum FileKind { Renamed = 0, Created = 1, Deleted = 2, Exchanged = 3 };

    /// A transform-mode command on the picture file at path.
    HistoryCommandExternalImage(HistorySet* owner, TransformKind kind, Tovo::Images::ExternalImageObserver* observer,
                                const std::wstring& path);
    /// A rename- or exchange-mode command on the two paths; the scene (may be null) reloads its
    /// pictures after every undo and redo.
    HistoryCommandExternalImage(HistorySet* owner, FileKind kind, Tovo::Images::ExternalImageObserver* observer,
                                const std::wstring& firstPath, const std::wstring& secondPath,
                                Tovo::Geometry::Geometry* scene);

    /// Nothing.
    void BeginUpdate() override {}
    /// Applies the mode's exchange.
    void Swap() override;
    /// The observer's UpdateState and UpdatePictures, then the scene's NotifyImagesChanged.
    void EndUpdate() override;
    /// A rename-mode Deleted command removes the file put aside.
    void Release() override;

    /// The current kind.
    int GetKind() const { return kind; }

private:
    bool transform;
    int kind;
    Tovo::Images::ExternalImageObserver* observer;
    std::wstring firstPath;
    std::wstring secondPath;
    Tovo::Geometry::Geometry* scene = nullptr;
};

} // namespace Tovo::History::Images
