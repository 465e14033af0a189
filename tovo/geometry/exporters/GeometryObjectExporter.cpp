#include "tovo/geometry/exporters/GeometryObjectExporter.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Files.h"

namespace Tovo::Geometry::Exporters {

bool GeometryObjectExporter::Upload(GeometryObject* object, Utils::Progress* progress, QWidget* parent)
{
    m_Object = object;
    m_Progress = progress;
    m_Parent = parent;
    return UploadFile();
}

void GeometryObjectExporter::SetDefaultFileName()
{
    m_DefaultFileName = m_Object ? Utils::ToSafeFileName(m_Object->GetName()) : std::wstring();
}

bool GeometryObjectExporter::CreateExportBuffer()
{
    if (!m_Object)
        return false;
    m_Object->SetProgress(m_Progress, tr("Exporting STL file to upload...").toStdWString());
    return m_Object->RunGetStlDataJob(&m_ExportBuffer, &m_ExportSize) && m_ExportBuffer && m_ExportSize;
}

void GeometryObjectExporter::ResetExportData()
{
    BaseGeometryExporter::ResetExportData();
    m_Object = nullptr;
    m_Progress = nullptr;
    m_DefaultFileName.clear();
}

} // namespace Tovo::Geometry::Exporters
