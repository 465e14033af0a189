#pragma once
// Base of the mesh importers: one importer reads one file into new mesh objects.

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Renderable.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/math/Point.h"

#include <string>
#include <vector>

namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Geometry {
class Geometry;
class GeometryObject;
}

namespace Tovo::Geometry::Importers {

/// Reads one mesh file into new GeometryObjects of a scene. The importer only builds meshes: it
/// assigns no ids, colours or transforms and adds nothing to the scene. One importer serves one
/// Import call.
class GeometryObjectImporter
{
public:
    /// Keeps a copy of the path and the three pointers (progress may be null; options null
    /// means the defaults).
    GeometryObjectImporter(const std::wstring& path, Utils::Progress* progress, Geometry* scene,
                           const ImportParameters* options);
    GeometryObjectImporter(const GeometryObjectImporter&) = delete;
    GeometryObjectImporter& operator=(const GeometryObjectImporter&) = delete;

    /// Reads the file; the new objects in the order they were made (the caller owns them),
    /// empty on failure or when nothing was found. Never throws.
    virtual std::vector<GeometryObject*> Import() = 0;
    /// Frees nothing the caller took over.
    virtual ~GeometryObjectImporter();

    /// A file point (x, y, z) as a scene point: (-x·s, y·s, z·s) + offset.
    Math::Point ToScenePoint(float x, float y, float z) const;
    /// The face (a, b, c), or (c, b, a) when the invert option is set.
    Face OrientedFace(int32_t a, int32_t b, int32_t c) const;
    /// Corner (u, v) pairs in file corner order, reordered like OrientedFace.
    FaceTextureCoordinates OrientedTexture(const float corners[6]) const;

    /// Drops the importer's reference of every object (deleting them) and empties the list.
    static void DeleteObjects(std::vector<GeometryObject*>& objects);

protected:
    /// A new mesh object of the importer's scene; null (logged by the caller) when it cannot be
    /// allocated.
    GeometryObject* NewObject() const;
    /// The options in force (the defaults when none were given).
    const ImportParameters& Options() const { return *m_Options; }

    std::wstring m_Path;
    Utils::Progress* m_Progress;
    Geometry* m_Scene;

private:
    const ImportParameters* m_Options;
};

// Inline: the importers call these for every vertex and face of files of millions of them.
inline Math::Point GeometryObjectImporter::ToScenePoint(float x, float y, float z) const
{
    const float s = m_Options->scale;
    const Math::Vector& o = m_Options->offset;
    return Math::Point(-x * s + o.x, y * s + o.y, z * s + o.z);
}

inline Face GeometryObjectImporter::OrientedFace(int32_t a, int32_t b, int32_t c) const
{
    return m_Options->invert ? Face(c, b, a) : Face(a, b, c);
}

} // namespace Tovo::Geometry::Importers
