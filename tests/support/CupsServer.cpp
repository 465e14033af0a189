/*
 * Runs a private CUPS scheduler for a test and gives it one queue that prints to PDF. Construction
 * does the work: Start checks the installed files and the user, picks a port, fills a scratch
 * folder with settings, launches the scheduler, polls it until it answers and then adds the queue.
 * The order matters, since the port goes into the settings and a queue can only be added to a
 * scheduler that answers. The first step that fails leaves its reason in m_Error. Client programs
 * go through Tool and are given this server's address, so they do not ask the system's own
 * scheduler.
 */
#include "tests/support/CupsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Tovo::Test {

namespace {

const QString SchedulerProgram = QStringLiteral("/usr/sbin/cupsd");
const QString PdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString PdfDriver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// Optional, unlike the three paths above: OutputFolder falls back to a default when it cannot be
// opened.
const QString PdfBackendSettings = QStringLiteral("/etc/cups/cups-pdf.conf");

// A loopback port nobody listens on right now (the kernel's pick for a bound socket).
int FreeLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then reads back the choice, in network byte
    // order. The socket is closed before returning so that the scheduler can bind the same port.
    // Any failure gives -1.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = -1;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    return port;
}

bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The temporary stream flushes into the file at the end of this statement, so the error is
    // read after the text was handed over.
    QTextStream(&file) << text;
    return file.error() == QFile::NoError;
}

} // namespace

CupsServer::CupsServer()
{
    // A failed Start may leave a scheduler running, for instance when lpadmin refuses the queue;
    // it is of no use without its printer.
    if (!Start())
        m_Scheduler.kill();
}

CupsServer::~CupsServer()
{
    if (m_Scheduler.state() == QProcess::NotRunning)
        return;
    // A polite stop first, then a kill after ten seconds. The last wait keeps the process from
    // outliving this body: m_Root is declared before m_Scheduler, so the scratch folder is removed
    // after the process object is gone.
    m_Scheduler.terminate();
    if (!m_Scheduler.waitForFinished(10000))
        m_Scheduler.kill();
    m_Scheduler.waitForFinished(10000);
}

QString CupsServer::PrinterName()
{
    return QStringLiteral("VelistraPDF");
}

QString CupsServer::OutputFolder()
{
    // Goes by the effective user, the same identity Start checks. Without a passwd entry the name
    // is empty and ${USER} is replaced by nothing.
    const passwd* user = ::getpwuid(::geteuid());
    const QString home = user ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString();
    // The back end's own default, unless its settings name another folder.
    QString folder = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QFile settings(PdfBackendSettings);
    if (settings.open(QIODevice::ReadOnly)) {
        // Takes the value of an "Out" line without its surrounding blanks. A line starting with
        // "#Out" does not match, and when several lines match the last one wins.
        static const QRegularExpression out(QStringLiteral("^\\s*Out\\s+(\\S.*?)\\s*$"));
        for (const QString& line : QString::fromLocal8Bit(settings.readAll()).split('\n')) {
            const QRegularExpressionMatch match = out.match(line);
            if (match.hasMatch())
                folder = match.captured(1);
        }
    }
    // For the user root the default folder becomes /var/spool/cups-pdf/root.
    folder.replace(QStringLiteral("${HOME}"), home);
    folder.replace(QStringLiteral("${USER}"), name);
    return folder;
}

