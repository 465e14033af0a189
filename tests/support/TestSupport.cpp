#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>

namespace Tovo::Test {

QString SourceDir()
{
    return QStringLiteral(VELISTRA_TEST_SOURCE_DIR);
}

QString SystemPython()
{
    return QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                 : QStringLiteral("python3");
}

int RunProgram(const QString& program, const QStringList& arguments, QByteArray* out, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(out ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        return -1;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out) {
        *out = process.readAllStandardOutput();
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace Tovo::Test
