/*
 * Reads and writes an archive of named files: a four-byte header, then records of a type byte, a
 * little-endian length and a payload. Opening for reading (m_Mode 1) only indexes the records;
 * contents are fetched from m_Input on request. Changes to such an archive stay in m_Entries until
 * Close, which writes a full copy beside it and renames that over the old file. When writing
 * (m_Mode 2), each added file goes straight to m_Output. Names and contents pass through Scramble,
 * after compression on writing and before decompression on reading.
 */
#include "tovo/studies/ArchiveFile.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Compression.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace Tovo::Studies {

namespace {

constexpr std::uint32_t kHeader = 0x0058504Bu; // "KPX\0", first character in the lowest byte
// A plain payload is the name's character count, the name and the content. A compressed one has
// the uncompressed size between the name and the packed content.
constexpr std::uint8_t kPlainRecord = 1;
constexpr std::uint8_t kCompressedRecord = 2;
using Utils::NativePath;

// Assembles the value byte by byte, so the result does not depend on the host's byte order: 01 02
// 00 00 gives 513. On failure value is left unchanged.
bool ReadU32(std::istream& stream, std::uint32_t& value)
{
    unsigned char b[4];
    if (!stream.read(reinterpret_cast<char*>(b), 4))
        return false;
    value = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
    return true;
}

// Writes the byte order that ReadU32 expects, lowest byte first.
bool WriteU32(std::ostream& stream, std::uint32_t value)
{
    const char b[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 24)};
    return static_cast<bool>(stream.write(b, 4));
}

bool WriteU8(std::ostream& stream, std::uint8_t value)
{
    return static_cast<bool>(stream.put(static_cast<char>(value)));
}

// Puts the finished copy in the archive's place so that a crash leaves either the old or the new
// archive: the copy reaches the disk first, then one rename replaces the target.
bool ReplaceWithCopy(const std::wstring& copy, const std::wstring& target)
{
    const std::string copyPath = NativePath(copy);
    const int fd = ::open(copyPath.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    // Without the sync the rename could reach the disk before the data, and a crash would leave an
    // incomplete file under the archive's name.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // The rename replaces the target in one step only within one file system; Close meets this by
    // putting the copy next to the archive.
    return synced && std::rename(copyPath.c_str(), NativePath(target).c_str()) == 0;
}

} // namespace

ArchiveFile::ArchiveFile() : m_Table(ApplicationSettings::Settings::Instance().ArchiveScrambleKey) {}

// Destroying the object can rewrite the archive, because Close saves pending changes.
ArchiveFile::~ArchiveFile()
{
    Close();
}

// Checks the four header bytes and nothing after them. It borrows m_Input and leaves it closed, so
// use it on an object that is not reading an archive.
bool ArchiveFile::IsArchiveFile(const std::wstring& path)
{
    m_Input.clear();
    m_Input.Open(path);
    std::uint32_t header = 0;
    const bool ok = m_Input.IsOpen() && ReadU32(m_Input, header) && header == kHeader;
    m_Input.Close();
    m_Input.clear();
    return ok;
}

bool ArchiveFile::Open(const std::wstring& path, bool forReading)
{
    return forReading ? OpenForRead(path) : OpenForWrite(path);
}

