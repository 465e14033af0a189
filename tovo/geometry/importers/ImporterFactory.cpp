/*
 * Chooses an importer by comparing the end of the path with each known extension in turn; the
 * file's content is not looked at. The result is null when nothing matches, so callers must test
 * it before use.
 */
#include "tovo/geometry/importers/ImporterFactory.h"

#include "tovo/geometry/importers/ObjImporter.h"
#include "tovo/geometry/importers/PlyImporter.h"
#include "tovo/geometry/importers/STLImporter.h"
#include "tovo/geometry/importers/VRMLImporter.h"

namespace Tovo::Geometry::Importers {

std::unique_ptr<GeometryObjectImporter> CreateImporter(const std::wstring& path, Utils::Progress* progress,
                                                       Geometry* scene, const ImportParameters* options)
{
    if (path.size() <= 3)
        return nullptr;
    if (HasExtension(path, L".obj"))
        return std::make_unique<ObjImporter>(path, progress, scene, options);
    if (HasExtension(path, L".ply"))
        return std::make_unique<PlyImporter>(path, progress, scene, options);
    if (HasExtension(path, L".stl"))
        return std::make_unique<STLImporter>(path, progress, scene, options);
    if (HasExtension(path, L".wrl"))
        return std::make_unique<VRMLImporter>(path, progress, scene, options);
    return nullptr;
}

bool HasExtension(const std::wstring& path, const std::wstring& extension)
{
    // Without this test the unsigned subtraction below would wrap around for a path shorter than
    // the extension.
    if (extension.size() > path.size())
        return false;
    // Only A to Z change, so that the comparison does not depend on the machine's locale.
    const size_t start = path.size() - extension.size();
    // For "part.STL" and ".stl" the comparison starts at index 4 and lower-cases S, T and L. The
    // extension itself is not converted, so one given in capitals never matches.
    for (size_t i = 0; i < extension.size(); ++i) {
        wchar_t c = path[start + i];
        if (c >= L'A' && c <= L'Z')
            c = c - L'A' + L'a';
        if (c != extension[i])
            return false;
    }
    return true;
}

} // namespace Tovo::Geometry::Importers
