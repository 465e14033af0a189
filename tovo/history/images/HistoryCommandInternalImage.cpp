/*
 * Undoes and redoes changes to a scene's stored pictures: either a picture's record trades places
 * with the held copy, or the picture itself moves between the scene's list and this command. The
 * edit is expected to have been made already, so the first Swap undoes it. BeginUpdate and
 * EndUpdate go around Swap and keep the scene's counter raised meanwhile.
 */
#include "tovo/history/images/HistoryCommandInternalImage.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"

#include <algorithm>
#include <utility>

namespace Tovo::History::Images {

HistoryCommandInternalImage::HistoryCommandInternalImage(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                                         Tovo::Images::InternalImage* picture, int index)
    : HistoryCommand(owner), scene(scene), picture(picture), kind(kind), index(index)
{
    // Swap makes the scene an observer again when the picture returns.
    if (kind == Removed && picture)
        picture->RemoveAllObservers();
}

HistoryCommandInternalImage::HistoryCommandInternalImage(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                                         Tovo::Images::InternalImage* picture,
                                                         const Tovo::Images::InternalImageData& data)
    : HistoryCommand(owner), scene(scene), picture(picture), kind(kind), index(-1), data(data)
{
}

void HistoryCommandInternalImage::BeginUpdate()
{
    if (scene)
        scene->BeginHistoryUpdate();
}

void HistoryCommandInternalImage::Swap()
{
    // The record kinds need no scene, so they are handled before the scene test below.
    if (picture && (kind == DataChanged || kind == DataReplaced)) {
        std::swap(picture->GetMutableData(), data);
        if (kind == DataReplaced)
            picture->DropCaches();
        return;
    }
    if (!scene || !picture)
        return;
    std::vector<Tovo::Images::InternalImage*>& pictures = scene->GetInternalImages();
    if (kind == Removed) {
        picture->AddObserver(scene);
        // An index past the end (the list changed since) appends, as -1 does.
        if (index >= 0 && index <= static_cast<int>(pictures.size()))
            pictures.insert(pictures.begin() + index, picture);
        else
            pictures.push_back(picture);
        kind = Added;
    } else {
        // The index stays as it was given, so a picture removed at 2, restored and removed again
        // goes back to 2 on the next undo.
        pictures.erase(std::remove(pictures.begin(), pictures.end(), picture), pictures.end());
        picture->RemoveAllObservers();
        kind = Removed;
    }
}

void HistoryCommandInternalImage::EndUpdate()
{
    if (!scene) {
        if (picture && (kind == DataChanged || kind == DataReplaced)) {
            picture->NotifyStateModified();
            picture->NotifyUpdateState();
            picture->NotifyUpdatePictures();
        }
        return;
    }
    // The counter has to drop first, since UpdatePictures is not heard while it is held.
    scene->EndHistoryUpdate();
    scene->UpdateState();
    scene->UpdatePictures();
    // Unlike UpdatePictures this is heard while other commands of the step still hold the scene's
    // counter: the pictures drawn in 3D are loaded again at the next paint in any case.
    scene->NotifyImagesChanged();
    scene->UpdateGeometry();
}

void HistoryCommandInternalImage::Release()
{
    // Under the other kinds the picture is not owned here and is left alone.
    if (kind == Removed)
        delete picture;
    // With the pointer cleared, a second Release deletes nothing and a later Swap returns early.
    picture = nullptr;
}

int HistoryCommandInternalImage::GetKind() const
{
    return kind;
}

} // namespace Tovo::History::Images
