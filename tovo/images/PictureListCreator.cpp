/*
 * Collects pointers to the pictures of a study's scenes and, as a side effect, stamps onto each
 * listed picture its scene index and position. The pictures stay where they are: the result holds
 * plain pointers taken from the scenes' own lists. One flag decides two things, which scenes are
 * visited and whether the name filter respects case.
 */
#include "tovo/images/PictureListCreator.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"

#include <QString>

namespace Tovo::Images {

std::vector<InternalImage*> PictureListCreator::GetInternalImageList(const Studies::Study* study, bool onlyActive,
                                                                     const std::wstring& nameFilter)
{
    std::vector<InternalImage*> list;
    if (study == nullptr)
        return list;
    const std::uint32_t count = study->GetGeometryCount();
    for (std::uint32_t index = 0; index < count; ++index) {
        Geometry::Geometry* scene = study->GetGeometry(static_cast<int>(index));
        // A missing scene is skipped but still uses up its index, so later scenes keep their
        // numbers.
        if (scene == nullptr || (onlyActive && index != study->GetActiveGeometryIndex()))
            continue;
        const QString filter = QString::fromStdWString(nameFilter);
        // The active scene's list filters by exact letters, the list of every scene ignores case.
        const Qt::CaseSensitivity sensitivity = onlyActive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const std::vector<InternalImage*>& pictures = scene->GetInternalImages();
        for (std::size_t position = 0; position < pictures.size(); ++position) {
            InternalImage* picture = pictures[position];
            if (!picture ||
                (!filter.isEmpty() && !QString::fromStdWString(picture->GetName()).contains(filter, sensitivity)))
                continue;
            // The position counts in the scene's full list, not in the result: if the filter drops
            // the pictures at 0 and 1, the one at 2 is listed first but still gets position 2.
            picture->SetListPlace(static_cast<int>(index), static_cast<int>(position));
            list.push_back(picture);
        }
    }
    return list;
}

} // namespace Tovo::Images
