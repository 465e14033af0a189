/*
 * Starts the child and reads its output until the port line comes, the process ends or 20 seconds
 * pass; without that line m_Port stays 0.
 */
#include "tests/utils/services/ServerProcess.h"

#include <QDeadlineTimer>

namespace Tovo::Test {

ServerProcess::ServerProcess(const QString& program, const QStringList& arguments)
{
    m_Process.setReadChannel(QProcess::StandardOutput);
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_Process.start(program, arguments);
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_Process.state() != QProcess::NotRunning) {
        // A half-written line is left waiting, so "PORT 80" cannot be taken from "PORT 8080".
        if (m_Process.canReadLine()) {
            const QByteArray line = m_Process.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                m_Port = line.mid(5).toInt();
                return;
            }
        }
        m_Process.waitForReadyRead(100);
    }
}

ServerProcess::~ServerProcess()
{
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.kill();
        m_Process.waitForFinished(5000);
    }
}

} // namespace Tovo::Test
