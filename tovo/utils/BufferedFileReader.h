#pragma once
// Input stream over one file that keeps a read buffer across seeks: a seek that lands inside the
// bytes already read moves in the buffer instead of reading them again, and a forward skip past
// them reads nothing until the next read. Chunk and element walks over damaged or sparse files
// (millions of empty records) therefore read each byte once. Large reads go straight from the
// file into the caller's memory. Positions and sizes are 64-bit.

#include "tovo/utils/LargeArray.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

namespace Tovo::Utils {

class BufferedFileReader : public std::istream {
public:
    /// A reader with no file open (every read fails until Open).
    BufferedFileReader();
    /// A reader of the file at path; the stream has failbit set when it cannot be opened.
    explicit BufferedFileReader(const std::wstring& path);
    ~BufferedFileReader() override;
    BufferedFileReader(const BufferedFileReader&) = delete;
    BufferedFileReader& operator=(const BufferedFileReader&) = delete;

    /// Opens the regular file at path for reading from its start (closing any file open before)
    /// and clears the stream state; false (failbit set) when it is missing, unreadable or no
    /// regular file (a folder), or when the reader has no memory for its buffer.
    bool Open(const std::wstring& path);
    /// True while a file is open.
    bool IsOpen() const { return m_Buffer.IsOpen(); }
    /// Closes the file; the stream state is kept.
    void Close() { m_Buffer.Close(); }
    /// The file's size in bytes when it was opened (0 when none is open).
    std::int64_t Size() const { return m_Buffer.Size(); }
    /// The bytes read ahead and not handed out yet, reading a block first when there are none;
    /// empty at the end of the file. A walk over many small records looks at them here and
    /// moves on with Consume, without a stream call per record.
    std::string_view Ahead() { return m_Buffer.Ahead(); }
    /// Hands out n of the bytes Ahead gave (n no more than their count).
    void Consume(std::size_t n) { m_Buffer.Consume(n); }
    /// Passes over the chunks (a little-endian 32-bit id and length, then length bytes) that lie
    /// wholly in the bytes read ahead, as long as skip(id) holds for each; returns the bytes
    /// passed over, 0 when the next chunk is read or reaches past the bytes read ahead. The runs
    /// of one id in a damaged or sparse file ask skip once.
    template <class Skip>
    std::size_t SkipChunksAhead(Skip&& skip)
    {
        const std::string_view ahead = Ahead();
        std::size_t walked = 0;
        std::uint32_t skippedId = 0;
        bool skippedIdKnown = false;
        while (ahead.size() - walked >= 8) {
            const auto* head = reinterpret_cast<const unsigned char*>(ahead.data() + walked);
            const std::uint32_t id = LittleEndian32(head);
            const std::uint32_t length = LittleEndian32(head + 4);
            if (length > ahead.size() - walked - 8)
                break;
            if (!skippedIdKnown || id != skippedId) {
                if (!skip(id))
                    break;
                skippedId = id;
                skippedIdKnown = true;
            }
            walked += 8 + static_cast<std::size_t>(length);
            if (length == 0)
                walked += RepeatedRecords(ahead, walked - 8, 8);
        }
        Consume(walked);
        return walked;
    }

    /// The bytes of ahead after the record of size bytes at from that repeat it, in whole blocks
    /// of records: a run of one empty record (zeros in a sparse file) is compared block by block,
    /// not record by record. Size is at most 4096.
    static std::size_t RepeatedRecords(std::string_view ahead, std::size_t from, std::size_t size);

private:
    static std::uint32_t LittleEndian32(const unsigned char* b)
    {
        return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    }

    class Buffer : public std::streambuf {
    public:
        Buffer();
        ~Buffer() override;
        bool Open(const std::string& nativePath);
        void Close();
        bool IsOpen() const { return m_File >= 0; }
        std::int64_t Size() const { return m_Size; }
        std::string_view Ahead();
        void Consume(std::size_t n) { gbump(static_cast<int>(n)); }

    protected:
        int_type underflow() override;
        std::streamsize xsgetn(char_type* data, std::streamsize count) override;
        pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override;
        pos_type seekpos(pos_type position, std::ios::openmode which) override;

    private:
        // The file position of the next byte handed out.
        std::int64_t Position() const { return m_BufferStart + (gptr() - eback()); }
        // Empties the buffer and puts the next read at position.
        void Restart(std::int64_t position);
        // Reads up to count bytes at position into data; the number read (0 at the end or on an error).
        std::int64_t ReadAt(char* data, std::int64_t count, std::int64_t position);

        int m_File = -1;
        std::int64_t m_Size = 0;
        std::int64_t m_BufferStart = 0; // file position of the buffer's first byte
        PageAlignedBytes m_Bytes; // 1 MiB; null when the memory could not be had
    };

    Buffer m_Buffer;
};

} // namespace Tovo::Utils
