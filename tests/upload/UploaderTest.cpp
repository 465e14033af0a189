// The upload worker against real FTP servers on 127.0.0.1 (pyftpdlib, explicit TLS with a test
// CA): what arrives on the server, in which command order, and the rows each failure gives.
#include "SurgeryUploadWindow.h"
#include "UploadAccess.h"
#include "Uploader.h"

#include "tests/support/TestSupport.h"
#include "tests/utils/services/ServerProcess.h"
#include "tests/utils/services/TestCertificates.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Test::ServerProcess;
using Tovo::Test::TestCertificates;

const QString kUser = QStringLiteral("lab");
// Used three ways: the test server gets it on its command line, Access() gives it to the worker,
// and tests search the log files for it. It must stay a string that could not turn up in a log by
// chance.
const QString kPassword = QStringLiteral("pw-7Hq2x-secret");

QString Script()
{
    return Tovo::Test::SourceDir() + QStringLiteral("/tests/upload/FtpTestServer.py");
}

// The buffer starts uninitialized because the loop writes each byte; bounded(256) yields 0 to 255.
// The content differs on every run, so tests compare against the returned bytes and not a stored
// sample.
QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// A file that can't be opened reads as empty, the same as a file with no bytes. Comparing with
// non-empty expected bytes therefore fails for a missing file too.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// An FTP server of the test: files land in Root(), every command it got is in Commands().
class FtpServer
{
public:
    explicit FtpServer(const QStringList& options)
        : m_Server(Tovo::Test::SystemPython(),
                   QStringList{Script(), QStringLiteral("serve"), m_Folder.path(), kUser, kPassword} + options)
    {
    }
    int Port() const { return m_Server.Port(); }
    QString Root() const { return m_Folder.filePath(QStringLiteral("root")); }
    // Reads the log afresh on each call, so the result is a snapshot of a server that may still be
    // running. With no log file the list is empty, because empty parts are dropped.
    QStringList Commands() const
    {
        return QString::fromUtf8(ReadAll(m_Folder.filePath(QStringLiteral("commands.log"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    // Must stay declared before m_Server: members are built in this order and the server's
    // arguments need the folder's path. Destruction runs in reverse, so the process object goes
    // before its folder is removed.
    QTemporaryDir m_Folder;
    ServerProcess m_Server;
};

/// A port on 127.0.0.1 that nobody listens on.
int ClosedPort()
{
    // listen() without a port lets the system pick a free one. The probe closes when the function
    // returns, which leaves that number without a listener. If listen() fails the result is 0,
    // which callers can check for.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Options that make the test server speak TLS. Certificate and key switch together, since a server
// can't use one with the key of the other; the rogue pair serves the case where the worker must
// reject the server.
QStringList Tls(bool trusted = true)
{
    const TestCertificates& certificates = TestCertificates::Get();
    return {QStringLiteral("--tls"),
            trusted ? certificates.ServerCertificate() : certificates.RogueCertificate(),
            trusted ? certificates.ServerKey() : certificates.RogueKey()};
}

// Runs one worker at a time against the shared upload folder and collects its signals in this
// thread. A test drops files, calls Start(), waits with WaitFor(), and calls StopWorker() before
// it starts another worker or reads a final message list.
class UploaderRun : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown() still runs, so it has to cope
        // with a worker that was never created.
        ASSERT_TRUE(TestCertificates::Get().IsValid()) << "openssl could not make the test CA";
        ASSERT_TRUE(m_Logs.isValid());
        Tovo::Utils::SetLogPrefix(QDir(m_Logs.path()).filePath(QStringLiteral("Velistra3D")).toStdWString());
        Settings& settings = Settings::Instance();
        // The settings object is shared by the whole process, so files left by an earlier test are
        // still in its upload folder and would be uploaded again. QDir::System is needed in the
        // listing below to catch links whose target is gone, such as link.stlx once its outside
        // folder has been deleted.
        settings.CreateFolders();
        m_Folder = QString::fromStdWString(settings.GetUploadFolder());
        QDir folder(m_Folder);
        for (const QString& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden))
            folder.remove(name);
        // Without server data in the settings the window starts no worker of its own.
        m_Window = std::make_unique<SurgeryUploadWindow>(settings);
    }

    void TearDown() override
    {
        if (m_Worker) {
            EXPECT_TRUE(StopWorker());
        }
    }

    /// Stops the worker and delivers the messages it queued for the window before it ended, so
    /// that none of them arrives later among another run's messages.
    bool StopWorker(unsigned long ms = 10000)
    {
        // The order matters: wait() blocks this thread, so messages queued meanwhile can only be
        // delivered afterwards. Returns false if the worker is still running after ms. Calling it
        // again on an ended worker is harmless, which TearDown() relies on.
        m_Worker->Stop();
        const bool ended = m_Worker->wait(ms);
        QCoreApplication::sendPostedEvents();
        return ended;
    }

    // Returns a fresh copy that a test may alter before Start(), for example with a wrong
    // password. AllowPlainFtp keeps its default here.
    static UploadAccess Access(int port)
    {
        UploadAccess access;
        access.Host = "127.0.0.1";
        access.Port = port;
        access.User = kUser.toStdString();
        access.Password = kPassword.toStdString();
        access.CaFile = TestCertificates::Get().CaFile().toStdString();
        return access;
    }

    /// Short pauses: a command times out after 3 s, a transfer after 1 s without progress.
    void Start(const UploadAccess& access)
    {
        // The worker is not handed the account directly, so it has to be set before the thread
        // starts. Setting it again while the worker runs changes what later passes use.
        UploadAccess::Set(access);
        // The limits count polls, not milliseconds: 300 polls of 10 ms make the 3 s for a command,
        // and 200 polls of 5 ms make the 1 s for a transfer. Changing a poll interval changes the
        // timeout with it.
        Uploader::Timing timing;
        timing.PassPauseMs = 50;
        timing.PollMs = 10;
        timing.PollLimit = 300;
        timing.PutPollMs = 5;
        timing.PutIdleLimit = 200;
        // This destroys any previous worker, which must have ended by then: a QThread may not be
        // destroyed while it runs.
        m_Worker = std::make_unique<Uploader>(m_Window.get(), timing);
        // The window is the context object, so a signal sent from the worker thread is queued and
        // the lambda runs in the test's thread. That is why the lists and the pass counter need no
        // lock, and why they only grow while events are processed.
        QObject::connect(m_Worker.get(), &Uploader::NewMessage, m_Window.get(),
                         [this](const QString& text) { m_Messages << text; });
        QObject::connect(m_Worker.get(), &Uploader::NewTrayMessage, m_Window.get(),
                         [this](const QString& text) { m_TrayMessages << text; });
        // Queued behind the pass's own messages: a counted pass has delivered them all.
        m_Passes = 0;
        QObject::connect(m_Worker.get(), &Uploader::PassFinished, m_Window.get(), [this] { ++m_Passes; });
        m_Worker->start();
    }

    QString Local(const QString& name) const { return QDir(m_Folder).filePath(name); }

    // The returned bytes are what the server, or the local file after a failure, must hold later.
    // An existing file of that name is overwritten. The file is closed on return, so its content
    // is then fully written.
    QByteArray Drop(const QString& name, int size)
    {
        const QByteArray bytes = RandomBytes(size);
        QFile file(Local(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return bytes;
    }

    // Processes events while it waits, which is what delivers the worker's queued messages; a
    // plain sleep would never see them. Returns as soon as the condition holds, or false after ms.
    bool WaitFor(const std::function<bool()>& done, int ms = 20000)
    {
        return QTest::qWaitFor(done, ms);
    }

    // Counts rows equal to the whole text, not rows containing it. Rows that end in a file name
    // are counted with filter() instead.
    int Count(const QString& text) const { return m_Messages.count(text); }

    /// Every log line written so far.
    QString Logs() const
    {
        QString text;
        for (const QFileInfo& log : QDir(m_Logs.path()).entryInfoList(QDir::Files))
            text += QString::fromUtf8(ReadAll(log.filePath()));
        return text;
    }

    QTemporaryDir m_Logs;
    QString m_Folder;
    // Declared before m_Worker so that it is destroyed after it: the worker is built with a
    // pointer to this window.
    std::unique_ptr<SurgeryUploadWindow> m_Window;
    std::unique_ptr<Uploader> m_Worker;
    // Start() resets m_Passes but not the message lists, so a test that starts several workers
    // sees the rows of all of them unless it clears the list.
    QStringList m_Messages;
    QStringList m_TrayMessages;
    int m_Passes = 0;
};

TEST_F(UploaderRun, FilesArriveIntactUnderSafeNamesThroughTheTemporaryName)
{
    FtpServer server(Tls());
    ASSERT_NE(server.Port(), 0);
    // Each character outside the safe set becomes one underscore: the dot gives one, space, ü and
    // space give three, and each hyphen one, hence scan_rev___2019_12_27. The ü counts as one
    // character although it is two bytes in UTF-8.
    const QString scanName = QString::fromUtf8("scan.rev \xc3\xbc 2019-12-27.stlx");
    // 716817 bytes, so the transfer does not end on a whole KiB and a lost or padded last block
    // would show in the comparison.
    const QByteArray scan = Drop(scanName, 700 * 1024 + 17);
    const QByteArray small = Drop(QStringLiteral("b.stlx"), 10);
    Drop(QStringLiteral("notes.txt"), 10);
    Drop(QStringLiteral("half.stlx.part"), 10);
    // A link in the folder must not hand out a file from elsewhere.
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("secret.stlx"));
    QFile(secret).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(secret, Local(QStringLiteral("link.stlx"))));

    Start(Access(server.Port()));
    const QDir root(server.Root());
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("File uploaded")) == 2; }))
        << m_Messages.join('\n').toStdString();
    // Waited for separately, because the row alone does not prove that the local file has already
    // been removed.
    ASSERT_TRUE(WaitFor([&] { return !QFile::exists(Local(scanName)) && !QFile::exists(Local("b.stlx")); }));

    EXPECT_EQ(ReadAll(root.filePath(QStringLiteral("scan_rev___2019_12_27.stlx"))), scan);
    EXPECT_EQ(ReadAll(root.filePath(QStringLiteral("b.stlx"))), small);
    // The whole listing is compared, so a leftover .upload file or an upload of one of the skipped
    // files fails here.
    EXPECT_EQ(root.entryList(QDir::Files),
              (QStringList{QStringLiteral("b.stlx"), QStringLiteral("scan_rev___2019_12_27.stlx")}));
    for (const char* kept : {"notes.txt", "half.stlx.part", "link.stlx"})
        EXPECT_TRUE(QFileInfo::exists(Local(kept))) << kept;
    EXPECT_TRUE(QFile::exists(secret));

    // The command order on the server for each file, and TLS on both connections.
    const QStringList commands = server.Commands();
    // AUTH secures the control connection and PROT P the data connection. Either name of the AUTH
    // mechanism is accepted.
    EXPECT_TRUE(commands.contains(QStringLiteral("AUTH SSL")) || commands.contains(QStringLiteral("AUTH TLS")));
    EXPECT_TRUE(commands.contains(QStringLiteral("PROT P")));
    for (const QString& safe : {QStringLiteral("scan_rev___2019_12_27"), QStringLiteral("b")}) {
        const QStringList expected = {"DELE " + safe + ".upload", "STOR " + safe + ".upload",
                                      "DELE " + safe + ".stlx", "RNFR " + safe + ".upload",
                                      "RNTO " + safe + ".stlx"};
        // Each search starts at the previous hit, so the commands must come in this order while
        // others may lie between them. The first turn of the loop finds this same entry again.
        int at = commands.indexOf(expected.first());
        ASSERT_GE(at, 0) << safe.toStdString();
        for (const QString& command : expected) {
            at = commands.indexOf(command, at);
            EXPECT_GE(at, 0) << command.toStdString();
        }
    }

    EXPECT_TRUE(m_Messages.contains(QStringLiteral("Found file to upload: ") + scanName));
    // The tray message follows the row from the worker thread: it may come a moment later.
    EXPECT_TRUE(WaitFor([&] { return m_TrayMessages.contains(QStringLiteral("File uploaded: ") + scanName); }));
    EXPECT_EQ(m_Messages.filter(QStringLiteral("Found file to upload")).size(), 2);
    EXPECT_FALSE(Logs().contains(kPassword));
}

