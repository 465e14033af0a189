// The active scene saved as an STLX file, or handed to the uploader under a typed name.
#include "MainWindow.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/exporters/GeometryExporter.h"
#include "tovo/geometry/exporters/GeometryJobToBuffer.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QInputDialog>

namespace {

/// The file name of the path without its folder and extension (the folder goes first, so a dot
/// in a folder's name is not taken for the extension's).
std::wstring BareFileName(const std::wstring& path)
{
    return Tovo::Utils::ChangeFileExtension(Tovo::Utils::GetFileName(path), L"");
}

} // namespace

void MainWindow::ExportActionTriggered()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    Tovo::Geometry::Exporters::GeometryExporter exporter;
    exporter.ExportToFile(scene, Tovo::Geometry::GeometryJobToBuffer::SelectAllVisible, 0, nullptr, this);
}

void MainWindow::UploadTOVOActionTriggered()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    const QString proposed = QString::fromStdWString(BareFileName(currentStudy->GetStudyPath()));
    bool accepted = false;
    const QString typed =
        QInputDialog::getText(this, tr("Upload model file name"), tr("Name:"), QLineEdit::Normal, proposed, &accepted);
    if (!accepted)
        return;
    Tovo::Geometry::Exporters::GeometryExporter exporter;
    exporter.SetFileName(Tovo::Utils::ToSafeFileName(BareFileName(typed.toStdWString())));
    exporter.Upload(scene, Tovo::Geometry::GeometryJobToBuffer::SelectJawsOnly, 3, nullptr, this);
}
