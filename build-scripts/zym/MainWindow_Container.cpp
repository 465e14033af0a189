// The study container: "Create ISO file" writes an ISO image that opens the study on another
// computer, "Create CD" burns the same container onto a disc.
#include "MainWindow.h"
#include "MainWindowThreadCreateCDContainer.h"
#include "StudyContainer.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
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
    if (iso) {
        QFileDialog* dialog = FileDialog(cdContainerDialog, SLOT(CreateCDContainerActionTriggeredStep2()));
        dialog->setWindowTitle(tr("Pick CD container directory"));
        dialog->setNameFilter(tr("ISO files (*.iso)"));
        dialog->setDefaultSuffix(QStringLiteral("iso"));
        dialog->setDirectory(QString::fromStdWString(Settings::Instance().GetOpenPath()));
        dialog->selectFile(tr("study.iso"));
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->open();
        return;
    }
    QStringList writers;
    QString message;
    if (!StudyContainer::FindWriters(writers, message)) {
        QMessageBox::warning(this, tr("Create CD"), message);
        return;
    }
    if (writers.isEmpty()) {
        QMessageBox::information(this, tr("Create CD"),
                                 tr("No CD or DVD writer was found on this computer. \"Create ISO file\" writes "
                                    "the same container as an image that a burning program can put on a disc."));
        return;
    }
    bool chosen = false;
    const QString writer =
        QInputDialog::getItem(this, tr("Create CD"), tr("Burn the study onto the disc in:"), writers, 0, false, &chosen);
    if (!chosen || writer.isEmpty())
        return;
    // A written rewritable disc is erased only when the user says so.
    bool holdsData = false;
    if (!StudyContainer::DiscHoldsData(writer, holdsData, message)) {
        QMessageBox::warning(this, tr("Create CD"), message);
        return;
    }
    if (holdsData &&
        QMessageBox::question(this, tr("Create CD"),
                              tr("The disc in %1 holds data. Erase it and burn the study onto it?").arg(writer),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    BuildContainer(writer, false, holdsData);
}

void MainWindow::CreateCDContainerActionTriggeredStep2()
{
    const QStringList chosen = cdContainerDialog ? cdContainerDialog->selectedFiles() : QStringList();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(chosen.front().toStdWString()));
    BuildContainer(chosen.front(), true, false);
}

void MainWindow::BuildContainer(const QString& target, bool iso, bool erase)
{
    if (!currentStudy)
        return;
    // Built from nothing in the temporary folder each time; left there afterwards.
    const StudyContainer container(QString::fromStdWString(Settings::Instance().GetTemporaryFolder()) +
                                   (iso ? QStringLiteral("/ISO") : QStringLiteral("/CD")));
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
        this, container, currentStudy->GetLayerContainer().GetFileNames(), target, iso, erase);
    if (!cdContainerThread) {
        ShowWorkerMemoryError();
        return;
    }
    RunWorker(cdContainerThread, iso ? tr("Creating ISO file") : tr("Creating CD"), false);
    StudyChanged();
    if (!cdContainerThread->Succeeded())
        QMessageBox::warning(this, iso ? tr("Create ISO file") : tr("Create CD"), cdContainerThread->Message());
    else if (iso)
        QMessageBox::information(this, tr("Create ISO file"),
                                 tr("The study was written to the ISO image %1.").arg(QDir::toNativeSeparators(target)));
    else
        QMessageBox::information(this, tr("Create CD"), tr("The study was burned onto the disc in %1.").arg(target));
}
