#pragma once
// Dropping a file's pages from the page cache, so that the next read of it comes cold.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace Tovo::Bench {

inline void DropFromCache(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

} // namespace Tovo::Bench
