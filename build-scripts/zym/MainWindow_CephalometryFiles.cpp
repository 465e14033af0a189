// The File menu's cephalometry definition files: a definition imported into the cephalometry
// folder, one exported to a folder of the user's choice, one deleted. Every failure is said.
#include "MainWindow.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/components/ExportCephalometryDialog.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

namespace {

/// Copies source to target through a temporary file that takes the target's place in one step
/// once it is complete: a failed copy leaves the file there as it was. The reason when it fails.
QString CopyReplacing(const QString& source, const QString& target)
{
    // The source is opened before the target, so an unreadable source ends the copy before any
    // temporary file exists.
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return input.errorString();
    // QSaveFile makes its temporary file beside the target, so the target's folder has to exist by
    // now; the import makes it first, the export has it from the folder picker.
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly))
        return output.errorString();
    // readAll() gives back whatever it got before an error, so only error() tells a short read
    // from a complete one. An empty source is no error: 0 bytes are written, 0 equals the size,
    // and an empty target is committed.
    const QByteArray contents = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        output.cancelWriting();
        return input.errorString();
    }
    // The order matters: a short write stops the condition before commit(), and without commit()
    // the temporary file is dropped and the target keeps its old contents.
    if (output.write(contents) != contents.size() || !output.commit())
        return output.errorString();
    // An empty string stands for success; both callers test it with isEmpty().
    return QString();
}

} // namespace

void MainWindow::ImportCephalometryActionTiggered()
{
    Tovo::ApplicationSettings::Settings& settings = Tovo::ApplicationSettings::Settings::Instance();
    const QString source =
        QFileDialog::getOpenFileName(this, tr("Pick cephalometry file"), QString::fromStdWString(settings.GetOpenPath()),
                                     tr("Cephalometry files (*.xml)"));
    if (source.isEmpty())
        return;
    const QFileInfo file(source);
    // The folder is remembered before the file is checked, so the next dialog starts there even
    // when this file is turned down.
    settings.SetOpenPath(Tovo::Utils::GetFolder(QDir::toNativeSeparators(file.absoluteFilePath()).toStdWString()));
    // Only a definition the cephalometry tab can start an analysis from goes into the folder.
    Tovo::Cephalometry::Cephalometry definition(nullptr);
    // The loaded definition serves this check only and goes at the end of the method; what reaches
    // the folder is a byte copy of the file.
    if (definition.Load(source.toStdWString()) != Tovo::Cephalometry::DefinitionStatus::Valid) {
        QMessageBox::critical(this, tr("Cephalometry"),
                              tr("The file is not a valid cephalometry definition. Nothing was imported."));
        return;
    }
    const QString folder = QString::fromStdWString(settings.GetCephalometryFolder());
    const QString target = QDir(folder).filePath(file.fileName());
    // Picking a file that already lies in the cephalometry folder ends here, without asking to
    // replace it by itself. Canonical paths see through links and "..", and a target that does not
    // exist has an empty one, so it cannot equal that of the existing source.
    if (QFileInfo(target).canonicalFilePath() == file.canonicalFilePath())
        return;
    if (QFileInfo::exists(target) &&
        QMessageBox::question(this, tr("Cephalometry"),
                              tr("Cephalometry with that name already exist. Do you want to replace it?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // mkpath() also makes missing parents and accepts a folder that is already there. When it
    // fails, opening the temporary file fails too, and that reason reaches the user.
    QDir().mkpath(folder);
    const QString failure = CopyReplacing(source, target);
    if (!failure.isEmpty()) {
        Tovo::Utils::WriteLog("Import cephalometry '%ls' failed: %ls", source.toStdWString().c_str(),
                              failure.toStdWString().c_str());
        QMessageBox::critical(this, tr("Cephalometry"), tr("The cephalometry could not be imported: %1").arg(failure));
        return;
    }
    // Reached only after a completed copy; each earlier way out leaves the folder's definitions as
    // they were.
    StudyChanged();
}

void MainWindow::ExportCephalometryActionTiggered()
{
    Tovo::Components::ExportCephalometryDialog dialog(this, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString source = dialog.GetSelectedPath();
    Tovo::ApplicationSettings::Settings& settings = Tovo::ApplicationSettings::Settings::Instance();
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Pick folder to save"),
                                                             QString::fromStdWString(settings.GetOpenPath()));
    if (source.isEmpty() || folder.isEmpty())
        return;
    settings.SetOpenPath(Tovo::Utils::WithTrailingSeparator(QDir::toNativeSeparators(folder).toStdWString()));
    // Only the file name is kept: "a.xml" exported to "D:/out" becomes "D:/out/a.xml".
    const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
    if (QFileInfo::exists(target) &&
        QMessageBox::question(this, tr("Export cephalometry"),
                              tr("A file with that name already exists in that folder. Do you want to replace it?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString failure = CopyReplacing(source, target);
    if (!failure.isEmpty()) {
        Tovo::Utils::WriteLog("Export cephalometry '%ls' failed: %ls", target.toStdWString().c_str(),
                              failure.toStdWString().c_str());
        QMessageBox::critical(this, tr("Export cephalometry"),
                              tr("The cephalometry could not be exported: %1").arg(failure));
    }
}

void MainWindow::DeleteCephalometryActionTiggered()
{
    Tovo::Components::ExportCephalometryDialog dialog(this, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.GetSelectedPath();
    // An empty path ends the command before the question is put. Closing the box counts as No,
    // since only Yes goes on.
    if (path.isEmpty() ||
        QMessageBox::question(this, tr("Remove?"),
                              tr("Do you want remove this cephalometry? This action can not be undone!"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QFile file(path);
    if (!file.remove()) {
        Tovo::Utils::WriteLog("Delete cephalometry '%ls' failed: %ls", path.toStdWString().c_str(),
                              file.errorString().toStdWString().c_str());
        QMessageBox::critical(this, tr("Remove?"), tr("The cephalometry could not be removed: %1").arg(file.errorString()));
        return;
    }
    StudyChanged();
}
