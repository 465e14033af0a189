// The study container: "Create ISO file" writes an ISO image that opens the study on another
// computer, "Create CD" writes the same container into a folder the user picks, to be put on a
// disc as it stands.
#include "MainWindow.h"
#include "MainWindowThreadCreateCDContainer.h"
#include "StudyContainer.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <new>

using Tovo::ApplicationSettings::Settings;

void MainWindow::CreateCompressedCDContainerActionTriggered()
{
    CreateCDContainerActionTriggered(true);
}

void MainWindow::CreateUncompressedCDContainerActionTriggered()
{
    CreateCDContainerActionTriggered(false);
}

void MainWindow::CreateCDContainerActionTriggered(bool iso)
{
    if (!currentStudy)
        return;
    // One dialog serves both: the choice of the other command is undone first.
    QFileDialog* dialog = FileDialog(cdContainerDialog, SLOT(CreateCDContainerActionTriggeredStep2()));
    dialog->setDirectory(QString::fromStdWString(Settings::Instance().GetOpenPath()));
    if (iso) {
        dialog->setWindowTitle(tr("Pick CD container directory"));
        dialog->setOption(QFileDialog::ShowDirsOnly, false);
        dialog->setNameFilter(tr("ISO files (*.iso)"));
        dialog->setDefaultSuffix(QStringLiteral("iso"));
        dialog->selectFile(tr("study.iso"));
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog->setWindowTitle(tr("Pick CD directory"));
        dialog->setNameFilters(QStringList());
        dialog->setDefaultSuffix(QString());
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    }
    dialog->open();
}

void MainWindow::CreateCDContainerActionTriggeredStep2()
{
    const QStringList chosen = cdContainerDialog ? cdContainerDialog->selectedFiles() : QStringList();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return;
    const QString& target = chosen.front();
    // The command that opened the dialog decides, not the name: an image named otherwise than
    // "*.iso" is no CD folder.
    const bool iso = cdContainerDialog->fileMode() != QFileDialog::Directory;
    if (iso)
        Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(target.toStdWString()));
    BuildContainer(target, iso);
}

void MainWindow::BuildContainer(const QString& target, bool iso)
{
    if (!currentStudy)
        return;
    // An ISO image is packed from a container built from nothing in the temporary folder each
    // time and left there afterwards; a CD container is written into the folder picked, which
    // keeps whatever else it holds.
    const StudyContainer container(
        iso ? QString::fromStdWString(Settings::Instance().GetTemporaryFolder()) + QStringLiteral("/ISO") : target);
    if (iso)
        QDir(container.Root()).removeRecursively();
    if (!container.CreateFolders()) {
        QMessageBox::critical(this, tr("Saving error"),
                              tr("The folder %1 could not be made.").arg(QDir::toNativeSeparators(container.Root())));
        return;
    }
    const bool saved = SaveStudy(*currentStudy, container.StudyFile(), false);
    StudyChanged();
    if (!saved) {
        QMessageBox::critical(this, tr("Saving error"), tr("Error during saving study file"));
        return;
    }
    delete cdContainerThread;
    cdContainerThread = new (std::nothrow) MainWindowThreadCreateCDContainer(
        this, container, currentStudy->GetLayerContainer().GetFileNames(), iso ? target : QString());
    if (!cdContainerThread) {
        ShowWorkerMemoryError();
        return;
    }
    const bool ran = RunWorker(cdContainerThread, iso ? tr("Creating ISO file") : tr("Creating CD"), false);
    StudyChanged();
    if (!ran)
        return;
    if (!cdContainerThread->Succeeded())
        QMessageBox::warning(this, iso ? tr("Create ISO file") : tr("Create CD"), cdContainerThread->Message());
    else if (iso)
        QMessageBox::information(this, tr("Create ISO file"),
                                 tr("The study was written to the ISO image %1.").arg(QDir::toNativeSeparators(target)));
    else
        QMessageBox::information(this, tr("Create CD"),
                                 tr("The study container was written into the folder %1.")
                                     .arg(QDir::toNativeSeparators(container.Root())));
}