// Every return of false sets m_Error first, which lets callers take an empty Error() as success.
bool CupsServer::Start()
{
    for (const QString& needed : {SchedulerProgram, PdfBackend, PdfDriver}) {
        if (!QFile::exists(needed)) {
            m_Error = needed + QStringLiteral(" is not installed (packages cups-daemon, printer-driver-cups-pdf)");
            return false;
        }
    }
    // The PDF back end is run by the scheduler only as the superuser.
    if (::geteuid() != 0) {
        m_Error = QStringLiteral("the cups-pdf back end runs only under a scheduler started by the superuser");
        return false;
    }
    const int port = FreeLoopbackPort();
    if (!m_Root.isValid() || port <= 0) {
        m_Error = QStringLiteral("no scratch folder or free port");
        return false;
    }
    m_Address = QStringLiteral("127.0.0.1:%1").arg(port);
    const QString root = m_Root.path();
    // The filters run as the scheduler's unprivileged user: they read the spooled files below.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* folder : {"spool", "cache", "state", "log", "ppd", "tmp"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    // The temporary folder is open for writing to all users, because the unprivileged filters have
    // to create files in it; the root folder above only lets them read and enter.
    QFile::setPermissions(root + QStringLiteral("/tmp"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                              QFile::ExeOther);
    const QString server = QStringLiteral("Listen %1\n"
                                          "LogLevel info\n"
                                          "DefaultAuthType None\n"
                                          "WebInterface No\n"
                                          "Browsing No\n"
                                          "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                                          "<Location /admin>\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                          "</Policy>\n")
                               .arg(m_Address);
    // Each %1 is replaced by the scratch folder, so spool, cache, state and logs stay apart from
    // those of the system's scheduler. Only the programs and data files come from the installed
    // CUPS.
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/tmp\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "Printcap %1/printcap\n"
                                         "ServerBin /usr/lib/cups\n"
                                         "DataDir /usr/share/cups\n"
                                         "SystemGroup root\n"
                                         "FileDevice No\n")
                              .arg(root);
    if (!WriteText(root + QStringLiteral("/cupsd.conf"), server) ||
        !WriteText(root + QStringLiteral("/cups-files.conf"), files)) {
        m_Error = QStringLiteral("cannot write the scheduler's settings");
        return false;
    }
    // Merged so that the failure message below can quote what the scheduler wrote to either
    // channel.
    m_Scheduler.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the scheduler stays in the foreground, so m_Scheduler is the server itself and the
    // destructor can stop it. The other options name the two settings files just written.
    m_Scheduler.start(SchedulerProgram, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                                         QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!m_Scheduler.waitForStarted(10000)) {
        m_Error = QStringLiteral("cupsd does not start");
        return false;
    }
    // The scheduler answers once it listens; it may also stop at once on a setting it refuses.
    const QDeadlineTimer deadline(30000);
    bool running = false;
    while (!running && !deadline.hasExpired() && m_Scheduler.state() == QProcess::Running) {
        // Recognised by the text of the answer; until the scheduler listens, lpstat prints
        // something else and the loop tries again after 50 ms. The deadline is looked at between
        // tries, not during one.
        running = Tool(QStringLiteral("lpstat"), {QStringLiteral("-h"), m_Address, QStringLiteral("-r")})
                      .contains(QStringLiteral("scheduler is running"));
        if (!running)
            QThread::msleep(50);
    }
    if (!running) {
        m_Error = QStringLiteral("cupsd does not answer: ") + QString::fromLocal8Bit(m_Scheduler.readAll());
        return false;
    }
    int exitCode = -1;
    // The -E must follow -p: there it enables the queue and makes it accept jobs, whereas before
    // -p it would ask for encryption.
    const QString added = Tool(QStringLiteral("lpadmin"),
                               {QStringLiteral("-h"), m_Address, QStringLiteral("-p"), PrinterName(),
                                QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), PdfDriver,
                                QStringLiteral("-E")},
                               &exitCode);
    if (exitCode != 0) {
        m_Error = QStringLiteral("lpadmin cannot add the printer: ") + added;
        return false;
    }
    return true;
}

// Blocks until the program ends, for at most 30 seconds, and returns its output and error text
// together, even after a failure. The exit code is -1 when the program did not start, crashed or
// ran out of time, so 0 means a normal, successful end.
QString CupsServer::Tool(const QString& program, const QStringList& arguments, int* exitCode) const
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    const bool finished = tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit;
    if (exitCode)
        *exitCode = finished ? tool.exitCode() : -1;
    return QString::fromLocal8Bit(tool.readAll());
}

} // namespace Tovo::Test