// Walks all records once and notes where each content lies, without loading it. Entries held from
// before are dropped unsaved, so Close comes first when changes are pending.
bool ArchiveFile::OpenForRead(const std::wstring& path)
{
    m_Entries.clear();
    if (m_Input.IsOpen())
        m_Input.Close();
    m_Input.clear();
    m_Input.Open(path);
    if (!m_Input.IsOpen()) {
        Utils::WriteLog("ArchiveFile::OpenForRead open file error");
        return false;
    }
    // The size is taken once here; BytesLeft measures each record's length against it.
    m_Input.seekg(0, std::ios::end);
    const std::streamoff end = m_Input.tellg();
    if (end < 0) {
        Utils::WriteLog("ArchiveFile::OpenForRead open file error");
        m_Input.Close();
        return false;
    }
    m_InputSize = static_cast<std::uint64_t>(end);
    m_Input.seekg(0, std::ios::beg);
    std::uint32_t header = 0;
    if (!ReadU32(m_Input, header)) {
        Utils::WriteLog("ArchiveFile::OpenForRead read header error");
        m_Input.Close();
        return false;
    }
    if (header != kHeader) {
        Utils::WriteLog("ArchiveFile::OpenForRead unknown header error");
        m_Input.Close();
        return false;
    }
    for (;;) {
        // Records of other kinds that lie wholly in the bytes read ahead (the runs of empty
        // records of a damaged or sparse file) are passed over there, without a stream call each.
        const std::string_view ahead = m_Input.Ahead();
        std::size_t walked = 0;
        // Five bytes are a record's type and length. Having at least that many left also keeps the
        // subtraction in the length check from wrapping below zero.
        while (ahead.size() - walked >= 5) {
            const auto* record = reinterpret_cast<const unsigned char*>(ahead.data() + walked);
            const std::uint32_t length = std::uint32_t(record[1]) | (std::uint32_t(record[2]) << 8) |
                (std::uint32_t(record[3]) << 16) | (std::uint32_t(record[4]) << 24);
            // Records with content, and those reaching past the bytes read ahead, are left to the
            // stream code below, which can read and seek beyond them.
            if (record[0] == kPlainRecord || record[0] == kCompressedRecord || length > ahead.size() - walked - 5)
                break;
            // A record of another kind with length 3 takes 5 + 3 = 8 bytes.
            walked += 5 + static_cast<std::size_t>(length);
            if (length == 0)
                walked += Utils::BufferedFileReader::RepeatedRecords(ahead, walked - 5, 5);
        }
        if (walked > 0) {
            // Consuming moves the stream past the walked records. The loop then starts again, so
            // that a new stretch read ahead is walked before the stream is used.
            m_Input.Consume(walked);
            continue;
        }
        const int type = m_Input.get();
        // The only successful way out: the file may end where a record would start, but not inside
        // one. Reaching the end leaves the stream in a failed state, hence the clear.
        if (type == std::char_traits<char>::eof()) {
            m_Input.clear();
            m_Mode = 1;
            m_FileName = path;
            return true;
        }
        std::uint32_t length = 0;
        // A record must end inside the file: library files come from outside.
        if (!ReadU32(m_Input, length) || length > BytesLeft()) {
            Utils::WriteLog("ArchiveFile::OpenForRead read chunk length error");
            break;
        }
        if (type == kPlainRecord) {
            if (!ReadFileChunk(length)) {
                Utils::WriteLog("ArchiveFile::OpenForRead read file chunk error");
                break;
            }
        } else if (type == kCompressedRecord) {
            if (!ReadCompressFileChunk(length)) {
                Utils::WriteLog("ArchiveFile::OpenForRead read compress file chunk error");
                break;
            }
        } else if (!m_Input.seekg(length, std::ios::cur)) {
            Utils::WriteLog("ArchiveFile::OpenForRead seek error");
            break;
        }
    }
    m_Input.Close();
    return false;
}

// Indexes a plain record and leaves the stream at the start of the next one. A record without a
// name is refused, as a name length of 0 also stands for a read error.
bool ArchiveFile::ReadFileChunk(std::uint32_t length)
{
    Entry entry;
    const std::uint32_t n = ReadWStringFromStream(entry.name, length);
    if (n == 0) {
        Utils::WriteLog("ArchiveFile::ReadFileChunk read file name error");
        return false;
    }
    // What remains after the count and the name is the content: a record of length 30 with a
    // 5-character name has 30 - 4 - 20 = 6 bytes. ReadWStringFromStream has checked that the name
    // fits, so this cannot go below zero.
    entry.length = length - 4 - 4 * n;
    entry.position = m_Input.tellg();
    if (!m_Input.seekg(entry.length, std::ios::cur)) {
        Utils::WriteLog("ArchiveFile::ReadFileChunk seek error");
        return false;
    }
    m_Entries.push_back(std::move(entry));
    return true;
}

bool ArchiveFile::ReadCompressFileChunk(std::uint32_t length)
{
    Entry entry;
    entry.compressed = true;
    // The 4 bytes held back from the limit are the uncompressed size that follows the name, so a
    // name cannot claim them.
    const std::uint32_t n = length < 4 ? 0 : ReadWStringFromStream(entry.name, length - 4);
    if (n == 0) {
        Utils::WriteLog("ArchiveFile::ReadCompressFileChunk read file name error");
        return false;
    }
    // This is the packed size: a record of length 100 with a 7-character name leaves 100 - 8 - 28
    // = 64 bytes.
    entry.length = length - 8 - 4 * n;
    // ReadEntry allocates as many bytes as this field says, so a size that the packed data could
    // not inflate to is refused here. The product is formed in 64 bits and cannot wrap.
    if (!ReadU32(m_Input, entry.uncompressedSize) ||
        entry.uncompressedSize > std::uint64_t{entry.length} * Utils::kMaxInflateRatio + 64) {
        Utils::WriteLog("ArchiveFile::ReadCompressFileChunk read file size error");
        return false;
    }
    entry.position = m_Input.tellg();
    if (!m_Input.seekg(entry.length, std::ios::cur)) {
        Utils::WriteLog("ArchiveFile::ReadCompressFileChunk seek error");
        return false;
    }
    m_Entries.push_back(std::move(entry));
    return true;
}

