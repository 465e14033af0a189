/*
 * Keeps a library as one archive file that holds an XML list and the mesh entries that list refers
 * to. Open brings the file into a usable state (converted, moved away or newly made) and hands
 * back the parsed list. Afterwards m_Archive stays open, and the mesh methods work on it directly.
 * Save puts the list in, closes the archive and opens it again, so changes to meshes belong before
 * it. For imports, ReadSource opens a second archive, from which CopyMeshes then takes entries.
 */
#include "tovo/implants/LibraryArchive.h"

#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QString>

#include <utility>

namespace Tovo::Implants {

using Studies::ArchiveFile;

LibraryArchive::LibraryArchive(std::wstring folder, std::wstring name, std::wstring extension)
    : m_Folder(std::move(folder))
    , m_Name(std::move(name))
    , m_Extension(std::move(extension))
{
}

std::wstring LibraryArchive::TimeStamp(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Numbers are not padded, so a clock time of 09:07:02 ends the stamp with 9_7_2, and stamped
    // names do not sort by time as text.
    return QStringLiteral("%1_%2_%3_%4_%5_%6")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(clock.hour())
        .arg(clock.minute())
        .arg(clock.second())
        .toStdWString();
}

QByteArray LibraryArchive::ToXmlBytes(const QDomDocument& document)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + document.toByteArray(1);
}

QDomDocument LibraryArchive::Parse(const QByteArray& bytes, const char* what)
{
    QDomDocument document;
    QString error;
    int line = 0;
    if (!document.setContent(bytes, &error, &line)) {
        // The null document returned here is the failure signal: Open tests it with isNull, and an
        // importer notices it by the missing root element.
        Utils::WriteLog("LibraryArchive: %s is no XML document (line %d: %s)", what, line,
                        error.toUtf8().constData());
        return QDomDocument();
    }
    return document;
}

bool LibraryArchive::SetAside(const char* reason)
{
    const std::wstring aside =
        m_Folder + m_Name + TimeStamp(QDateTime::currentDateTime()) + L".damaged" + m_Extension;
    // The archive is closed before the rename so that its own handle does not hold the file.
    m_Archive.Close();
    const bool moved = Utils::RenameFile(GetPath(), aside);
    Utils::WriteLog("LibraryArchive: %s (%s); %s %s", QString::fromStdWString(GetPath()).toUtf8().constData(),
                    reason, moved ? "set aside as" : "could not be set aside as",
                    QString::fromStdWString(aside).toUtf8().constData());
    return moved;
}

QDomDocument LibraryArchive::Open()
{
    const std::wstring path = GetPath();
    const std::wstring older = m_Folder + m_Name + L".xml";
    // Conversion runs only while no library file exists, so an older list never overwrites a
    // current one. The plain file is renamed only after the new archive could be opened for
    // writing; otherwise it keeps its name and the next Open tries again.
    if (!Utils::FileExists(path) && Utils::FileExists(older)) {
        ArchiveFile converted;
        if (converted.OpenForWrite(path)) {
            converted.AddFile(older, GetXmlEntryName(), false);
            converted.Close();
            Utils::RenameFile(older, m_Folder + m_Name + TimeStamp(QDateTime::currentDateTime()) + L".xml");
        }
    }
    if (Utils::FileExists(path) && !m_Archive.OpenForRead(path))
        SetAside("not a readable library file");
    // Tested again because the file may have been absent from the start or just moved away by
    // SetAside. After a conversion the file exists, so m_Created stays false and the list is read
    // below.
    if (!Utils::FileExists(path)) {
        ArchiveFile created;
        if (created.OpenForWrite(path)) {
            created.Close();
            m_Created = true;
        }
        m_Archive.OpenForRead(path);
        return QDomDocument();
    }
    std::uint32_t length = 0;
    std::uint8_t* bytes = m_Archive.GetFileBuffer(GetXmlEntryName(), length);
    if (!bytes)
        return QDomDocument();
    // QByteArray copies the bytes here, which is why the buffer can be freed before parsing.
    const QByteArray xml(reinterpret_cast<const char*>(bytes), static_cast<int>(length));
    ArchiveFile::FreeBuffer(bytes);
    QDomDocument document = Parse(xml, "the library's XML entry");
    // The archive itself opened, only its list is unreadable, so it stays open and in place, and a
    // copy is made instead of a move.
    if (document.isNull()) {
        // Kept for the user: the next save would replace the unreadable list by an empty one.
        const std::wstring aside =
            m_Folder + m_Name + TimeStamp(QDateTime::currentDateTime()) + L".damaged" + m_Extension;
        m_Archive.SaveCopyAs(aside);
        Utils::WriteLog("LibraryArchive: damaged list copied to %s",
                        QString::fromStdWString(aside).toUtf8().constData());
    }
    return document;
}

