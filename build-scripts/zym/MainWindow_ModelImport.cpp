// Importing mesh files into the current study's active scene: a file dialog, an options
// dialog, then the load on the worker behind the progress dialog.
#include "MainWindow.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/MissingTexture.h"
#include "tovo/geometry/importers/ImporterFactory.h"
#include "tovo/geometry/importers/STLImporter.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QFileDialog>
#include <QMessageBox>

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::STLImportDialog;

namespace {

/// The first chosen file of the dialog; empty when none.
QString FirstChosenFile(const QFileDialog* dialog)
{
    const QStringList files = dialog ? dialog->selectedFiles() : QStringList();
    return files.isEmpty() ? QString() : files.first();
}

/// What keeps the reader from taking the STL file, in the user's words; empty when nothing does
/// (and for the other formats, whose readers tell it themselves).
QString StlFileFault(const QString& path)
{
    using Tovo::Geometry::Importers::STLImporter;
    if (!Tovo::Geometry::Importers::HasExtension(path.toStdWString(), L".stl"))
        return QString();
    const STLImporter::FileCheck check = STLImporter::CheckFile(path.toStdWString());
    switch (check.fault) {
    case STLImporter::FileCheck::None:
        return QString();
    case STLImporter::FileCheck::Unreadable:
        return MainWindow::tr("The file cannot be read.");
    case STLImporter::FileCheck::Empty:
        return MainWindow::tr("The file is empty.");
    case STLImporter::FileCheck::NoHeader:
        return MainWindow::tr("The file is %1 bytes long, shorter than the 84-byte header of an STL file.")
            .arg(check.size);
    case STLImporter::FileCheck::TextFile:
        return MainWindow::tr("The file is a text STL file; only binary STL files can be imported.");
    case STLImporter::FileCheck::NoTriangles:
        return MainWindow::tr("The file holds no triangles.");
    case STLImporter::FileCheck::WrongSize:
        break;
    }
    return check.missingBytes > 0
               ? MainWindow::tr("The file is %1 bytes short of its %2 triangles.").arg(check.missingBytes).arg(check.triangles)
               : MainWindow::tr("The file has %1 bytes more than its %2 triangles.")
                     .arg(-check.missingBytes)
                     .arg(check.triangles);
}

} // namespace

