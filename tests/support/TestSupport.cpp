/*
 * Finds the test sources and a Python interpreter, copies sample data and runs child programs; a
 * failed copy or run comes back as a return value, not as a test failure.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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

bool CopySampleData(const QString& folder)
{
    const QDir source(QStringLiteral(VELISTRA_SAMPLE_DATA));
    // Without this marker nothing is copied; the loop leaves the marker itself out.
    if (!QFileInfo::exists(source.filePath(QStringLiteral("written"))))
        return false;
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString relative = source.relativeFilePath(from);
        if (relative == QLatin1String("written"))
            continue;
        const QString to = QDir(folder).filePath(relative);
        // QFile::copy never overwrites, so a file already in folder gives false, and those copied
        // before it stay.
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
            return false;
    }
    return true;
}

int RunProgram(const QString& program, const QStringList& arguments, QByteArray* out, int timeoutMs)
{
    QProcess process;
    // Without out, the child's output and errors pass through to the test's own.
    process.setProcessChannelMode(out ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        return -1;
    }
    // Start and run each get the full timeoutMs.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out) {
        *out = process.readAllStandardOutput();
    }
    // A crash has no valid exit code, so it also gives -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace Tovo::Test