// Reads a character count and then four scrambled bytes per character, taking at most limit bytes
// in all. Returns the number of characters, or 0 for an empty name as well as for any failure.
std::uint32_t ArchiveFile::ReadWStringFromStream(std::wstring& name, std::uint32_t limit)
{
    std::uint32_t n = 0;
    if (limit < 4 || !ReadU32(m_Input, n)) {
        Utils::WriteLog("ArchiveFile::ReadWStringFromStream read error (1)");
        return 0;
    }
    // In 32 bits a count of 0x40000000 times 4 would wrap to 0 and pass. The check also comes
    // before the allocation, so the buffer is never larger than the record.
    if (std::uint64_t{n} * 4 > limit - 4) {
        Utils::WriteLog("ArchiveFile::ReadWStringFromStream read error (2)");
        return 0;
    }
    std::vector<std::uint8_t> bytes(std::size_t{n} * 4);
    if (!m_Input.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Utils::WriteLog("ArchiveFile::ReadWStringFromStream read error (2)");
        return 0;
    }
    // The count itself is stored unscrambled; only the characters are turned back.
    Scramble(bytes.data(), bytes.size());
    name.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* b = bytes.data() + 4 * std::size_t{i};
        name[i] = static_cast<wchar_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                       std::uint32_t{b[3]} << 24);
    }
    return n;
}

// The counterpart of ReadWStringFromStream: each character becomes four bytes, lowest first, so
// that L'A' is 41 00 00 00 before scrambling.
bool ArchiveFile::WriteWStringToStream(const std::wstring& name)
{
    std::vector<std::uint8_t> bytes(name.size() * 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(name[i]);
        bytes[4 * i] = static_cast<std::uint8_t>(c);
        bytes[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
        bytes[4 * i + 2] = static_cast<std::uint8_t>(c >> 16);
        bytes[4 * i + 3] = static_cast<std::uint8_t>(c >> 24);
    }
    Scramble(bytes.data(), bytes.size());
    if (!WriteU32(m_Output, static_cast<std::uint32_t>(name.size())) ||
        !m_Output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Utils::WriteLog("ArchiveFile::WriteWStringToStream write error (1)");
        return false;
    }
    return true;
}

// Empties a file that already exists at path. The mode changes to writing only once the header is
// out, so AddFile does not write records to a file without one.
bool ArchiveFile::OpenForWrite(const std::wstring& path)
{
    if (m_Output.is_open())
        m_Output.close();
    m_Output.clear();
    m_Output.open(NativePath(path), std::ios::binary | std::ios::trunc);
    if (!m_Output.is_open() || !WriteU32(m_Output, kHeader))
        return false;
    m_Mode = 2;
    m_FileName = path;
    return true;
}

bool ArchiveFile::AddFile(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length, bool compress)
{
    // When writing, the record goes out now and the bytes are not kept. Otherwise the content is
    // held in memory and reaches the file when Close rewrites the archive.
    if (m_Mode == 2) {
        if (!bytes || length == 0) {
            Utils::WriteLog("ArchiveFile::AddFile file not found");
            return false;
        }
        return compress ? WriteCompressFileChunk(name, bytes, length) : WriteFileChunk(name, bytes, length);
    }
    return StoreInMemory(name, bytes, length, compress, "ArchiveFile::AddFile");
}

bool ArchiveFile::AddFile(const std::wstring& sourcePath, const std::wstring& name, bool compress)
{
    std::uint32_t size = 0;
    std::uint8_t* bytes = ReadWholeFile(sourcePath, size);
    // AddFile has written or copied the bytes by the time it returns, so the buffer can be freed
    // whatever the result.
    const bool ok = AddFile(name, bytes, size, compress);
    FreeBuffer(bytes);
    return ok;
}

// Works only on an archive opened for reading. A name that is not there yet is added as a new
// entry.
bool ArchiveFile::OverwriteFile(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length,
                                bool compress)
{
    if (m_Mode != 1)
        return false;
    return StoreInMemory(name, bytes, length, compress, "ArchiveFile::OverwriteFile");
}

bool ArchiveFile::StoreInMemory(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length,
                                bool compress, const char* method)
{
    if (length > 0 && !bytes)
        return false;
    Entry* entry = FindEntry(name);
    if (entry) {
        std::uint32_t storedLength = 0;
        std::uint8_t* stored = GetFileBuffer(name, storedLength);
        // Identical content counts as done and leaves the entry unmarked, so Close does not
        // rewrite the archive for it. The compress wish is not compared.
        const bool same = stored && storedLength == length && std::memcmp(stored, bytes, length) == 0;
        FreeBuffer(stored);
        if (same)
            return true;
    }
    // The copy is made before the entry is touched, so running out of memory leaves the entries as
    // they were.
    std::unique_ptr<std::uint8_t[]> copy(new (std::nothrow) std::uint8_t[length > 0 ? length : 1]);
    if (!copy) {
        Utils::WriteLog("%s memory error (1)", method);
        return false;
    }
    if (length > 0)
        std::memcpy(copy.get(), bytes, length);
    if (!entry) {
        m_Entries.emplace_back();
        entry = &m_Entries.back();
        entry->name = name;
    }
    entry->bytes = std::move(copy);
    // For an entry in memory this is the plain length, even with compressed set, because packing
    // happens only when the archive is written. For an entry in the file it is the stored length.
    entry->length = length;
    entry->inMemory = true;
    entry->compressed = compress;
    return true;
}

// Takes the first entry of that name off the list; the file itself changes only in Close.
bool ArchiveFile::RemoveFile(const std::wstring& name)
{
    if (m_Mode != 1)
        return false;
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        if (it->name == name) {
            m_Entries.erase(it);
            // An erased entry leaves no trace in m_Entries, so this flag is what tells Close to
            // rewrite the archive.
            m_Removed = true;
            return true;
        }
    }
    return false;
}

