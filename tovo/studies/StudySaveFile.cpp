#include "tovo/studies/StudySaveFile.h"

#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <streambuf>
#include <unistd.h>
#include <vector>

namespace Tovo::Studies {

namespace {

QByteArray NativePath(const std::wstring& path)
{
    return QFile::encodeName(QString::fromStdWString(path));
}

} // namespace

// A plain buffered streambuf onto a POSIX descriptor: std::ofstream offers no fsync.
class StudySaveFile::Buffer : public std::streambuf {
public:
    Buffer(int fd, WriteHook& hook) : m_Fd(fd), m_Hook(hook), m_Data(1 << 20)
    {
        setp(m_Data.data(), m_Data.data() + m_Data.size());
    }

    bool Flush() { return sync() == 0; }

protected:
    int_type overflow(int_type ch) override
    {
        if (!WriteOut())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        // Large blocks (volume layers, mesh arrays) bypass the buffer.
        if (n >= static_cast<std::streamsize>(m_Data.size())) {
            if (!WriteOut() || !WriteAll(s, static_cast<std::size_t>(n)))
                return 0;
            return n;
        }
        return std::streambuf::xsputn(s, n);
    }

    int sync() override { return WriteOut() ? 0 : -1; }

private:
    bool WriteOut()
    {
        const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        const bool ok = WriteAll(pbase(), n);
        setp(m_Data.data(), m_Data.data() + m_Data.size());
        return ok;
    }

    bool WriteAll(const char* data, std::size_t n)
    {
        if (m_Failed)
            return false;
        if (n == 0)
            return true;
        if (m_Hook && !m_Hook(m_Offset, n)) {
            m_Failed = true;
            return false;
        }
        while (n > 0) {
            const ssize_t written = ::write(m_Fd, data, n);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_Failed = true;
                return false;
            }
            data += written;
            n -= static_cast<std::size_t>(written);
            m_Offset += static_cast<std::uint64_t>(written);
        }
        return true;
    }

    int m_Fd;
    WriteHook& m_Hook;
    std::vector<char> m_Data;
    std::uint64_t m_Offset = 0;
    bool m_Failed = false;
};

StudySaveFile::StudySaveFile(const std::wstring& target, WriteHook hook)
    : m_Target(target), m_TemporaryPath(target + L".save"), m_Hook(std::move(hook))
{
}

StudySaveFile::~StudySaveFile()
{
    if (!m_Committed)
        Discard();
}

bool StudySaveFile::Open()
{
    Discard();
    m_Fd = ::open(NativePath(m_TemporaryPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_Fd < 0)
        return false;
    m_Created = true;
    m_Buffer = std::make_unique<Buffer>(m_Fd, m_Hook);
    m_Stream = std::make_unique<std::ostream>(m_Buffer.get());
    return true;
}

std::ostream& StudySaveFile::Stream()
{
    return *m_Stream;
}

bool StudySaveFile::Commit()
{
    if (m_Fd < 0 || !m_Stream || !*m_Stream || !m_Buffer->Flush()) {
        Discard();
        return false;
    }
    const bool synced = ::fsync(m_Fd) == 0;
    const bool closed = ::close(m_Fd) == 0;
    m_Fd = -1;
    if (!synced || !closed) {
        Utils::WriteLog("StudySaveFile::Commit sync failed '%ls'", m_TemporaryPath.c_str());
        Discard();
        return false;
    }
    // rename() replaces the target atomically: there is never a moment without a complete study file.
    if (::rename(NativePath(m_TemporaryPath).constData(), NativePath(m_Target).constData()) != 0) {
        Utils::WriteLog("Error during moving '%ls' to '%ls'", m_TemporaryPath.c_str(), m_Target.c_str());
        Discard();
        return false;
    }
    // The rename itself becomes durable with the folder's entry.
    const QByteArray folder = NativePath(Utils::GetFolder(m_Target).empty() ? L"." : Utils::GetFolder(m_Target));
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    m_Committed = true;
    return true;
}

void StudySaveFile::Discard()
{
    m_Stream.reset();
    m_Buffer.reset();
    if (m_Fd >= 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
    if (m_Created) {
        ::unlink(NativePath(m_TemporaryPath).constData());
        m_Created = false;
    }
}

} // namespace Tovo::Studies
