/*
 * Lays out a study container on disk and packs it into an ISO image. The paths are derived from
 * the one stored root, so the object keeps no other state. CreateFolders has to come before Fill,
 * which copies into the DICOM folder without making it. The study file is not written here;
 * StudyFile only tells where it belongs. Copy errors in Fill go to the log alone, whereas PackIso
 * reports failure through its result and a message for the user.
 */
#include "StudyContainer.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

/// Copies the files of the folder that match the pattern into the target folder; a file there of
/// the same name is replaced when replace is set, else kept. Failed copies are logged.
void CopyMatching(const QString& from, const QString& pattern, const QString& to, bool replace)
{
    const QDir source(from);
    for (const QString& name : source.entryList({pattern}, QDir::Files)) {
        const QString target = QDir(to).filePath(name);
        // QFile::copy never overwrites, so an old file has to go first. If it cannot be removed,
        // the exists check below skips the copy and the old file stays.
        if (replace)
            QFile::remove(target);
        if (!QFile::exists(target) && !QFile::copy(source.filePath(name), target))
            Tovo::Utils::WriteLog("StudyContainer::Fill copy error(1) %s", qUtf8Printable(target));
    }
}

// StudyContainer has no tr() of its own, so the translation context is named here.
QString Tr(const char* text)
{
    return QCoreApplication::translate("StudyContainer", text);
}

} // namespace

StudyContainer::StudyContainer(const QString& root) : root(QDir::cleanPath(root)) {}

QString StudyContainer::SoftwareFolder() const { return root + QStringLiteral("/software"); }
QString StudyContainer::StudyFolder() const { return root + QStringLiteral("/study"); }
QString StudyContainer::DicomFolder() const { return root + QStringLiteral("/dicoms"); }

QString StudyContainer::StudyFile() const
{
    return StudyFolder() + QStringLiteral("/study.") + Tovo::ApplicationSettings::Settings::GetStudyExtension();
}

bool StudyContainer::CreateFolders() const
{
    bool made = true;
    // mkpath stands before "&& made" so that it runs for every folder, even after an earlier one
    // failed.
    for (const QString& folder : {root, SoftwareFolder(), StudyFolder(), DicomFolder()})
        made = QDir().mkpath(folder) && made;
    return made;
}

void StudyContainer::Fill(const QString& programFolder, const QString& programName,
                          const std::vector<std::wstring>& dicomFiles, Tovo::Utils::Progress* progress) const
{
    const auto report = [progress](int value) {
        if (progress)
            progress->SetValue(value);
    };
    if (progress)
        progress->SetRange(1, LastProgressValue(dicomFiles.size()));
    report(1);
    const QString software = SoftwareFolder();
    // QFile::copy does not create folders, so the plug-in folders must exist before the copying
    // below.
    QDir().mkpath(software + QStringLiteral("/imageformats"));
    QDir().mkpath(software + QStringLiteral("/platforms"));

    // The disc's start-up file names the program inside "software" (Windows starts it from there).
    QFile autorun(QDir(root).filePath(QStringLiteral("autorun.inf")));
    if (autorun.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QByteArray name = programName.toUtf8();
        autorun.write("[AutoRun]\r\nopen=software\\" + name + "\r\nicon=software\\" + name + "\r\n");
        autorun.close();
    } else {
        Tovo::Utils::WriteLog("StudyContainer::Fill autorun.inf error(2) %s", qUtf8Printable(autorun.fileName()));
    }

    // The program and the programs named after it (the uploader), its libraries, help and notes.
    CopyMatching(programFolder, QStringLiteral("*.so*"), software, true);
    report(2);
    // For a program named "viewer.bin" the pattern is "viewer*", which also takes "viewer_upload".
    CopyMatching(programFolder, QFileInfo(programName).completeBaseName() + QStringLiteral("*"), software, true);
    report(3);
    CopyMatching(programFolder, QStringLiteral("*.chm"), software, false);
    report(4);
    CopyMatching(programFolder, QStringLiteral("*.txt"), software, false);
    report(5);
    CopyMatching(programFolder + QStringLiteral("/imageformats"), QStringLiteral("*.so"),
                 software + QStringLiteral("/imageformats"), false);
    report(6);
    CopyMatching(programFolder + QStringLiteral("/platforms"), QStringLiteral("*.so"),
                 software + QStringLiteral("/platforms"), false);
    report(7);

    const QDir dicoms(DicomFolder());
    for (std::size_t i = 0; i < dicomFiles.size(); ++i) {
        const QString source = QString::fromStdWString(dicomFiles[i]);
        const QString target = dicoms.filePath(QFileInfo(source).fileName());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            Tovo::Utils::WriteLog("StudyContainer::Fill DICOM copy error(3) %s", qUtf8Printable(source));
        // Three files report 11, 12 and 13; the range ends at 3 + 11 = 14, which is not reported
        // here.
        report(11 + static_cast<int>(i));
    }
}

int StudyContainer::LastProgressValue(std::size_t dicomFileCount)
{
    return static_cast<int>(dicomFileCount) + 11;
}

QString StudyContainer::Xorriso(QString& message)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
    if (program.isEmpty()) {
        Tovo::Utils::WriteLog("StudyContainer::Xorriso xorriso not found(4)");
        message = Tr("The program xorriso, which writes ISO images, is not installed "
                     "(Debian package \"xorriso\").");
    }
    return program;
}

bool StudyContainer::RunXorriso(const QString& program, const QStringList& arguments, QString& message)
{
    QProcess process;
    // Error output is merged into the standard output, so the last line read below can be an error
    // message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Starting may take five seconds, but the run itself has no time limit and blocks the caller
    // until xorriso ends.
    if (!process.waitForStarted(5000) || !process.waitForFinished(-1)) {
        Tovo::Utils::WriteLog("StudyContainer::RunXorriso not started(5)");
        message = Tr("The program xorriso could not be started.");
        return false;
    }
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // trimmed() drops the final line break, without which the last section would be empty.
        const QString lastLine = text.trimmed().section('\n', -1);
        Tovo::Utils::WriteLog("StudyContainer::RunXorriso failed(6) %s", qUtf8Printable(lastLine));
        message = Tr("xorriso failed: %1").arg(lastLine);
        return false;
    }
    return true;
}

bool StudyContainer::PackIso(const QString& target, QString& message) const
{
    const QString program = Xorriso(message);
    if (program.isEmpty())
        return false;
    // The image is written beside the target, so an existing image there survives a failed xorriso
    // run.
    const QString partial = target + QStringLiteral(".save");
    QFile::remove(partial);
    // Joliet names for Windows, Rock Ridge for the program's permissions elsewhere.
    if (!RunXorriso(program,
                    {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-J"), QStringLiteral("-R"),
                     QStringLiteral("-V"), QStringLiteral("STUDY"), QStringLiteral("-o"), partial, root},
                    message)) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not replace an existing file, so the old image is removed first.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        Tovo::Utils::WriteLog("StudyContainer::PackIso rename error(7) %s", qUtf8Printable(target));
        QFile::remove(partial);
        message = Tr("The ISO image could not be written to %1.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    return true;
}

// Goes one folder up and rebuilds the path from there: "/media/disc/software" leads to root
// "/media/disc" and the study file in "/media/disc/study".
QString StudyContainer::StudyFileOf(const QString& programFolder)
{
    QDir parent(programFolder);
    parent.cdUp();
    return StudyContainer(parent.path()).StudyFile();
}
