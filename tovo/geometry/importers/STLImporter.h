#pragma once
// Reader of binary STL files.

#include "tovo/geometry/importers/GeometryObjectImporter.h"

namespace Tovo::Geometry::Importers {

/// Reads a binary STL file (or a Qt resource, through a temporary copy) into one mesh object of
/// 3n vertices and n faces; vertices are not shared between facets.
class STLImporter : public GeometryObjectImporter
{
public:
    using GeometryObjectImporter::GeometryObjectImporter;

    /// One object, or an empty list when the file is no valid binary STL file.
    std::vector<GeometryObject*> Import() override;
};

} // namespace Tovo::Geometry::Importers
