#include "tovo/utils/Files.h"

#include "tovo/utils/Platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>


namespace Tovo::Utils {

namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\"); }

// Paths reach Qt with native separators; a backslash never occurs inside a name of ours.
QString ToQtPath(const std::wstring& path)
{
    return QString::fromStdWString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

struct DataRoots
{
    std::wstring dataRoot;
    std::wstring userDataRoot;
    bool userRootInForce = true;
};

DataRoots& Roots()
{
    static DataRoots roots;
    return roots;
}

std::wstring DocumentsFolder()
{
    QString folder = QStandardPaths::locate(QStandardPaths::DocumentsLocation, QString(),
                                            QStandardPaths::LocateDirectory);
    if (folder.isEmpty())
    {
        // A fresh account may lack the folder; create it rather than scatter data in the
        // current folder.
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!folder.isEmpty())
            QDir().mkpath(folder);
    }
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder.toStdWString();
}

} // namespace

std::wstring WithTrailingSeparator(const std::wstring& path)
{
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + kPathSeparator;
}

std::string NativePath(const std::wstring& path)
{
    return QFile::encodeName(QString::fromStdWString(path)).toStdString();
}

std::wstring GetFileExtension(const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : path.substr(dot);
}

std::wstring GetFileName(const std::wstring& path)
{
    const size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring GetFolder(const std::wstring& path)
{
    const size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

std::wstring ChangeFileExtension(const std::wstring& path, const std::wstring& extension)
{
    return path.substr(0, path.rfind(L'.')) + extension;
}

std::wstring ToSafeFileName(const std::wstring& text)
{
    std::wstring safe = text;
    for (wchar_t& c : safe)
    {
        const bool keep = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
        if (!keep)
            c = L'_';
    }
    return safe;
}

std::wstring GetTimeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return QStringLiteral("%1_%2_%3_%4_%5_%6_")
        .arg(date.year()).arg(date.month()).arg(date.day())
        .arg(time.hour()).arg(time.minute()).arg(time.second())
        .toStdWString();
}

std::wstring GetExecutablePath() { return Platform::ExecutablePath().toStdWString(); }

bool FileExists(const std::wstring& path) { return QFile::exists(ToQtPath(path)); }

bool DeleteFile(const std::wstring& path) { return QFile::remove(ToQtPath(path)); }

bool CopyFile(const std::wstring& source, const std::wstring& target)
{
    return QFile::copy(ToQtPath(source), ToQtPath(target));
}

bool RenameFile(const std::wstring& oldPath, const std::wstring& newPath)
{
    return QFile::rename(ToQtPath(oldPath), ToQtPath(newPath));
}

std::int64_t GetFileSize(const std::wstring& path)
{
    return QFileInfo(ToQtPath(path)).size();
}

bool MakeFolder(const std::wstring& path) { return QDir().mkdir(ToQtPath(path)); }

bool RemoveFolder(const std::wstring& path)
{
    const QString folder = ToQtPath(path);
    const QFileInfo info(folder);
    if (info.isSymLink())
        return QFile::remove(folder); // the link goes, its target stays
    if (!info.exists())
        return true;

    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllDirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& entry : entries)
    {
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? RemoveFolder(entry.absoluteFilePath().toStdWString())
                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    return QDir().rmdir(folder);
}

void ListFolder(std::vector<std::wstring>& names, const std::wstring& folder,
                const std::wstring& patterns, bool files, bool folders)
{
    names.clear();
    QDir::Filters filters;
    if (files)
        filters |= QDir::Files;
    if (folders)
        filters |= QDir::Dirs;
    if (filters == QDir::Filters())
        return;
    const QStringList nameFilters = QString::fromStdWString(patterns).split(QLatin1Char(','));
    for (const QString& name : QDir(ToQtPath(folder)).entryList(nameFilters, filters, QDir::NoSort))
        names.push_back(name.toStdWString());
}

void ListFolderFiles(std::vector<std::wstring>& names, const std::wstring& path)
{
    const QDir folder(ToQtPath(GetFolder(path)));
    for (const QString& name : folder.entryList({QStringLiteral("*")}, QDir::Files))
        names.push_back(name.toStdWString());
}

DataRootChoice ChooseDataRootFrom(const std::wstring& documentsFolder,
                                  const std::wstring& executableFolder,
                                  const std::wstring& userName)
{
    DataRootChoice choice;
    choice.dataRoot = documentsFolder;
    choice.userDataRoot = documentsFolder;

    QFile users(ToQtPath(WithTrailingSeparator(executableFolder) + L"users"));
    if (!users.open(QIODevice::ReadOnly) || QString::fromUtf8(users.readAll()) != QLatin1String("1"))
        return choice;
    // The switch puts the user's own root out of force even when the documents path does not
    // name the user (the data root then stays that path).
    choice.userRootInForce = false;
    if (userName.empty())
        return choice;

    // Only a whole folder name equal to the user name is replaced, so "/home/ann/Documents"
    // becomes "/home/Public/Documents" and a folder "annex" stays as it is.
    const QString name = QString::fromStdWString(userName);
    QStringList parts = ToQtPath(documentsFolder).split(QLatin1Char('/'));
    bool replaced = false;
    for (QString& part : parts)
    {
        if (part == name)
        {
            part = QStringLiteral("Public");
            replaced = true;
        }
    }
    if (replaced)
        choice.dataRoot = parts.join(QLatin1Char('/')).toStdWString();
    return choice;
}

void ChooseDataRoot()
{
    DataRoots& roots = Roots();
    if (!roots.dataRoot.empty() && !roots.userDataRoot.empty())
        return;
    const DataRootChoice choice = ChooseDataRootFrom(
        DocumentsFolder(), GetFolder(GetExecutablePath()), Platform::UserName().toStdWString());
    roots.dataRoot = choice.dataRoot;
    roots.userDataRoot = choice.userDataRoot;
    roots.userRootInForce = choice.userRootInForce;
}

std::wstring GetDataRoot()
{
    ChooseDataRoot();
    return Roots().dataRoot;
}

std::wstring GetUserDataRoot()
{
    ChooseDataRoot();
    return Roots().userDataRoot;
}

bool IsUserDataRoot() { return Roots().userRootInForce; }

} // namespace Tovo::Utils