TEST_F(UploaderRun, PlainServerIsUsedOnlyWhenAllowed)
{
    FtpServer server({});
    ASSERT_NE(server.Port(), 0);
    const QByteArray bytes = Drop(QStringLiteral("plain.stlx"), 5000);
    UploadAccess access = Access(server.Port());
    Start(access);
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("Server login error")) >= 1; }));
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("PASS ***")))
        << "the password must not travel in clear";
    // The first worker must have ended before Start() replaces it. Its rows stay in the list, so
    // the count of exactly one upload below also shows that it sent nothing.
    ASSERT_TRUE(StopWorker());

    access.AllowPlainFtp = true;
    Start(access);
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("File uploaded")) == 1; }));
    EXPECT_EQ(ReadAll(QDir(server.Root()).filePath(QStringLiteral("plain.stlx"))), bytes);
}

struct FailureCase
{
    const char* name;
    QStringList server; ///< options of the test server; "silent" for one that never answers
    bool closedPort;
    bool wrongPassword;
    const char* message;
};

// The cases share one fixture, so each turn clears the rows, writes the file anew, and stops and
// discards its worker before the next begins.
TEST_F(UploaderRun, EachFailureGivesOneRowAndTheFileIsTriedAgain)
{
    const FailureCase cases[] = {
        {"refused connection", {}, true, false, "Server connection error"},
        {"wrong password", Tls(), false, true, "Server login error"},
        {"untrusted certificate", Tls(false), false, false, "Server login error"},
        {"silent server", {QStringLiteral("silent")}, false, false, "Server login error (timeout)"},
        {"refused put", Tls() + QStringList{"--refuse", "STOR"}, false, false, "File upload error"},
        {"refused rename", Tls() + QStringList{"--refuse", "RNFR"}, false, false, "File upload error"},
        {"server ends mid-transfer", Tls() + QStringList{"--die-after", "65536"}, false, false,
         "File upload error"},
        {"stalled transfer", Tls() + QStringList{"--stall-after", "65536"}, false, false,
         "Put file error (timeout)"},
    };
    for (const FailureCase& row : cases) {
        SCOPED_TRACE(row.name);
        m_Messages.clear();
        // 4 MiB is 64 times 65536, so a server that dies or stalls after 65536 bytes does so long
        // before the transfer could complete.
        const QByteArray bytes = Drop(QStringLiteral("case.stlx"), 4 * 1024 * 1024);
        std::unique_ptr<FtpServer> server;
        std::unique_ptr<ServerProcess> silent;
        // Stays in use only for the refused connection; the other cases replace it with the port
        // of the process they start.
        int port = ClosedPort();
        if (row.server == QStringList{QStringLiteral("silent")}) {
            silent = std::make_unique<ServerProcess>(Tovo::Test::SystemPython(),
                                                     QStringList{Script(), QStringLiteral("silent")});
            port = silent->Port();
        } else if (!row.closedPort) {
            server = std::make_unique<FtpServer>(row.server);
            port = server->Port();
        }
        ASSERT_NE(port, 0);
        UploadAccess access = Access(port);
        if (row.wrongPassword)
            access.Password = "not-the-password";
        Start(access);

        // The file is tried again in a later pass.
        ASSERT_TRUE(WaitFor([&] { return m_Messages.filter(QStringLiteral("Found file to upload")).size() >= 2; }))
            << m_Messages.join('\n').toStdString();
        ASSERT_TRUE(StopWorker());
        // Guards the three indexed reads below. A failure row directly between two "Found" rows
        // shows that one attempt reports exactly once.
        ASSERT_GE(m_Messages.size(), 3);
        EXPECT_EQ(m_Messages[0], QStringLiteral("Found file to upload: case.stlx"));
        EXPECT_EQ(m_Messages[1], QString::fromLatin1(row.message));
        EXPECT_EQ(m_Messages[2], QStringLiteral("Found file to upload: case.stlx"));
        EXPECT_FALSE(m_Messages.contains(QStringLiteral("File uploaded")));
        EXPECT_EQ(ReadAll(Local(QStringLiteral("case.stlx"))), bytes);
        // The silent and the refused case have no FTP server object, so there is no folder to look
        // in.
        if (server) {
            EXPECT_FALSE(QFile::exists(QDir(server->Root()).filePath(QStringLiteral("case.stlx"))));
        }
        EXPECT_FALSE(Logs().contains(kPassword));
        m_Worker.reset();
    }
}

