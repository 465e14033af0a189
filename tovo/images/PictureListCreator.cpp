#include "tovo/images/PictureListCreator.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"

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
        if (scene == nullptr || (onlyActive && index != study->GetActiveGeometryIndex()))
            continue;
        for (InternalImage* picture : scene->GetInternalImages())
            if (picture && (nameFilter.empty() || picture->GetName().find(nameFilter) != std::wstring::npos))
                list.push_back(picture);
    }
    return list;
}

} // namespace Tovo::Images
