#include "tovo/utils/BufferedFileReader.h"

#include "tovo/utils/Log.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovo::Utils {

namespace {

// Big enough that a walk over small records reads in large blocks, small enough to stay in cache.
constexpr std::int64_t kBufferBytes = 1024 * 1024;

// The block the last reader closed on this thread. A series load opens one reader per file on
// each worker: a block handed on stays mapped and in the caches, where a new one would be mapped
// afresh, its pages faulted in by the read and unmapped again when the reader goes.
thread_local PageAlignedBytes t_SpareBlock;

PageAlignedBytes TakeBlock()
{
    if (t_SpareBlock)
        return std::move(t_SpareBlock);
    return NewPageAlignedBytes(static_cast<std::size_t>(kBufferBytes));
}

} // namespace

BufferedFileReader::BufferedFileReader() : std::istream(nullptr)
{
    rdbuf(&m_Buffer);
}

BufferedFileReader::BufferedFileReader(const std::wstring& path) : BufferedFileReader()
{
    Open(path);
}

BufferedFileReader::~BufferedFileReader() = default;

bool BufferedFileReader::Open(const std::wstring& path)
{
    clear();
    if (!m_Buffer.Open(QFile::encodeName(QString::fromStdWString(path)).toStdString())) {
        setstate(std::ios::failbit);
        return false;
    }
    return true;
}

BufferedFileReader::Buffer::Buffer() : m_Bytes(TakeBlock()) {}

BufferedFileReader::Buffer::~Buffer()
{
    Close();
    if (!t_SpareBlock)
        t_SpareBlock = std::move(m_Bytes);
}

bool BufferedFileReader::Buffer::Open(const std::string& nativePath)
{
    Close();
    if (!m_Bytes) {
        WriteLog("BufferedFileReader::Open no memory for the read buffer");
        return false;
    }
    const int file = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return false;
    }
    m_File = file;
    m_Size = static_cast<std::int64_t>(status.st_size);
    Restart(0);
    return true;
}

void BufferedFileReader::Buffer::Close()
{
    if (m_File >= 0)
        ::close(m_File);
    m_File = -1;
    m_Size = 0;
    Restart(0);
}

void BufferedFileReader::Buffer::Restart(std::int64_t position)
{
    m_BufferStart = position;
    setg(m_Bytes.get(), m_Bytes.get(), m_Bytes.get());
}

std::int64_t BufferedFileReader::Buffer::ReadAt(char* data, std::int64_t count, std::int64_t position)
{
    std::int64_t done = 0;
    while (m_File >= 0 && done < count) {
        // One call reads at most about 2 GiB on Linux; larger reads take several.
        const std::size_t part = static_cast<std::size_t>(std::min<std::int64_t>(count - done, 1 << 30));
        const ssize_t got = ::pread(m_File, data + done, part, static_cast<off_t>(position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

BufferedFileReader::Buffer::int_type BufferedFileReader::Buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const std::int64_t position = Position();
    Restart(position);
    const std::int64_t got = ReadAt(m_Bytes.get(), kBufferBytes, position);
    if (got <= 0)
        return traits_type::eof();
    setg(m_Bytes.get(), m_Bytes.get(), m_Bytes.get() + got);
    return traits_type::to_int_type(*gptr());
}

std::size_t BufferedFileReader::RepeatedRecords(std::string_view ahead, std::size_t from, std::size_t size)
{
    // Each block equal to the block one record before it carries the repetition on.
    const std::size_t block = 4096 / size * size;
    const char* data = ahead.data() + from;
    std::size_t repeated = 0;
    while (from + size + repeated + block <= ahead.size() &&
           std::memcmp(data + repeated, data + size + repeated, block) == 0)
        repeated += block;
    return repeated;
}

std::string_view BufferedFileReader::Buffer::Ahead()
{
    if (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof()))
        return {};
    return std::string_view(gptr(), static_cast<std::size_t>(egptr() - gptr()));
}

std::streamsize BufferedFileReader::Buffer::xsgetn(char_type* data, std::streamsize count)
{
    std::streamsize done = 0;
    while (done < count) {
        const std::streamsize buffered = egptr() - gptr();
        if (buffered > 0) {
            const std::streamsize n = std::min(buffered, count - done);
            std::memcpy(data + done, gptr(), static_cast<std::size_t>(n));
            gbump(static_cast<int>(n));
            done += n;
            continue;
        }
        if (count - done >= kBufferBytes) {
            // A large read skips the buffer: straight from the file into the caller's memory.
            const std::int64_t position = Position();
            const std::int64_t got = ReadAt(data + done, count - done, position);
            Restart(position + got);
            done += got;
            break;
        }
        if (traits_type::eq_int_type(underflow(), traits_type::eof()))
            break;
    }
    return done;
}

BufferedFileReader::Buffer::pos_type BufferedFileReader::Buffer::seekoff(off_type offset, std::ios::seekdir direction,
                                                                         std::ios::openmode which)
{
    const std::int64_t base = direction == std::ios::beg ? 0 : direction == std::ios::cur ? Position() : m_Size;
    return seekpos(pos_type(off_type(base + offset)), which);
}

BufferedFileReader::Buffer::pos_type BufferedFileReader::Buffer::seekpos(pos_type position, std::ios::openmode which)
{
    const std::int64_t target = static_cast<std::int64_t>(off_type(position));
    if (m_File < 0 || !(which & std::ios::in) || target < 0)
        return pos_type(off_type(-1));
    // Inside the bytes read already: move in the buffer, nothing is read again.
    if (target >= m_BufferStart && target <= m_BufferStart + (egptr() - eback()))
        setg(eback(), eback() + (target - m_BufferStart), egptr());
    else
        Restart(target);
    return position;
}

} // namespace Tovo::Utils