TEST_F(UploaderRun, LaterFailureIsNamedByItsOwnStepAfterARefusedPut)
{
    FtpServer server(Tls() + QStringList{"--refuse", "STOR"});
    ASSERT_NE(server.Port(), 0);
    Drop(QStringLiteral("scan.stlx"), 1000);
    Start(Access(server.Port()));
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("File upload error")) >= 1; }));
    // The worker keeps running and picks up the new account in a later pass. The first server
    // stays up, so a connection error can only come from the closed port, and the earlier refusal
    // must not colour its message.
    UploadAccess::Set(Access(ClosedPort()));
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("Server connection error")) >= 1; }))
        << m_Messages.join('\n').toStdString();
}

TEST_F(UploaderRun, StopDuringATransferKeepsTheFileAndReportsNothingSent)
{
    FtpServer server(Tls() + QStringList{"--stall-after", "65536"});
    ASSERT_NE(server.Port(), 0);
    const QByteArray bytes = Drop(QStringLiteral("scan.stlx"), 4 * 1024 * 1024);
    Start(Access(server.Port()));
    const QString partial = QDir(server.Root()).filePath(QStringLiteral("scan.upload"));
    // Bytes in the temporary file prove that the transfer is under way. The stop has to follow
    // within the 1 s idle limit, or the worker would report a timeout row instead.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(partial).size() > 0; }));
    ASSERT_TRUE(StopWorker(5000));
    // Compares the complete list, so neither a success nor a failure row may follow; StopWorker()
    // has already delivered anything still queued.
    EXPECT_EQ(m_Messages, QStringList{QStringLiteral("Found file to upload: scan.stlx")});
    EXPECT_TRUE(m_TrayMessages.isEmpty());
    EXPECT_EQ(ReadAll(Local(QStringLiteral("scan.stlx"))), bytes);
    EXPECT_FALSE(QFile::exists(Local(QStringLiteral("scan.already_uploaded"))));
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("RNFR scan.upload")));
}

