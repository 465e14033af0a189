#include "tovo/geometry/exporters/GeometryObjectExporter.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/utils/Files.h"

namespace Tovo::Geometry::Exporters {

bool GeometryObjectExporter::ExportToFile(GeometryObject* target, QWidget* parent)
{
    object = target;
    parentWidget = parent;
    return SaveToFile();
}

bool GeometryObjectExporter::Upload(GeometryObject* target, QWidget* parent)
{
    object = target;
    parentWidget = parent;
    return UploadFile();
}

void GeometryObjectExporter::SetDefaultFileName()
{
    defaultFileName = object ? Utils::ToSafeFileName(object->GetName()) : std::wstring();
}

bool GeometryObjectExporter::CreateExportBuffer()
{
    if (!object)
        return false;
    static const StlxMessages messages = {"GeometryObject::ExportToStlBuffer error (1)",
                                          "GeometryObject::ExportToStlBuffer error (2)",
                                          "GeometryObject::ExportToStlBuffer compression error"};
    const std::vector<StlxMesh> meshes{
        {object, object->GetWorldMatrix(), static_cast<std::uint32_t>(object->GetObjectId())}};
    std::uint32_t size = exportSize;
    const bool written =
        StlxFormat::Write(meshes, 0, "Tovo::Geometry::GeometryObject", messages, &exportBuffer, &size);
    exportSize = size;
    return written && exportBuffer && exportSize != 0;
}

void GeometryObjectExporter::ResetExportData()
{
    BaseGeometryExporter::ResetExportData();
    object = nullptr;
    defaultFileName.clear();
}

} // namespace Tovo::Geometry::Exporters
