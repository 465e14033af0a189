#pragma once
// A private print server for the tests: the system's CUPS scheduler started on a free loopback
// port with a configuration of its own in a scratch folder, and one printer that writes what it
// is sent as PDF through the cups-pdf back end.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace Tovo::Test {

class CupsServer
{
public:
    /// Starts the scheduler and adds the printer; Error() says why when it could not.
    CupsServer();
    /// Stops the scheduler.
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    /// Empty when the server runs with its printer, else what went wrong.
    const QString& Error() const { return m_Error; }
    /// "127.0.0.1:port", as the CUPS_SERVER setting of the clients.
    const QString& Address() const { return m_Address; }
    /// The printer's queue name.
    static QString PrinterName();
    /// The folder cups-pdf writes this user's jobs to (its configured output, with the user's
    /// home and name filled in).
    static QString OutputFolder();
private:
    bool Start();
    QString Tool(const QString& program, const QStringList& arguments, int* exitCode = nullptr) const;

    QTemporaryDir m_Root;
    QProcess m_Scheduler;
    QString m_Address;
    QString m_Error;
};

} // namespace Tovo::Test
