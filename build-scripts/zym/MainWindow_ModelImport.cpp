// Importing mesh files into the current study's active scene: a file dialog, an options
// dialog, then the load on the worker behind the progress dialog.
#include "MainWindow.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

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
    if (FirstChosenFile(files).isEmpty())
        return;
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
    if (currentStudy->IsImportDone())
        return true;
    QMessageBox::critical(this, tr("Loading error"), tr("Error during importing 3D model file") + "\n" + path);
    return false;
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