void MainWindow::OpenMeshFileDialog(QFileDialog*& field, const QString& title, const char* acceptedSlot)
{
    if (!currentStudy)
        return;
    QFileDialog* dialog = FileDialog(field, acceptedSlot);
    dialog->setWindowTitle(title);
    dialog->setNameFilter(tr("3D model files (%1)").arg(QStringLiteral("*.obj *.ply *.stl *.wrl")));
    dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDirectory(QString::fromStdWString(Settings::Instance().GetOpenPath()));
    dialog->setDefaultSuffix(QStringLiteral("stl"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->open();
}

void MainWindow::OpenMeshOptionsDialog(QFileDialog* files, STLImportDialog*& field, const char* acceptedSlot)
{
    const QString path = FirstChosenFile(files);
    if (path.isEmpty())
        return;
    // A file the reader would refuse is named before the options are asked for.
    const QString fault = StlFileFault(path);
    if (!fault.isEmpty()) {
        Tovo::Utils::WriteLog("MainWindow::OpenMeshOptionsDialog %s: %s", path.toUtf8().constData(),
                              fault.toUtf8().constData());
        QMessageBox::critical(this, tr("Loading error"), fault + "\n" + path);
        return;
    }
    if (!field) {
        field = new STLImportDialog(this);
        connect(field, SIGNAL(accepted()), this, acceptedSlot);
    }
    field->open();
}

bool MainWindow::RunMeshImport(const QString& path, Tovo::History::HistorySet* set)
{
    if (!RunLoadWorker(currentStudy.get(), tr("Importing 3D model file"), set))
        return false;
    if (currentStudy->IsImportDone()) {
        CheckMissingTextures();
        return true;
    }
    QMessageBox::critical(this, tr("Loading error"), tr("Error during importing 3D model file") + "\n" + path);
    return false;
}

void MainWindow::CheckMissingTextures()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    for (const Tovo::Geometry::MissingTexture& missing : scene->CheckTextureFiles()) {
        QString image;
        if (QMessageBox::warning(this, missing.title, missing.question, QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
            image = QFileDialog::getOpenFileName(this, missing.dialogTitle,
                                                 QString::fromStdWString(missing.startFolder), missing.filter);
        if (!scene->ResolveMissingTexture(missing.object, image.toStdWString()) && !image.isEmpty())
            Tovo::Utils::WriteLog("MainWindow::CheckMissingTextures: %s cannot be read as a texture",
                                  image.toUtf8().constData());
    }
}

// ---- Into the scene, as one undo step ----

void MainWindow::Import3DModelFileActionTriggered()
{
    OpenMeshFileDialog(import3DModelDialog, tr("Import 3D model file"), SLOT(Import3DModelFileActionTriggeredStep2()));
}

void MainWindow::Import3DModelFileActionTriggeredStep2()
{
    OpenMeshOptionsDialog(import3DModelDialog, import3DModelOptionsDialog, SLOT(Import3DModelFileActionTriggeredStep3()));
}

void MainWindow::Import3DModelFileActionTriggeredStep3()
{
    const QString path = FirstChosenFile(import3DModelDialog);
    if (!currentStudy || path.isEmpty())
        return;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    Tovo::History::CommandsSet set(true);
    currentStudy->SetModelToImport(path.toStdWString(), import3DModelOptionsDialog->GetImportSettings(), std::wstring(),
                                   this);
    if (RunMeshImport(path, &set)) {
        set.NotifyStudyChanged();
        set.NotifyVolumeAndSceneChanged();
    } else {
        // Whatever the failed import had put into the scene goes again: nothing is left to undo.
        set.Rollback();
    }
}

// ---- As the mandible or the maxilla; the scene records the import itself ----

void MainWindow::ImportMandible3DModelFileActionTriggered()
{
    OpenMeshFileDialog(importMandibleDialog, tr("Import mandible 3D model file"),
                       SLOT(ImportMandible3DModelFileActionTriggeredStep2()));
}

void MainWindow::ImportMandible3DModelFileActionTriggeredStep2()
{
    OpenMeshOptionsDialog(importMandibleDialog, importMandibleOptionsDialog,
                          SLOT(ImportMandible3DModelFileActionTriggeredStep3()));
}

void MainWindow::ImportMandible3DModelFileActionTriggeredStep3()
{
    const QString path = FirstChosenFile(importMandibleDialog);
    if (!currentStudy || path.isEmpty())
        return;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    currentStudy->SetMandibleMeshToImport(path.toStdWString(), importMandibleOptionsDialog->GetImportSettings(), this);
    if (RunMeshImport(path, nullptr)) {
        StudyChanged();
        ViewsChanged();
    }
}

void MainWindow::ImportMaxilla3DModelFileActionTriggered()
{
    OpenMeshFileDialog(importMaxillaDialog, tr("Import maxilla 3D model file"),
                       SLOT(ImportMaxilla3DModelFileActionTriggeredStep2()));
}

void MainWindow::ImportMaxilla3DModelFileActionTriggeredStep2()
{
    OpenMeshOptionsDialog(importMaxillaDialog, importMaxillaOptionsDialog,
                          SLOT(ImportMaxilla3DModelFileActionTriggeredStep3()));
}

void MainWindow::ImportMaxilla3DModelFileActionTriggeredStep3()
{
    const QString path = FirstChosenFile(importMaxillaDialog);
    if (!currentStudy || path.isEmpty())
        return;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    currentStudy->SetMaxillaMeshToImport(path.toStdWString(), importMaxillaOptionsDialog->GetImportSettings(), this);
    if (RunMeshImport(path, nullptr)) {
        StudyChanged();
        ViewsChanged();
    }
}
