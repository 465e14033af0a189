#include "tovo/geometry/exporters/ImplantExporter.h"

#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/utils/Files.h"

#include <QMessageBox>

namespace Tovo::Geometry::Exporters {

bool ImplantExporter::Upload(Implants::Implant* implant, int layerIndex, QWidget* parent)
{
    m_Implant = implant;
    m_LayerIndex = layerIndex;
    parentWidget = parent;
    if (FindLayer())
        return UploadFile();
    ResetExportData();
    SetLastResult(Failed);
    return false;
}

void ImplantExporter::SetMatrix(const Math::Matrix& matrix)
{
    m_Placement = matrix;
    m_UseImplantMatrix = false;
}

bool ImplantExporter::FindLayer()
{
    if (!m_Implant)
        return false;
    Implants::ImplantSettings* definition = m_Implant->GetDefinition();
    Implants::ImplantLayer* layer = definition ? definition->GetLayer(m_LayerIndex) : nullptr;
    if (layer && layer->GetFaceCount() > 0) {
        m_Layer = layer;
        return true;
    }
    if (!IsSilent()) {
        const QString what = m_LayerIndex == 3 ? tr("sleeve")
            : m_LayerIndex == 8                ? tr("insert")
            : m_LayerIndex == 10               ? tr("guiding axis")
                                               : tr("specified layer");
        QMessageBox::critical(parentWidget, tr("Export error"), tr("There is no %1 in implant").arg(what), QMessageBox::Ok);
    }
    return false;
}

void ImplantExporter::SetDefaultFileName()
{
    defaultFileName = m_Implant ? Utils::ToSafeFileName(m_Implant->GetName()) : std::wstring();
}

bool ImplantExporter::CreateExportBuffer()
{
    if (!m_Layer)
        return false;
    m_Layer->SetExportMatrix(m_UseImplantMatrix ? m_Implant->GetMatrix() : m_Placement);
    return m_Layer->ExportToBuffer(&exportBuffer, &exportSize) && exportBuffer && exportSize;
}

void ImplantExporter::ResetExportData()
{
    m_Implant = nullptr;
    m_Layer = nullptr;
    m_LayerIndex = 0;
    defaultFileName.clear();
}

} // namespace Tovo::Geometry::Exporters
