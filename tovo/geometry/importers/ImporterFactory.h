#pragma once
// Picks the mesh importer for a file by the file name's extension.

#include "tovo/geometry/importers/GeometryObjectImporter.h"

#include <memory>
#include <string>

namespace Tovo::Geometry::Importers {

/// The importer for the path's extension (".obj", ".ply", ".stl", ".wrl", any case); none for a
/// path of three characters or fewer or another extension.
std::unique_ptr<GeometryObjectImporter> CreateImporter(const std::wstring& path, Utils::Progress* progress,
                                                       Geometry* scene, const ImportParameters* options);

/// True when the path, with A to Z lower-cased, ends with the lower-case extension.
bool HasExtension(const std::wstring& path, const std::wstring& extension);

} // namespace Tovo::Geometry::Importers
