// The pictures of the study: ids across all scenes.
#include "tovo/studies/Study.h"

#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"

#include <algorithm>

namespace Tovo::Studies {

// Gives -1 both for an empty study and for one whose pictures are all unnumbered, so
// NumberPictures then starts at 0.
int Study::GetHighestPictureId() const
{
    int highest = -1;
    for (const Images::InternalImage* picture : Images::PictureListCreator::GetInternalImageList(this, false, {}))
        highest = std::max(highest, picture->GetId());
    return highest;
}

// The first match in list order wins; null means that no picture has the id.
Images::InternalImage* Study::FindPicture(int id) const
{
    for (Images::InternalImage* picture : Images::PictureListCreator::GetInternalImageList(this, false, {}))
        if (picture->GetId() == id)
            return picture;
    return nullptr;
}

void Study::NumberPictures()
{
    const std::vector<Images::InternalImage*> pictures = Images::PictureListCreator::GetInternalImageList(this, false, {});
    if (pictures.empty())
        return;
    // The highest id is taken once, before any is handed out: ids 4, -1, 7, -1 become 4, 8, 7, 9.
    int next = GetHighestPictureId() + 1;
    for (Images::InternalImage* picture : pictures)
        if (picture->GetId() == -1)
            picture->SetId(next++);
}

} // namespace Tovo::Studies