// Answers only for an archive opened for reading, with the first entry of that name. The caller
// owns the result and returns it through FreeBuffer; length is set only on success.
std::uint8_t* ArchiveFile::GetFileBuffer(const std::wstring& name, std::uint32_t& length)
{
    const Entry* entry = m_Mode == 1 ? FindEntry(name) : nullptr;
    return entry ? ReadEntry(*entry, length) : nullptr;
}

std::uint8_t* ArchiveFile::ReadEntry(const Entry& entry, std::uint32_t& length)
{
    // An entry changed since opening answers with its new bytes, not with what the file still holds.
    if (entry.inMemory) {
        // The caller gets a copy of its own, so freeing it does not touch the entry.
        auto* copy = new (std::nothrow) std::uint8_t[entry.length > 0 ? entry.length : 1];
        if (!copy) {
            Utils::WriteLog("ArchiveFile::GetFileBuffer memory error");
            return nullptr;
        }
        if (entry.length > 0)
            std::memcpy(copy, entry.bytes.get(), entry.length);
        length = entry.length;
        return copy;
    }
    // A failed state left by an earlier read would make the seek fail as well.
    m_Input.clear();
    if (!m_Input.seekg(entry.position)) {
        Utils::WriteLog("ArchiveFile::GetFileBuffer seek error");
        return nullptr;
    }
    std::unique_ptr<std::uint8_t[]> stored(new (std::nothrow) std::uint8_t[entry.length > 0 ? entry.length : 1]);
    if (!stored) {
        Utils::WriteLog("ArchiveFile::GetFileBuffer memory error");
        return nullptr;
    }
    if (!m_Input.read(reinterpret_cast<char*>(stored.get()), entry.length)) {
        Utils::WriteLog("ArchiveFile::GetFileBuffer read error");
        return nullptr;
    }
    // Unscrambling comes before inflating, because writing packs first and scrambles the packed
    // bytes.
    Scramble(stored.get(), entry.length);
    if (!entry.compressed) {
        length = entry.length;
        return stored.release();
    }
    std::unique_ptr<std::uint8_t[]> plain(
        new (std::nothrow) std::uint8_t[entry.uncompressedSize > 0 ? entry.uncompressedSize : 1]);
    if (!plain) {
        Utils::WriteLog("ArchiveFile::GetFileBuffer memory error (2)");
        return nullptr;
    }
    // Goes in as the room in plain and is read back afterwards as the length of the result.
    std::size_t plainLength = entry.uncompressedSize;
    if (!Utils::Uncompress(plain.get(), &plainLength, stored.get(), entry.length)) {
        Utils::WriteLog("ArchiveFile::GetFileBuffer uncompress error");
        return nullptr;
    }
    length = static_cast<std::uint32_t>(plainLength);
    return plain.release();
}

