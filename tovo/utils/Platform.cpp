#include "tovo/utils/Platform.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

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

} // namespace Tovo::Utils::Platform
