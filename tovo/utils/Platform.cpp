#include "tovo/utils/Platform.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>

namespace Tovo::Utils::Platform {

QString UserName()
{
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

QString ExecutablePath()
{
    // The kernel's link to the running image; it does not depend on how the program was started.
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

bool OpenDocument(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::size_t WorkerThreads()
{
    // The processors the process may use are asked every time (one system call: a process or
    // thread bound to other cores later gets their count); the machine's count, which reads
    // system files and is asked before every split of small jobs, only once and only when
    // that call fails.
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return std::max<std::size_t>(static_cast<std::size_t>(CPU_COUNT(&allowed)), 1);
#endif
    static const std::size_t cores = std::thread::hardware_concurrency();
    return std::max<std::size_t>(cores, 1);
}

void AdviseHugePages(void* data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::size_t minimum = std::size_t(4) << 20;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!data || bytes < minimum || pageSize <= 0)
        return;
    // The whole pages inside the array; the system takes huge pages where they fit in those.
    const std::uintptr_t page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace Tovo::Utils::Platform
