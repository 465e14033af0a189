// The notes tab's attachments: added from a file chosen by the user, opened from a private copy.
#include "tovo/components/tabwidgets/NotesTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryAttachementFile.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QTemporaryDir>

namespace Tovo::Components {

namespace {

// The largest file taken as an attachment; the study keeps an attachment in one chunk.
constexpr qint64 MaxAttachmentBytes = qint64(1) << 30;

// The file name a copy of the stored name gets: its last part only, letters outside a-z, A-Z and
// 0-9 made "_" in its stem and its extension, so that a name from a study file can point nowhere
// else and means nothing to a shell.
QString CopyName(const std::wstring& stored)
{
    const QFileInfo name(QString::fromStdWString(stored).replace(QLatin1Char('\\'), QLatin1Char('/')).section('/', -1));
    QString stem = QString::fromStdWString(Utils::ToSafeFileName(name.completeBaseName().toStdWString()));
    const QString suffix = QString::fromStdWString(Utils::ToSafeFileName(name.suffix().toStdWString()));
    // A fixed word stands in for an empty stem, so that the copy's name never consists of a bare
    // extension or of nothing.
    if (stem.isEmpty())
        stem = QStringLiteral("attachement");
    return suffix.isEmpty() ? stem : stem + QLatin1Char('.') + suffix;
}

// Whether the desktop would run the file instead of showing it: programs, scripts and launchers,
// known by their content or their extension.
bool IsProgram(const QString& name, const QByteArray& data)
{
    // Compared through inherits() below, so a type derived from a listed one counts as well and
    // needs no entry of its own.
    static const QStringList programTypes = {
        QStringLiteral("application/x-executable"),     QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-desktop"),        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msi"),            QStringLiteral("application/x-ms-shortcut"),
        QStringLiteral("application/x-java-archive"),   QStringLiteral("application/javascript"),
    };
    // Entries are lower case and without the dot, because the suffix is lowered before the lookup:
    // "Setup.EXE" is found as "exe".
    static const QStringList programSuffixes = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("cpl"), QStringLiteral("msi"),
        QStringLiteral("lnk"), QStringLiteral("reg"), QStringLiteral("vbs"), QStringLiteral("vbe"),
        QStringLiteral("js"),  QStringLiteral("jse"), QStringLiteral("wsf"), QStringLiteral("wsh"),
        QStringLiteral("hta"), QStringLiteral("ps1"), QStringLiteral("jar"), QStringLiteral("sh"),
        QStringLiteral("desktop"), QStringLiteral("command"), QStringLiteral("app"),
    };
    // The extension is tested before the content because it can decide alone: a "run.bat" holds
    // plain text, yet the desktop would run it.
    if (programSuffixes.contains(QFileInfo(name).suffix().toLower()))
        return true;
    // Name and bytes are judged together, so a file without an extension can still be recognised
    // by what it holds.
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(name, data);
    for (const QString& program : programTypes)
        if (type.inherits(program))
            return true;
    return false;
}

} // namespace

void NotesTabWidget::AddAtachementActionTriggered()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const QString path = QFileDialog::getOpenFileName(this, tr("Add attachement"),
                                                      QString::fromStdWString(settings.GetOpenPath()),
                                                      tr("All files (*)"));
    if (path.isEmpty())
        return;
    // The folder is remembered as soon as a file is chosen, even when reading it fails afterwards.
    settings.SetOpenPath(Utils::GetFolder(path.toStdWString()));
    QFile file(path);
    QByteArray data;
    // The size is tested before the file is opened, so an oversized file is never loaded:
    // 1073741824 bytes pass, one more does not. readAll() returns what it got when an error stops
    // it, hence the comparison with the full size.
    const bool read = file.size() <= MaxAttachmentBytes && file.open(QIODevice::ReadOnly) &&
                      (data = file.readAll()).size() == file.size();
    if (!read) {
        Utils::WriteLog("NotesTabWidget::AddAtachementActionTriggered read error(1) '%ls'", path.toStdWString().c_str());
        QMessageBox::critical(nullptr, tr("Error"), tr("Unable to read selected file"), QMessageBox::Ok);
        return;
    }
    // Appending keeps the earlier indices unchanged, which matters because
    // AttachementDoubleClickedSlot uses a list row as an index into this vector.
    scene->GetAttachementFiles().push_back(
        new Geometry::GeometryAttachementFile(data, QFileInfo(path).fileName().toStdWString(), std::wstring()));
    scene->StateModified();
    m_Study->NotifyControls();
}

QString NotesTabWidget::WriteAttachmentCopy(const Geometry::GeometryAttachementFile& attachment)
{
    if (!m_OpenedAttachments) {
        // The folder is created at the first opening and shared by the later ones; the X letters
        // are replaced by random characters.
        m_OpenedAttachments = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("attachements-XXXXXX")));
        // An invalid folder is dropped again, so that the next opening tries to create one instead
        // of reusing the failed object.
        if (!m_OpenedAttachments->isValid()) {
            m_OpenedAttachments.reset();
            return QString();
        }
    }
    // A folder per opening: two attachments of one name, or one opened twice, never share a file.
    const QDir folder(m_OpenedAttachments->path());
    // The counter rises even when a later step fails, so a retry starts in a new folder: "1", then
    // "2", and so on.
    const QString sub = QString::number(++m_OpenedCount);
    if (!folder.mkdir(sub))
        return QString();
    QFile file(QDir(folder.filePath(sub)).filePath(CopyName(attachment.GetName())));
    // NewOnly refuses a file that already exists, and the permissions are narrowed to the owner
    // before the first byte is written. The flush brings out late write errors, such as a full
    // disk, while they can still be reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(attachment.GetData()) != attachment.GetData().size() || !file.flush())
        return QString();
    return file.fileName();
}

void NotesTabWidget::AttachementDoubleClickedSlot(QListWidgetItem* item)
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    const int row = item ? m_AttachmentsList->row(item) : -1;
    // The row is checked against the scene's present vector, since the list widget is filled
    // separately and could be longer than it.
    if (!scene || row < 0 || row >= static_cast<int>(scene->GetAttachementFiles().size()))
        return;
    const Geometry::GeometryAttachementFile* attachment = scene->GetAttachementFiles()[static_cast<std::size_t>(row)];
    if (!attachment)
        return;
    // WriteAttachmentCopy derives its file name with the same function, so the name judged here is
    // the name the desktop will see.
    const QString name = CopyName(attachment->GetName());
    if (IsProgram(name, attachment->GetData())) {
        Utils::WriteLog("NotesTabWidget::AttachementDoubleClickedSlot program refused(1) '%ls'", name.toStdWString().c_str());
        QMessageBox::warning(nullptr, tr("Attachement"), tr("The attachement is a program and will not be opened."),
                             QMessageBox::Ok);
        return;
    }
    // Reached after the program test, so a refused attachment is never written to disk. An empty
    // path stops the condition below before OpenDocument is called.
    const QString path = WriteAttachmentCopy(*attachment);
    if (path.isEmpty() || !Utils::Platform::OpenDocument(path)) {
        Utils::WriteLog("NotesTabWidget::AttachementDoubleClickedSlot open error(1) '%ls'", name.toStdWString().c_str());
        QMessageBox::critical(nullptr, tr("Error"), tr("Unable to open the attachement"), QMessageBox::Ok);
    }
}

} // namespace Tovo::Components
