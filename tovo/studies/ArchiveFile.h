#pragma once
// The "KPX" archive: named files in one disk file, as the implant and scan-body libraries keep them.
//
// File:   u32 header "KPX\0", then records to the end of the file.
// Record: u8 type (1 plain, 2 zlib level 1), u32 length of the rest of the record, the name
//         (u32 count n, then n scrambled UCS-4 code points), u32 uncompressed size (type 2 only)
//         and the scrambled data. Every run (the bytes of one name, the data of one record) is
//         XORed with the settings' 16-byte archive table, byte k with table byte k mod 16.

#include "tovo/utils/BufferedFileReader.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Studies {

/// A container of named files in one disk file. Opening for reading only indexes the records;
/// entries are read when asked for. Changes to an archive open for reading are kept in memory and
/// written at Close as a complete new archive that replaces the old one; an archive open for
/// writing writes each added file at once.
class ArchiveFile {
public:
    /// Closed streams, no entries, mode 0; takes the scramble table from the settings.
    ArchiveFile();
    /// Close, then releases everything.
    ~ArchiveFile();

    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    /// True when the file starts with the archive header.
    bool IsArchiveFile(const std::wstring& path);
    /// OpenForRead when forReading, else OpenForWrite.
    bool Open(const std::wstring& path, bool forReading);
    /// Indexes every record of the file (each checked against the file's size); mode 1 on success.
    bool OpenForRead(const std::wstring& path);
    /// Creates or truncates the file and writes the header; mode 2 on success.
    bool OpenForWrite(const std::wstring& path);
    /// Write mode: writes a record at once. Otherwise keeps the bytes in memory as a new entry, or
    /// as the first entry of that name unless its bytes are already equal.
    bool AddFile(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length, bool compress);
    /// AddFile with the whole content of the source file.
    bool AddFile(const std::wstring& sourcePath, const std::wstring& name, bool compress);
    /// Write mode: pushes the buffered bytes into the file; false when they could not all be
    /// written (a full disk shows only here).
    bool Flush();
    /// Read mode only: AddFile for an archive open for reading.
    bool OverwriteFile(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length, bool compress);
    /// Read mode only: drops the first entry of that name; false when absent.
    bool RemoveFile(const std::wstring& name);
    /// Read mode only: the plain bytes of the first entry of that name (release with FreeBuffer);
    /// null when absent or unreadable.
    std::uint8_t* GetFileBuffer(const std::wstring& name, std::uint32_t& length);
    /// Releases a buffer of GetFileBuffer or ReadWholeFile.
    static void FreeBuffer(std::uint8_t* buffer);
    /// Read mode only: writes every entry to a new archive at path (deleted again on failure).
    bool SaveCopyAs(const std::wstring& path);
    /// Writes pending changes of an archive open for reading (through a ".tmpiil" copy that then
    /// replaces the file), closes the streams and empties the entry list.
    void Close();
    /// The whole file (release with FreeBuffer); null when empty, unreadable or out of memory.
    static std::uint8_t* ReadWholeFile(const std::wstring& path, std::uint32_t& size);

private:
    struct Entry {
        std::wstring name;
        bool inMemory = false;
        std::uint32_t length = 0;
        std::streamoff position = 0;
        std::unique_ptr<std::uint8_t[]> bytes;
        bool compressed = false;
        std::uint32_t uncompressedSize = 0;
    };

    // Indexes a type-1 record of the given length; false on a name or size that does not fit.
    bool ReadFileChunk(std::uint32_t length);
    // Indexes a type-2 record of the given length.
    bool ReadCompressFileChunk(std::uint32_t length);
    // Writes a type-1 record.
    bool WriteFileChunk(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length);
    // Writes a type-2 record.
    bool WriteCompressFileChunk(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length);
    // Reads a scrambled name of at most limit bytes; its code-point count, 0 on failure.
    std::uint32_t ReadWStringFromStream(std::wstring& name, std::uint32_t limit);
    // Writes a scrambled name.
    bool WriteWStringToStream(const std::wstring& name);
    // Shared by AddFile and OverwriteFile; method names the caller in the log line.
    bool StoreInMemory(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length,
                       bool compress, const char* method);
    // XORs a run with the table, index from 0.
    void Scramble(std::uint8_t* bytes, std::size_t length) const;
    // The plain bytes of one entry (release with FreeBuffer); null on failure.
    std::uint8_t* ReadEntry(const Entry& entry, std::uint32_t& length);
    // The first entry of that name; null when absent.
    Entry* FindEntry(const std::wstring& name);
    // Bytes from the input stream's read position to the end of the file.
    std::uint64_t BytesLeft();

    std::ofstream m_Output;
    Utils::BufferedFileReader m_Input;
    std::wstring m_FileName;
    int m_Mode = 0;
    std::vector<Entry> m_Entries;
    bool m_Removed = false;
    std::array<std::uint8_t, 16> m_Table{};
    std::uint64_t m_InputSize = 0;
};

} // namespace Tovo::Studies
