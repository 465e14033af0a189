#pragma once
// Reader of binary STL files.

#include "tovo/geometry/importers/GeometryObjectImporter.h"

#include <cstdint>
#include <string>

namespace Tovo::Geometry::Importers {

/// Reads a binary STL file (or a Qt resource, through a temporary copy) into one mesh object of
/// 3n vertices and n faces; vertices are not shared between facets.
class STLImporter : public GeometryObjectImporter
{
public:
    using GeometryObjectImporter::GeometryObjectImporter;

    /// What the size rule of a binary STL file (an 84-byte header that ends with the triangle
    /// count n, then 50 bytes per triangle) finds wrong with a file before it is read.
    struct FileCheck
    {
        enum Fault { None, Unreadable, Empty, NoHeader, TextFile, NoTriangles, WrongSize };
        Fault fault = None;
        /// The file's size in bytes.
        std::int64_t size = 0;
        /// The triangle count of the header (with a header).
        std::uint32_t triangles = 0;
        /// The bytes the triangles need beyond the end of the file; negative when the file goes on
        /// after them (WrongSize).
        std::int64_t missingBytes = 0;
    };

    /// Checks the file (a path or a Qt resource) by its size and header alone.
    static FileCheck CheckFile(const std::wstring& path);

    /// One object, or an empty list when the file is no valid binary STL file.
    std::vector<GeometryObject*> Import() override;
};

} // namespace Tovo::Geometry::Importers
