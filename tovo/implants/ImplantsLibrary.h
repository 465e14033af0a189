#pragma once
// The catalogue of implant models in the data folder.

#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/LibraryArchive.h"

#include <QByteArray>
#include <QDomDocument>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Implants {

/// The process-wide list of implant definitions, kept in the library file
/// <application name>Implants.il of the data folder: the XML entry describes the records
/// (layers 0 to 2), mesh entries hold the layers' mesh files, loaded when a record is handed out.
/// Import modes: 0 replaces the list, 1 appends skipping records of the same producer, line and
/// name, 2 appends replacing them.
class ImplantsLibrary {
public:
    /// The library of the data folder, made (and its file read) on the first call; on a first
    /// start, when the data folder has no library yet, it begins with the generic models.
    static ImplantsLibrary& Instance();
    /// A library of the file in folder (ending with a separator), read at once.
    explicit ImplantsLibrary(const std::wstring& folder);
    ~ImplantsLibrary() = default;

    ImplantsLibrary(const ImplantsLibrary&) = delete;
    ImplantsLibrary& operator=(const ImplantsLibrary&) = delete;

    /// Merges the records of an Implants document by mode; the non-empty mesh file names of the
    /// records taken in are appended to fileNames. False when the root is not "Implants" (the
    /// list then unchanged) or a record cannot be had.
    bool LoadFromXml(const QDomDocument& document, int mode, std::vector<std::wstring>& fileNames);
    /// Appends the Implants XML of the records selected (record i when i is beyond the flags or
    /// flag i is set).
    void SaveToXml(QByteArray& buffer, const std::vector<bool>& selection) const;
    /// Writes the whole list into the library file.
    bool Save();
    /// Imports a library archive or a plain Implants XML file by mode, first copying the library
    /// file aside when backup is set; false (list and file unchanged) when the source cannot be
    /// read or is no Implants document.
    bool ImportLibrary(const std::wstring& path, int mode, bool backup);
    /// Writes a new archive at path with the selected records and their meshes; false, with no
    /// file left at path, when it could not be written whole.
    bool ExportImplants(const std::wstring& path, const std::vector<bool>& selection);
    /// Writes a copy of the library file to path.
    bool ExportLibrary(const std::wstring& path);
    /// Takes in a copy with its meshes, sorts the list by name and saves.
    bool AddImplant(const ImplantSettings& parameters);
    /// Takes in copies of the models with their meshes, sorts the list by name and saves once;
    /// false (the list unchanged) when a copy cannot be had.
    bool AddImplants(const std::vector<const ImplantSettings*>& models);
    /// Replaces the record at position by a copy with its meshes and saves; false outside the list.
    bool ReplaceImplant(int position, const ImplantSettings& parameters);
    /// Removes the record at position and the meshes no other record uses, and saves.
    void RemoveImplant(int position);
    /// The record at position with its layers' meshes loaded; null outside the list.
    ImplantSettings* GetImplant(int position);
    /// Position of the first record of exactly these texts; the record count when none.
    int FindImplant(const std::wstring& producer, const std::wstring& line, const std::wstring& name) const;
    /// Whether a record of exactly these texts exists.
    bool ContainsImplant(const std::wstring& producer, const std::wstring& line, const std::wstring& name) const;
    /// The shortest longer model of the same producer, line and width; null when none.
    const ImplantSettings* GetLongerImplant(const ImplantSettings& reference) const;
    /// The longest shorter model of the same producer, line and width; null when none.
    const ImplantSettings* GetShorterImplant(const ImplantSettings& reference) const;
    /// The narrowest wider model of the same producer, line and length; null when none.
    const ImplantSettings* GetWiderImplant(const ImplantSettings& reference) const;
    /// The widest narrower model of the same producer, line and length; null when none.
    const ImplantSettings* GetNarrowerImplant(const ImplantSettings& reference) const;

    /// Number of records.
    int GetCount() const { return static_cast<int>(m_Records.size()); }
    /// The record at position without loading meshes; null outside the list.
    const ImplantSettings* GetRecord(int position) const;
    /// Records the last merge skipped.
    int GetSkippedCount() const { return m_Skipped; }
    /// Records the last merge removed because a new one replaced them.
    int GetOverwrittenCount() const { return m_Overwritten; }
    /// Records the last merge took in.
    int GetImportedCount() const { return m_Imported; }
    /// Whether a's name sorts before b's (UTF-16 code units).
    static bool ImplantNameLess(const ImplantSettings& a, const ImplantSettings& b);

private:
    // Stores the mesh bytes of every layer of the record under the layer's file name.
    void StoreMeshes(const ImplantSettings& record);
    // The neighbour by length (byLength) or width among the records of the reference's producer
    // and line that match it in the other measure; longer picks the smallest greater value.
    const ImplantSettings* GetNeighbour(const ImplantSettings& reference, bool byLength, bool greater) const;

    LibraryArchive m_Archive;
    std::vector<std::unique_ptr<ImplantSettings>> m_Records;
    int m_Skipped = 0;
    int m_Overwritten = 0;
    int m_Imported = 0;
};

} // namespace Tovo::Implants
