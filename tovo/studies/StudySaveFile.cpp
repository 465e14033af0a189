#include "tovo/studies/StudySaveFile.h"

#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tovo::Studies {

namespace {

using Utils::NativePath;

// Links followed before a chain counts as a loop, as the kernel does (ELOOP).
constexpr int MaxLinkHops = 40;

// The file a save replaces: a symbolic link is saved through, into the file it names (the link
// stays a link), also when that file does not exist yet; any other path is itself. Empty for a
// chain of links that does not end.
std::wstring ReplacedFile(const std::wstring& target)
{
    QString path = QString::fromStdWString(target);
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path.toStdWString();
        path = info.symLinkTarget();
    }
    return {};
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
    : m_Target(ReplacedFile(target)), m_TemporaryPath(m_Target.empty() ? m_Target : m_Target + L".save"), m_Hook(std::move(hook))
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
    if (m_Target.empty()) {
        Utils::WriteLog("StudySaveFile::Open the links at the study's path do not end in a file");
        return false;
    }
    // The new file keeps the permissions of the one it replaces; a read-only file is not replaced.
    struct stat replaced {};
    const bool exists = ::stat(NativePath(m_Target).c_str(), &replaced) == 0;
    const mode_t permissions = exists ? (replaced.st_mode & 07777) : 0644;
    if (exists && (permissions & 0222) == 0) {
        Utils::WriteLog("Study file '%ls' is read-only: it is not replaced (save it under another name)", m_Target.c_str());
        return false;
    }
    // The temporary file is always a new file: never opened through a link planted at its name.
    // A stale one (an interrupted save, or a link in its place) is removed, not followed.
    const std::string temporary = NativePath(m_TemporaryPath);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    m_Fd = ::open(temporary.c_str(), flags, permissions);
    if (m_Fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0)
        m_Fd = ::open(temporary.c_str(), flags, permissions);
    if (m_Fd < 0)
        return false;
    m_Created = true;
    // Set again on the descriptor: the file-creation mask may have narrowed them at open.
    if (exists && ::fchmod(m_Fd, permissions) != 0) {
        Discard();
        return false;
    }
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
    if (::rename(NativePath(m_TemporaryPath).c_str(), NativePath(m_Target).c_str()) != 0) {
        Utils::WriteLog("Error during moving '%ls' to '%ls'", m_TemporaryPath.c_str(), m_Target.c_str());
        Discard();
        return false;
    }
    // The rename itself becomes durable with the folder's entry.
    const std::string folder = NativePath(Utils::GetFolder(m_Target).empty() ? L"." : Utils::GetFolder(m_Target));
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        ::unlink(NativePath(m_TemporaryPath).c_str());
        m_Created = false;
    }
}

} // namespace Tovo::Studies
