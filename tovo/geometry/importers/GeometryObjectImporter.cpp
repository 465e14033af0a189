/*
 * Holds what the mesh importers share: the import settings, the corner order of texture records,
 * and the creation and disposal of mesh objects.
 */
#include "tovo/geometry/importers/GeometryObjectImporter.h"

#include "tovo/geometry/GeometryObject.h"

#include <new>

namespace Tovo::Geometry::Importers {

namespace {
// Stands in for null options, so the conversion methods can read m_Options without a test. Options
// passed by the caller are not copied and must outlive the importer.
const ImportParameters kDefaultParameters;
}

GeometryObjectImporter::GeometryObjectImporter(const std::wstring& path, Utils::Progress* progress,
                                               Geometry* scene, const ImportParameters* options)
    : m_Path(path), m_Progress(progress), m_Scene(scene), m_Options(options ? options : &kDefaultParameters)
{
}

GeometryObjectImporter::~GeometryObjectImporter() = default;

FaceTextureCoordinates GeometryObjectImporter::OrientedTexture(const float corners[6]) const
{
    FaceTextureCoordinates record;
    for (int i = 0; i < 6; ++i)
        record.values[i] = corners[i];
    if (m_Options->invert) {
        // Swapping the first and third (u, v) pairs matches the face order (c, b, a); the middle
        // pair stays.
        std::swap(record.values[0], record.values[4]);
        std::swap(record.values[1], record.values[5]);
    }
    return record;
}

void GeometryObjectImporter::DeleteObjects(std::vector<GeometryObject*>& objects)
{
    for (GeometryObject* object : objects)
        if (object && object->Release())
            delete object;
    objects.clear();
}

GeometryObject* GeometryObjectImporter::NewObject() const
{
    return new (std::nothrow) GeometryObject(m_Scene, false);
}

} // namespace Tovo::Geometry::Importers
