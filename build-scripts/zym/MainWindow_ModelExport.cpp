// The active scene saved as an STLX file, or handed to the uploader under a typed name.
#include "MainWindow.h"

#include "tovo/components/TitledInputDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/exporters/GeometryExporter.h"
#include "tovo/geometry/exporters/GeometryJobToBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/PatientName.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"


namespace {

/// The file name of the path without its folder and extension (the folder goes first, so a dot
/// in a folder's name is not taken for the extension's).
std::wstring BareFileName(const std::wstring& path)
{
    return Tovo::Utils::ChangeFileExtension(Tovo::Utils::GetFileName(path), L"");
}

/// The name a model file made of the study is proposed under: the study file's bare name or, for
/// a study never saved (opened from DICOM files), the patient's name in words.
std::wstring ProposedModelName(const Tovo::Studies::Study& study)
{
    const std::wstring name = BareFileName(study.GetStudyPath());
    if (!name.empty())
        return name;
    const Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    return QString::fromStdString(
               Tovo::Layers::PatientNameInWords(volume.GetPatientLastName(), volume.GetPatientFirstName()))
        .toStdWString();
}

} // namespace

void MainWindow::ExportActionTriggered()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    Tovo::Geometry::Exporters::GeometryExporter exporter;
    // The exporter names the file after the scene's current group; without a named one the
    // study names it.
    const Tovo::Geometry::GeometryGroup* group = scene->GetCurrentGroup();
    if (!group || group->GetName().empty())
        exporter.SetFileName(Tovo::Utils::ToSafeFileName(ProposedModelName(*currentStudy)));
    exporter.ExportToFile(scene, Tovo::Geometry::GeometryJobToBuffer::SelectAllVisible, 0, nullptr, this);
}

void MainWindow::UploadTOVOActionTriggered()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    const QString proposed = QString::fromStdWString(ProposedModelName(*currentStudy));
    bool accepted = false;
    const QString typed =
        Tovo::Components::TitledInputDialog::GetText(this, tr("Upload model file name"), tr("Name:"),
                                                     QLineEdit::Normal, proposed, &accepted);
    if (!accepted)
        return;
    Tovo::Geometry::Exporters::GeometryExporter exporter;
    exporter.SetFileName(Tovo::Utils::ToSafeFileName(BareFileName(typed.toStdWString())));
    exporter.Upload(scene, Tovo::Geometry::GeometryJobToBuffer::SelectJawsOnly, 3, nullptr, this);
}