// Matches the new[] of ReadEntry and ReadWholeFile; null is allowed, so callers need not check a
// failed read first.
void ArchiveFile::FreeBuffer(std::uint8_t* buffer)
{
    delete[] buffer;
}

bool ArchiveFile::WriteFileChunk(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length)
{
    if (!WriteU8(m_Output, kPlainRecord)) {
        Utils::WriteLog("ArchiveFile::WriteFileChunk write error (1)");
        return false;
    }
    // The length covers everything after itself: 5 characters and 6 bytes of content give 4 + 20 +
    // 6 = 30, which ReadFileChunk takes apart again.
    if (!WriteU32(m_Output, static_cast<std::uint32_t>(4 + 4 * name.size() + length))) {
        Utils::WriteLog("ArchiveFile::WriteFileChunk write error (2)");
        return false;
    }
    if (!WriteWStringToStream(name)) {
        Utils::WriteLog("ArchiveFile::WriteFileChunk write error (3)");
        return false;
    }
    // The bytes belong to the caller and are const, so a copy is scrambled.
    std::vector<std::uint8_t> scrambled(bytes, bytes + length);
    Scramble(scrambled.data(), scrambled.size());
    if (!m_Output.write(reinterpret_cast<const char*>(scrambled.data()), length)) {
        Utils::WriteLog("ArchiveFile::WriteFileChunk write error (4)");
        return false;
    }
    return true;
}

bool ArchiveFile::WriteCompressFileChunk(const std::wstring& name, const std::uint8_t* bytes, std::uint32_t length)
{
    // Room for the worst case, as packing can make some content longer; Compress then puts the
    // real length in its place.
    std::size_t packedLength = Utils::CompressBound(length);
    std::unique_ptr<std::uint8_t[]> packed(new (std::nothrow) std::uint8_t[packedLength]);
    if (!packed) {
        Utils::WriteLog("ArchiveFile::WriteCompressFileChunk memory error");
        return false;
    }
    // Packing comes before any output, because the record's length precedes its content. A failure
    // up to here writes nothing.
    if (!Utils::Compress(packed.get(), &packedLength, bytes, length)) {
        Utils::WriteLog("ArchiveFile::WriteCompressFileChunk compress error");
        return false;
    }
    if (!WriteU8(m_Output, kCompressedRecord)) {
        Utils::WriteLog("ArchiveFile::WriteCompressFileChunk write error (1)");
        return false;
    }
    // The 8 bytes are the name's count and the uncompressed size: 7 characters and 64 packed bytes
    // give 8 + 28 + 64 = 100.
    if (!WriteU32(m_Output, static_cast<std::uint32_t>(8 + 4 * name.size() + packedLength))) {
        Utils::WriteLog("ArchiveFile::WriteCompressFileChunk write error (2)");
        return false;
    }
    if (!WriteWStringToStream(name)) {
        Utils::WriteLog("ArchiveFile::WriteCompressFileChunk write error (3)");
        return false;
    }
    if (!WriteU32(m_Output, length)) {
        Utils::WriteLog("ArchiveFile::WriteCompressFileChunk write error (4)");
        return false;
    }
    // The packed buffer is this method's own, so it is scrambled in place.
    Scramble(packed.get(), packedLength);
    if (!m_Output.write(reinterpret_cast<const char*>(packed.get()), static_cast<std::streamsize>(packedLength))) {
        Utils::WriteLog("ArchiveFile::WriteCompressFileChunk write error (5)");
        return false;
    }
    return true;
}

