#pragma once
// Gathers the pictures of a study's scenes into one list.

#include <string>
#include <vector>

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Images {

class InternalImage;

/// Builds the picture lists that the picture views and the study's numbering walk.
class PictureListCreator {
public:
    /// The pictures of the study's scenes (only the active one when onlyActive), scene by scene
    /// in list order, each scene's in its own order; with a non-empty filter only the pictures
    /// whose name contains it (exact letters for the active scene, any case for every scene).
    /// Each listed picture gets its scene's index and its list position. Empty for a null study.
    static std::vector<InternalImage*> GetInternalImageList(const Studies::Study* study, bool onlyActive,
                                                            const std::wstring& nameFilter);
};

} // namespace Tovo::Images
