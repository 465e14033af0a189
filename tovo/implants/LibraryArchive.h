#pragma once
// The archive file of a library kept in the data folder (implants, scan bodies).

#include "tovo/studies/ArchiveFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDomDocument>

#include <string>
#include <vector>

namespace Tovo::Implants {

/// The library file <folder><name><extension> holding the XML entry <name>.xml and the mesh
/// entries, kept open for reading and update. Opening converts an older plain <name>.xml once
/// and creates an empty file on a first start; a file that cannot be read is set aside under a
/// time-stamped name (and reported) so that a new one can take its place. Every save rewrites the
/// file through a complete copy that then replaces it, so a failed save leaves the old file.
/// Mesh entry names are names inside the archive only: nothing here makes a path of them.
class LibraryArchive {
public:
    /// The library of folder (ending with a separator), name (e.g. "Velistra3DImplants") and
    /// extension (e.g. ".il"); nothing is opened yet.
    LibraryArchive(std::wstring folder, std::wstring name, std::wstring extension);

    /// Opens the library file (converting or creating it first) and returns its XML document;
    /// an empty document when there is none or it cannot be read.
    QDomDocument Open();
    /// Stores xml as the XML entry, writes the file when anything changed and opens it again;
    /// false when the file could not be opened again.
    bool Save(const QByteArray& xml);
    /// Copies the library file to <name><time stamp><extension> in the folder.
    void Backup();
    /// Stores a mesh entry (compressed); an equal entry is left alone.
    void StoreMesh(const std::wstring& entryName, const std::vector<std::uint8_t>& bytes);
    /// The bytes of a mesh entry; empty (with a log line when the entry exists but cannot be
    /// read) when there is none.
    std::vector<std::uint8_t> ReadMesh(const std::wstring& entryName);
    /// Removes a mesh entry; false when there is none.
    bool RemoveMesh(const std::wstring& entryName);
    /// Writes a copy of the whole library file to path.
    bool SaveCopyAs(const std::wstring& path);

    /// The XML entry's name inside every archive of this library.
    std::wstring GetXmlEntryName() const { return m_Name + L".xml"; }
    /// The library file's path.
    std::wstring GetPath() const { return m_Folder + m_Name + m_Extension; }
    /// The open archive.
    Studies::ArchiveFile& GetArchive() { return m_Archive; }
    /// Whether Open made the library file because the folder had none (a first start).
    bool WasCreated() const { return m_Created; }

    /// An import source: an archive of the library's form (header "KPX") or a plain XML file.
    /// Its document (false when it cannot be read or, for an archive, has no XML entry); an
    /// archive stays open in source for the meshes.
    bool ReadSource(const std::wstring& path, Studies::ArchiveFile& source, QDomDocument& document,
                    bool& isArchive) const;
    /// Copies every named entry that source has into the library (compressed).
    void CopyMeshes(Studies::ArchiveFile& source, const std::vector<std::wstring>& entryNames);

    /// The XML declaration line, then the document printed with an indent of one space.
    static QByteArray ToXmlBytes(const QDomDocument& document);
    /// year_month_day_hour_minute_second in decimal without leading zeros.
    static std::wstring TimeStamp(const QDateTime& time);

private:
    // Parses bytes; an empty document (and a log line naming what) when they are no XML.
    static QDomDocument Parse(const QByteArray& bytes, const char* what);
    // Moves the unreadable library file aside; false when it stays in the way.
    bool SetAside(const char* reason);

    std::wstring m_Folder;
    std::wstring m_Name;
    std::wstring m_Extension;
    Studies::ArchiveFile m_Archive;
    bool m_Created = false;
};

} // namespace Tovo::Implants