// Writes the current entries, changed or not, to a new archive through a second ArchiveFile.
// Records of other kinds are not entries and do not carry over. A failing entry does not stop the
// loop, so each one is logged, but the incomplete copy is deleted at the end.
bool ArchiveFile::SaveCopyAs(const std::wstring& path)
{
    if (m_Mode != 1 || !m_Input.IsOpen())
        return false;
    ArchiveFile copy;
    if (!copy.OpenForWrite(path))
        return false;
    bool result = true;
    for (const Entry& entry : m_Entries) {
        if (entry.inMemory) {
            // The bytes in memory are plain, and AddFile packs them now if the entry asks for it.
            if (!copy.AddFile(entry.name, entry.bytes.get(), entry.length, entry.compressed)) {
                Utils::WriteLog("ArchiveFile::SaveCopyAs Error during creating new archive file (1)");
                result = false;
            }
            continue;
        }
        // The entry itself, not the first of its name: duplicate names keep their own bytes.
        std::uint32_t length = 0;
        std::uint8_t* bytes = ReadEntry(entry, length);
        if (!bytes || !copy.AddFile(entry.name, bytes, length, entry.compressed)) {
            Utils::WriteLog("ArchiveFile::SaveCopyAs Error during creating new archive file (2)");
            result = false;
        }
        FreeBuffer(bytes);
    }
    // Closing reports no error, so the flush is the last chance to notice that the copy did not
    // fully reach the file.
    if (!copy.Flush())
        result = false;
    // Closed before the deletion here and before the caller renames the file.
    copy.Close();
    if (!result)
        Utils::DeleteFile(path);
    return result;
}

bool ArchiveFile::Flush()
{
    // Buffered bytes may fail only when they reach the file.
    return m_Mode == 2 && m_Output.is_open() && m_Output.flush();
}

// Saves pending changes of an archive opened for reading, then closes whichever stream is in use.
// It returns nothing, so a failed save shows only in the log; the old archive then stays in place.
void ArchiveFile::Close()
{
    if (m_Mode == 1 && m_Input.IsOpen()) {
        bool changed = m_Removed;
        for (const Entry& entry : m_Entries)
            changed = changed || entry.inMemory;
        if (changed) {
            const std::wstring copy = Utils::ChangeFileExtension(m_FileName, L".tmpiil");
            // The input must still be open here, because unchanged entries are read from the old
            // archive while the copy is written.
            if (SaveCopyAs(copy)) {
                m_Input.Close();
                if (!ReplaceWithCopy(copy, m_FileName)) {
                    Utils::WriteLog("ArchiveFile::Close replace error");
                    Utils::DeleteFile(copy);
                }
            }
        }
        m_Input.Close();
    } else if (m_Output.is_open()) {
        m_Output.close();
    }
    m_Entries.clear();
}

// Null for a missing, empty or unreadable file and for one too long for a 32-bit length. The size
// is set only on success, and the caller frees the bytes with FreeBuffer.
std::uint8_t* ArchiveFile::ReadWholeFile(const std::wstring& path, std::uint32_t& size)
{
    const std::int64_t fileSize = Utils::GetFileSize(path);
    if (fileSize <= 0 || fileSize > std::int64_t{UINT32_MAX})
        return nullptr;
    std::ifstream file(NativePath(path), std::ios::binary);
    if (!file.is_open())
        return nullptr;
    auto* bytes = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(fileSize)];
    if (!bytes)
        return nullptr;
    if (!file.read(reinterpret_cast<char*>(bytes), fileSize)) {
        delete[] bytes;
        return nullptr;
    }
    size = static_cast<std::uint32_t>(fileSize);
    return bytes;
}

// XOR with a repeating table undoes itself, so the same call serves reading and writing. Each call
// starts at the table's first byte, so a name or content must be passed whole, from its start,
// both ways. With a table of 3 bytes, byte 4 uses entry 1. The table must not be empty.
void ArchiveFile::Scramble(std::uint8_t* bytes, std::size_t length) const
{
    for (std::size_t k = 0; k < length; ++k)
        bytes[k] ^= m_Table[k % m_Table.size()];
}

// The first match wins when names repeat. Use the pointer before entries are added or removed.
ArchiveFile::Entry* ArchiveFile::FindEntry(const std::wstring& name)
{
    for (Entry& entry : m_Entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::uint64_t ArchiveFile::BytesLeft()
{
    // The position is negative when the stream has failed. That case and a position past the end
    // give 0 instead of a wrapped, huge remainder, so a record with any content is then refused.
    const std::streamoff position = m_Input.tellg();
    return position < 0 || static_cast<std::uint64_t>(position) > m_InputSize
               ? 0
               : m_InputSize - static_cast<std::uint64_t>(position);
}

} // namespace Tovo::Studies
