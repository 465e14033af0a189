#pragma once
// Running a competitor's timing script in Debian's python3 (python3-vtk9, numpy).

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Tovo::Bench {

/// Runs script with /usr/bin/python3 -c and the arguments (for half an hour at most); the
/// blank-separated words of what it printed, empty when it failed or printed nothing.
inline QList<QByteArray> RunPythonScript(const QString& script, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!process.waitForFinished(1800000) || process.exitCode() != 0)
        return {};
    const QByteArray output = process.readAllStandardOutput().trimmed();
    return output.isEmpty() ? QList<QByteArray>() : output.split(' ');
}

} // namespace Tovo::Bench