TEST_F(UploaderRun, EmptyFolderGivesNoMessageAndNoConnection)
{
    FtpServer server(Tls());
    ASSERT_NE(server.Port(), 0);
    Start(Access(server.Port()));
    // Two whole looks at the empty folder.
    ASSERT_TRUE(WaitFor([&] { return m_Passes >= 2; }));
    EXPECT_TRUE(m_Messages.isEmpty());
    // No command at all, not even a login: the folder is looked at before a connection is made.
    EXPECT_TRUE(server.Commands().isEmpty());
    // A file that arrives later is picked up by a later pass.
    const QByteArray bytes = Drop(QStringLiteral("late.stlx"), 100);
    ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("File uploaded")) == 1; }));
    EXPECT_EQ(ReadAll(QDir(server.Root()).filePath(QStringLiteral("late.stlx"))), bytes);
}

// The worker's account is the settings' upload server with the password kept in the secret
// store (the settings file never holds it).
TEST(UploadAccessFromSettings, TakesThePasswordFromTheSecretStore)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("Velistra3D"))));
    Tovo::Utils::SecretStore& secrets = Tovo::Utils::SecretStore::Instance();
    secrets.Write(QStringLiteral("UploadServerPassword"), kPassword); // in memory where no secret service answers
    // A separate settings object over the temporary folder, so the shared instance used by the
    // other tests is left unchanged.
    Settings settings(root.path().toStdWString(), root.path().toStdWString());
    settings.UploadServer.Host = L"ftp.lab.example";
    settings.UploadServer.Port = 2121;
    settings.UploadServer.User = kUser.toStdWString();
    const UploadAccess access = UploadAccess::FromSettings(settings);
    // Removed before the checks, so the entry does not outlive the test and the password compared
    // below is the one access holds itself.
    secrets.Remove(QStringLiteral("UploadServerPassword"));
    EXPECT_EQ(access.Host, "ftp.lab.example");
    EXPECT_EQ(access.Port, 2121);
    EXPECT_EQ(access.User, kUser.toStdString());
    EXPECT_EQ(access.Password, kPassword.toStdString());
    EXPECT_TRUE(access.IsComplete());
}

} // namespace
