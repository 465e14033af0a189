#pragma once
// The catalogue of scan bodies in the data folder.

#include "tovo/implants/LibraryArchive.h"
#include "tovo/implants/ScanBody.h"

#include <QByteArray>
#include <QDomDocument>

#include <cstdint>
#include <string>
#include <vector>

namespace Tovo::Implants {

/// The process-wide list of scan bodies, kept in the library file
/// <application name>ScanBodies.sb of the data folder with one mesh entry per scan body. It
/// changes only through imports (modes as the implants library's: 0 replace, 1 append
/// skipping equal entries, 2 append replacing them).
class ScanBodiesLibrary {
public:
    /// The library of the data folder, made (and its file read) on the first call.
    static ScanBodiesLibrary& Instance();
    /// A library of the file in folder (ending with a separator), read at once.
    explicit ScanBodiesLibrary(const std::wstring& folder);

    ScanBodiesLibrary(const ScanBodiesLibrary&) = delete;
    ScanBodiesLibrary& operator=(const ScanBodiesLibrary&) = delete;

    /// Merges the entries of a ScanBodies document by mode; the file names of the entries taken
    /// in (empty ones too) are appended to fileNames. False when the root is not "ScanBodies".
    bool LoadFromXml(const QDomDocument& document, int mode, std::vector<std::wstring>& fileNames);
    /// Appends the ScanBodies XML of the entries whose flag is set (entries beyond the flags
    /// are left out).
    void SaveToXml(QByteArray& buffer, const std::vector<bool>& selection) const;
    /// Writes the whole list into the library file.
    bool Save();
    /// Imports a library archive or a plain ScanBodies XML file by mode, first copying the
    /// library file aside when backup is set; false (list and file unchanged) when the source
    /// cannot be read or is no ScanBodies document.
    bool ImportLibrary(const std::wstring& path, int mode, bool backup);
    /// A copy of the entries in list order.
    std::vector<ScanBody> GetScanBodies() const { return m_Records; }
    /// The bytes of the mesh entry fileName; empty when there is none.
    std::vector<std::uint8_t> GetFile(const std::wstring& fileName);

    /// Entries the last merge skipped.
    int GetSkippedCount() const { return m_Skipped; }
    /// Entries the last merge removed because a new one replaced them.
    int GetOverwrittenCount() const { return m_Overwritten; }
    /// Entries the last merge took in.
    int GetImportedCount() const { return m_Imported; }

private:
    LibraryArchive m_Archive;
    std::vector<ScanBody> m_Records;
    int m_Skipped = 0;
    int m_Overwritten = 0;
    int m_Imported = 0;
};

} // namespace Tovo::Implants
