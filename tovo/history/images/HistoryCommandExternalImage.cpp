/*
 * Undoes and redoes edits of picture files directly on disk, keeping paths rather than copies of
 * the pixels. Each Swap performs the edit that reverses the last one, then updates its own kind or
 * paths where the next call must go the other way. EndUpdate passes the news to the observer and
 * the scene, and Release discards a file that a deletion still holds aside.
 */
#include "tovo/history/images/HistoryCommandExternalImage.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/images/ExternalImage.h"
#include "tovo/images/ExternalImageObserver.h"

#include <QFile>
#include <QString>

#include <utility>

namespace Tovo::History::Images {

HistoryCommandExternalImage::HistoryCommandExternalImage(HistorySet* owner, TransformKind kind,
                                                         Tovo::Images::ExternalImageObserver* observer,
                                                         const std::wstring& path)
    : HistoryCommand(owner), transform(true), kind(kind), observer(observer), firstPath(path)
{
}

HistoryCommandExternalImage::HistoryCommandExternalImage(HistorySet* owner, FileKind kind,
                                                         Tovo::Images::ExternalImageObserver* observer,
                                                         const std::wstring& firstPath,
                                                         const std::wstring& secondPath,
                                                         Tovo::Geometry::Geometry* scene)
    : HistoryCommand(owner), transform(false), kind(kind), observer(observer), firstPath(firstPath),
      secondPath(secondPath), scene(scene)
{
}

void HistoryCommandExternalImage::Swap()
{
    const QString first = QString::fromStdWString(firstPath);
    const QString second = QString::fromStdWString(secondPath);
    if (transform) {
        Tovo::Images::ExternalImage picture(firstPath, {}, {}, {});
        // The kind names the edit now in effect: RotatedLeft is undone by a right turn, which
        // leaves RotatedRight for the redo. The two mirrors are their own inverse and keep their
        // kind.
        switch (kind) {
        case RotatedLeft:
            picture.RotateRight(false);
            kind = RotatedRight;
            break;
        case RotatedRight:
            picture.RotateLeft(false);
            kind = RotatedLeft;
            break;
        case FlippedVertically:
            picture.MirrorVertically(false);
            break;
        default:
            picture.MirrorHorizontally(false);
            break;
        }
        return;
    }
    if (kind == Exchanged) {
        const QString parked = second + QStringLiteral(".tmp");
        const bool secondExists = QFile::exists(second);
        if (secondExists) {
            // QFile::copy and QFile::rename refuse an existing target, so a leftover parked file
            // goes first, and second must be gone before first can take its name.
            QFile::remove(parked);
            QFile::copy(second, parked);
            QFile::remove(second);
        }
        QFile::rename(first, second);
        if (secondExists) {
            QFile::rename(parked, first);
            QFile::remove(parked);
        }
    } else {
        QFile::rename(first, second);
        if (kind == Created)
            kind = Deleted;
        else if (kind == Deleted)
            kind = Created;
    }
    // An exchange needs this too when second did not exist: the lone file now sits at the old
    // second path, and the next Swap must move it back from there.
    std::swap(firstPath, secondPath);
}

void HistoryCommandExternalImage::EndUpdate()
{
    if (observer) {
        observer->UpdateState();
        observer->UpdatePictures();
    }
    if (scene)
        scene->NotifyImagesChanged();
}

void HistoryCommandExternalImage::Release()
{
    // Deleted and FlippedVertically are both 2, so without the transform test releasing a flip
    // would remove the picture itself.
    if (!transform && kind == Deleted)
        QFile::remove(QString::fromStdWString(firstPath));
}

} // namespace Tovo::History::Images
