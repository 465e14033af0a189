#include "tovo/geometry/exporters/GeometryExporter.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/exporters/GeometryJobToBuffer.h"
#include "tovo/utils/Files.h"

namespace Tovo::Geometry::Exporters {

void GeometryExporter::Store(Geometry* target, std::int32_t mode, std::int32_t kind, Utils::Progress* jobProgress,
                             QWidget* parent)
{
    scene = target;
    selectionMode = mode;
    partKind = kind;
    progress = jobProgress;
    parentWidget = parent;
}

bool GeometryExporter::ExportToFile(Geometry* target, std::int32_t mode, std::int32_t kind,
                                    Utils::Progress* jobProgress, QWidget* parent)
{
    Store(target, mode, kind, jobProgress, parent);
    return SaveToFile();
}

bool GeometryExporter::Upload(Geometry* target, std::int32_t mode, std::int32_t kind, Utils::Progress* jobProgress,
                              QWidget* parent)
{
    Store(target, mode, kind, jobProgress, parent);
    return UploadFile();
}

void GeometryExporter::SetDefaultFileName()
{
    const GeometryGroup* group = scene ? scene->GetCurrentGroup() : nullptr;
    defaultFileName = group ? Utils::ToSafeFileName(group->GetName()) : std::wstring();
}

bool GeometryExporter::CreateExportBuffer()
{
    if (!scene)
        return false;
    GeometryJobToBuffer job(scene);
    job.SetParameters(&exportBuffer, &exportSize, partKind, selectionMode);
    job.Run(progress ? progress : scene->GetProgress(), tr("Exporting STL file to upload...").toStdWString());
    return job.GetResult() && exportBuffer && exportSize != 0;
}

void GeometryExporter::ResetExportData()
{
    scene = nullptr;
    progress = nullptr;
    defaultFileName.clear();
}

} // namespace Tovo::Geometry::Exporters