bool LibraryArchive::Save(const QByteArray& xml)
{
    // The list is passed with false as the last argument, the mesh entries with true, since those
    // are stored compressed.
    m_Archive.OverwriteFile(GetXmlEntryName(), reinterpret_cast<const std::uint8_t*>(xml.constData()),
                            static_cast<std::uint32_t>(xml.size()), false);
    m_Archive.Close();
    return m_Archive.OpenForRead(GetPath());
}

void LibraryArchive::Backup()
{
    m_Archive.SaveCopyAs(m_Folder + m_Name + TimeStamp(QDateTime::currentDateTime()) + m_Extension);
}

void LibraryArchive::StoreMesh(const std::wstring& entryName, const std::vector<std::uint8_t>& bytes)
{
    m_Archive.OverwriteFile(entryName, bytes.data(), static_cast<std::uint32_t>(bytes.size()), true);
}

std::vector<std::uint8_t> LibraryArchive::ReadMesh(const std::wstring& entryName)
{
    std::uint32_t length = 0;
    std::uint8_t* bytes = m_Archive.GetFileBuffer(entryName, length);
    if (!bytes) {
        Utils::WriteLog("LibraryArchive: mesh entry %s missing or unreadable",
                        QString::fromStdWString(entryName).toUtf8().constData());
        return {};
    }
    // An entry of length zero also gives an empty vector, so callers cannot tell it from a missing
    // one by the result; only the missing one is logged.
    std::vector<std::uint8_t> mesh(bytes, bytes + length);
    ArchiveFile::FreeBuffer(bytes);
    return mesh;
}

bool LibraryArchive::RemoveMesh(const std::wstring& entryName)
{
    return m_Archive.RemoveFile(entryName);
}

bool LibraryArchive::SaveCopyAs(const std::wstring& path)
{
    return m_Archive.SaveCopyAs(path);
}

bool LibraryArchive::ReadSource(const std::wstring& path, ArchiveFile& source, QDomDocument& document,
                                bool& isArchive) const
{
    isArchive = source.IsArchiveFile(path);
    QByteArray xml;
    if (isArchive) {
        if (!source.OpenForRead(path))
            return false;
        std::uint32_t length = 0;
        // The entry is looked up under this library's own name, so an archive whose list is stored
        // under another name is refused.
        std::uint8_t* bytes = source.GetFileBuffer(GetXmlEntryName(), length);
        if (!bytes)
            return false;
        xml = QByteArray(reinterpret_cast<const char*>(bytes), static_cast<int>(length));
        ArchiveFile::FreeBuffer(bytes);
    } else {
        std::uint32_t size = 0;
        std::uint8_t* bytes = ArchiveFile::ReadWholeFile(path, size);
        if (!bytes)
            return false;
        xml = QByteArray(reinterpret_cast<const char*>(bytes), static_cast<int>(size));
        ArchiveFile::FreeBuffer(bytes);
    }
    // Text that is no XML still returns true, with a null document; the caller has to check the
    // root element before using it.
    document = Parse(xml, "the imported list");
    return true;
}

void LibraryArchive::CopyMeshes(ArchiveFile& source, const std::vector<std::wstring>& entryNames)
{
    for (const std::wstring& name : entryNames) {
        std::uint32_t length = 0;
        std::uint8_t* bytes = source.GetFileBuffer(name, length);
        // A name without an entry in source is passed over, so one absent mesh does not stop the
        // others from being copied.
        if (!bytes)
            continue;
        m_Archive.AddFile(name, bytes, length, true);
        ArchiveFile::FreeBuffer(bytes);
    }
}

} // namespace Tovo::Implants
