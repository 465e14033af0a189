#include "tovo/geometry/exporters/GeometryObjectExporter.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Files.h"

namespace Tovo::Geometry::Exporters {

bool GeometryObjectExporter::ExportToFile(GeometryObject* target, Utils::Progress* jobProgress, QWidget* parent)
{
    object = target;
    progress = jobProgress;
    parentWidget = parent;
    return SaveToFile();
}

bool GeometryObjectExporter::Upload(GeometryObject* target, Utils::Progress* jobProgress, QWidget* parent)
{
    object = target;
    progress = jobProgress;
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
    object->SetProgress(progress, tr("Exporting STL file to upload...").toStdWString());
    std::uint32_t size = exportSize;
    const bool written = object->RunGetStlDataJob(&exportBuffer, &size);
    exportSize = size;
    return written && exportBuffer && exportSize != 0;
}

void GeometryObjectExporter::ResetExportData()
{
    object = nullptr;
    progress = nullptr;
    defaultFileName.clear();
}

} // namespace Tovo::Geometry::Exporters
