#pragma once
// A test server run as a child process that tells its port on its first output line.

#include <QProcess>
#include <QStringList>

namespace Tovo::Test {

/// Starts a program that prints "PORT n" once it listens on 127.0.0.1; killed on destruction.
class ServerProcess
{
public:
    ServerProcess(const QString& program, const QStringList& arguments);
    ~ServerProcess();

    /// The port the server listens on; 0 when it did not start.
    int Port() const { return m_Port; }

private:
    QProcess m_Process;
    int m_Port = 0;
};

} // namespace Tovo::Test
