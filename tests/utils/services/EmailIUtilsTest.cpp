/*
 * Tests the mailer at three levels: whole messages sent to a local SMTP child process, the
 * reply-by-reply dialogue driven through HandleReply(), and the static functions that compose a
 * message and gather a reply. In the server tests SendAndWait() runs the event loop until the
 * status signal comes, and SmtpServer then gives access to what was stored. The dialogue tests
 * feed in replies by hand and need no connection. Throughout, one mail must end in exactly one
 * status, whether it was sent or failed.
 */
#include "tovo/utils/EmailIUtils.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/utils/services/ServerProcess.h"
#include "tests/utils/services/TestCertificates.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using Tovo::Test::ServerProcess;
using Tovo::Test::TestCertificates;
using Tovo::Utils::EmailIUtils;

namespace {

// The server is started with this pair and accepts a login with it; the tests for a refused login
// change only the mailer's password.
const QString kUser = QStringLiteral("feedback@example.test");
const QString kPassword = QStringLiteral("s3cret pass");

QString ScriptPath(const char* name)
{
    return Tovo::Test::SourceDir() + "/tests/utils/services/" + name;
}

// Runs the event loop until the mailer reports its outcome; empty text when it never does.
QString SendAndWait(EmailIUtils& mailer, const QString& subject, const QString& body,
                    const QStringList& files, int* statusCount = nullptr)
{
    QString result;
    int count = 0;
    QEventLoop loop;
    QObject::connect(&mailer, &EmailIUtils::status, &loop, [&](const QString& text) {
        result = text;
        ++count;
        loop.quit();
    });
    // Ends the wait if no status ever comes, so a mailer that hangs fails the test instead of
    // blocking the run.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    mailer.sendMail("sender@example.test", "support@example.test", subject, body, files);
    // A status emitted inside sendMail() has already called quit(), which does nothing to a loop
    // that is not running; exec() would then sit until the 30 second timer.
    if (count == 0) {
        loop.exec();
    }
    // A second status would arrive right after the first; give it the chance to show up.
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    if (statusCount) {
        *statusCount = count;
    }
    return result;
}

// Runs the SMTP script with a folder of its own, where message n is stored as message-n.eml and
// its envelope as envelope-n.json. Tests read the results from these files, not from the process.
class SmtpServer
{
public:
    SmtpServer(const QString& certificate, const QString& key)
        : m_Server(Tovo::Test::SystemPython(),
                   {ScriptPath("SmtpTestServer.py"), "serve", certificate, key, kUser, kPassword,
                    m_Folder.path()})
    {
    }
    int Port() const { return m_Server.Port(); }
    QString Folder() const { return m_Folder.path(); }
    int MessageCount() const
    {
        return QDir(m_Folder.path()).entryList({"message-*.eml"}, QDir::Files).size();
    }
    // The n-th received message (1-based) as parsed by python's email package.
    QJsonObject Parsed(int n) const
    {
        // The script is started a second time in its "parse" mode and prints JSON. Output that is
        // not JSON gives an empty object, whose fields read as empty text, 0 or an empty array.
        QByteArray out;
        Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                               {ScriptPath("SmtpTestServer.py"), "parse",
                                m_Folder.filePath(QString("message-%1.eml").arg(n))},
                               &out);
        return QJsonDocument::fromJson(out).object();
    }
    QJsonObject Envelope(int n) const
    {
        QFile file(m_Folder.filePath(QString("envelope-%1.json").arg(n)));
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private:
    // Must stay above m_Server: the constructor passes this folder's path when it starts the
    // process, and the process has to end before the folder is removed.
    QTemporaryDir m_Folder;
    ServerProcess m_Server;
};

class EmailIUtilsServer : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestCertificates::Get().IsValid()) << "openssl could not make the test CA";
    }
    const TestCertificates& Certificates() const { return TestCertificates::Get(); }
};

TEST_F(EmailIUtilsServer, MessagesArriveIntactWithAttachments)
{
    SmtpServer server(Certificates().ServerCertificate(), Certificates().ServerKey());
    ASSERT_NE(server.Port(), 0);

    QTemporaryDir files;
    // With the 11 bytes appended below, the file has 70012 bytes. That is one more than a multiple
    // of 3, so its base64 form ends in padding.
    QByteArray binary(70001, '\0');
    for (int i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
    }
    // Bytes that look like the end of the data or a boundary must survive as data.
    binary.append("\r\n.\r\n--=_\r\n");
    // The three names cover a space, double quotes and a non-ASCII letter, each of which needs
    // care in a mail header.
    const QString binaryPath = files.filePath("scan 36.bin");
    const QString quotedPath = files.filePath("notes \"left\" side.txt");
    const QString umlautPath = files.filePath("Bericht-Zähne.txt");
    for (const QString& path : {binaryPath, quotedPath, umlautPath}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path == binaryPath ? binary : QByteArray(".first\n.\nlast\n"));
    }

    struct Case
    {
        const char* name;
        QString subject;
        QString body;
        QString expectedSubject;
        QString expectedText;
    };
    // Longer than the 998 characters a mail line may have, so it must be split on the way and
    // still arrive as one line.
    const QString longLine(2500, QLatin1Char('x'));
    // Each CR or LF in a subject becomes one space, so "Hi\r\nBcc: ..." arrives as "Hi  Bcc: ..."
    // and adds no header line. In the body, CRLF and a lone CR both count as one line end.
    const std::vector<Case> cases = {
        {"leading dots", "Feedback 3.2", ".sig\n.\n..two\n\nend", "Feedback 3.2",
         ".sig\n.\n..two\n\nend"},
        {"dot lines in a row", "Dots", "a\n.\n.\n.\nQUIT\nb", "Dots", "a\n.\n.\n.\nQUIT\nb"},
        {"CRLF and CR line ends", "Ends", "one\r\ntwo\rthree", "Ends", "one\ntwo\nthree"},
        {"non-ASCII text", QString::fromUtf8("Zahnärztliche Frage – Größe ü"),
         QString::fromUtf8("Grüße\n.\nEnde ✓"), QString::fromUtf8("Zahnärztliche Frage – Größe ü"),
         QString::fromUtf8("Grüße\n.\nEnde ✓")},
        {"header injection", "Hi\r\nBcc: victim@example.test", "text", "Hi  Bcc: victim@example.test",
         "text"},
        {"long line", "Long", longLine, "Long", longLine},
    };
    // missing.png is never created. A file that does not exist is left out and the mail still
    // goes, so three of the four paths arrive, in their order.
    const QStringList attachments = {binaryPath, files.filePath("missing.png"), quotedPath,
                                     umlautPath};

    // One server receives the mails of all cases, so n is both the expected total and the number
    // of the newest stored file.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailIUtils mailer(kUser, kPassword, "localhost", server.Port(), 10000);
        mailer.AddCaCertificates(Certificates().CaCertificates());
        int statusCount = 0;
        EXPECT_EQ(SendAndWait(mailer, c.subject, c.body, attachments, &statusCount),
                  EmailIUtils::SentText())
            << qPrintable(mailer.GetLastError());
        EXPECT_EQ(statusCount, 1);
        ++n;
        // Fatal, because the lines below read the files of message n.
        ASSERT_EQ(server.MessageCount(), n);

        const QJsonObject parsed = server.Parsed(n);
        EXPECT_EQ(parsed["defects"].toInt(), 0);
        EXPECT_EQ(parsed["subject"].toString(), c.expectedSubject);
        EXPECT_EQ(parsed["to"].toString(), "support@example.test");
        // The text part ends with the blank lines that separate it from the attachments.
        EXPECT_EQ(parsed["text"].toString().trimmed(), c.expectedText.trimmed());
        const QJsonArray received = parsed["attachments"].toArray();
        // Fatal, because the elements are then taken by index.
        ASSERT_EQ(received.size(), 3);
        EXPECT_EQ(received[0].toObject()["filename"].toString(), "scan 36.bin");
        EXPECT_EQ(QByteArray::fromBase64(received[0].toObject()["data"].toString().toLatin1()),
                  binary);
        EXPECT_EQ(received[1].toObject()["filename"].toString(), "notes \"left\" side.txt");
        EXPECT_EQ(received[2].toObject()["filename"].toString(),
                  QString::fromUtf8("Bericht-Zähne.txt"));
        EXPECT_EQ(QByteArray::fromBase64(received[2].toObject()["data"].toString().toLatin1()),
                  QByteArray(".first\n.\nlast\n"));

        const QJsonObject envelope = server.Envelope(n);
        EXPECT_EQ(envelope["from"].toString(), "sender@example.test");
        EXPECT_EQ(envelope["to"].toArray().first().toString(), "support@example.test");
    }
}

TEST_F(EmailIUtilsServer, RefusedLoginIsReportedAsFailure)
{
    SmtpServer server(Certificates().ServerCertificate(), Certificates().ServerKey());
    ASSERT_NE(server.Port(), 0);
    EmailIUtils mailer(kUser, "wrong password", "localhost", server.Port(), 10000);
    mailer.AddCaCertificates(Certificates().CaCertificates());
    int statusCount = 0;
    EXPECT_EQ(SendAndWait(mailer, "s", "b", {}, &statusCount), EmailIUtils::FailedText());
    EXPECT_EQ(statusCount, 1);
    // 535 is SMTP's reply to refused credentials. The error text has to carry the server's own
    // reply, not just the fact of a failure.
    EXPECT_TRUE(mailer.GetLastError().startsWith("Unexpected reply from SMTP server:\n\n535"))
        << qPrintable(mailer.GetLastError());
    EXPECT_EQ(mailer.GetState(), EmailIUtils::Closed);
    EXPECT_EQ(server.MessageCount(), 0);
}

// The messages Qt's message handler received while it lived (qDebug and the like print them).
class QtMessageCapture
{
public:
    // The handler is swapped for the lifetime of the object and the earlier one put back at the
    // end. Record() does not pass messages on, so they are not printed meanwhile.
    QtMessageCapture() : m_Previous(qInstallMessageHandler(&Record)) { s_Messages.clear(); }
    ~QtMessageCapture() { qInstallMessageHandler(m_Previous); }
    const QStringList& Messages() const { return s_Messages; }

private:
    static void Record(QtMsgType, const QMessageLogContext&, const QString& text) { s_Messages << text; }
    // Static because Qt's message handler is a plain function pointer without an object. All
    // instances share this list and a new one clears it, so captures must not overlap.
    static inline QStringList s_Messages;
    QtMessageHandler m_Previous;
};

TEST_F(EmailIUtilsServer, EachOutcomeLogsOneLineWithoutCredentialsAndPrintsNothing)
{
    SmtpServer server(Certificates().ServerCertificate(), Certificates().ServerKey());
    ASSERT_NE(server.Port(), 0);
    struct Case
    {
        const char* name;
        QString password;
        QString status;
        const char* logged;
    };
    // In the full dialogue tested further down, the sixth reply is the one to the password, which
    // is where a wrong password is refused.
    const Case cases[] = {
        {"sent", kPassword, EmailIUtils::SentText(), "EmailIUtils message sent through localhost:"},
        {"refused login", "wrong password", EmailIUtils::FailedText(), "failed at step 6: Unexpected reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both captures are created anew for each case, so that one outcome cannot add to the
        // counts of the next.
        Tovo::Test::LogCapture log;
        QtMessageCapture printed;
        EmailIUtils mailer(kUser, c.password, "localhost", server.Port(), 10000);
        mailer.AddCaCertificates(Certificates().CaCertificates());
        EXPECT_EQ(SendAndWait(mailer, "s", "b", {}), c.status);
        EXPECT_TRUE(printed.Messages().isEmpty()) << qPrintable(printed.Messages().join('\n'));
        EXPECT_EQ(log.Count("EmailIUtils"), 1) << log.Printed();
        EXPECT_EQ(log.Count(c.logged), 1) << log.Printed();
        // AUTH LOGIN sends name and password in base64, so a logged copy of the traffic would show
        // them in that form; both spellings are searched for.
        for (const QString& secret : {kUser, c.password}) {
            EXPECT_EQ(log.Count(secret), 0) << log.Printed();
            EXPECT_EQ(log.Count(QString::fromLatin1(secret.toUtf8().toBase64())), 0) << log.Printed();
        }
    }
}

// The credentials are right here, so the certificate alone must stop the mail.
TEST_F(EmailIUtilsServer, UntrustedCertificateIsReportedAsFailure)
{
    SmtpServer server(Certificates().RogueCertificate(), Certificates().RogueKey());
    ASSERT_NE(server.Port(), 0);
    EmailIUtils mailer(kUser, kPassword, "localhost", server.Port(), 10000);
    mailer.AddCaCertificates(Certificates().CaCertificates());
    int statusCount = 0;
    EXPECT_EQ(SendAndWait(mailer, "s", "b", {}, &statusCount), EmailIUtils::FailedText());
    EXPECT_EQ(statusCount, 1);
    EXPECT_EQ(server.MessageCount(), 0);
}

TEST_F(EmailIUtilsServer, UnreachableOrSilentServerIsReportedAsFailure)
{
    ServerProcess silent(Tovo::Test::SystemPython(),
                         {ScriptPath("HttpsTestServer.py"), Certificates().ServerCertificate(),
                          Certificates().ServerKey(), "--silent"});
    ASSERT_NE(silent.Port(), 0);
    // A port nobody listens on: take one from the system and let it go again.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int closedPort = probe.serverPort();
    probe.close();

    // The silent server can only be left through the mailer's 700 ms time-out, while the closed
    // port refuses the connection; both must end in the same status.
    for (const int port : {silent.Port(), closedPort}) {
        SCOPED_TRACE(port);
        EmailIUtils mailer(kUser, kPassword, "localhost", port, 700);
        mailer.AddCaCertificates(Certificates().CaCertificates());
        QElapsedTimer clock;
        clock.start();
        int statusCount = 0;
        EXPECT_EQ(SendAndWait(mailer, "s", "b", {}, &statusCount), EmailIUtils::FailedText());
        EXPECT_EQ(statusCount, 1);
        EXPECT_FALSE(mailer.GetLastError().isEmpty());
        // Lies below the 30 seconds after which SendAndWait() gives up, and above the 200 ms it
        // adds to each mail.
        EXPECT_LT(clock.elapsed(), 15000);
    }
}

// Unlike a missing attachment, which is skipped, one that exists but cannot be read fails the
// whole mail. The error text shows that reading failed, not the connection to port 1.
TEST(EmailIUtilsCompose, UnreadableAttachmentStopsBeforeConnecting)
{
    QTemporaryDir folder;
    // A folder exists but cannot be read as a file (the tests may run as root, who reads all).
    EmailIUtils mailer(kUser, kPassword, "localhost", 1, 10000);
    int statusCount = 0;
    EXPECT_EQ(SendAndWait(mailer, "s", "b", {folder.path()}, &statusCount),
              EmailIUtils::FailedText());
    EXPECT_EQ(statusCount, 1);
    EXPECT_TRUE(mailer.GetLastError().startsWith("Couldn't open the file\n\n"));
}

TEST(EmailIUtilsCompose, WireFormatHasOnlyCrlfShortLinesAndDoubledLeadingDots)
{
    for (const QString& body : {QString(".a\n.\nb"), QString(".a\n") + QString(1500, 'y')}) {
        SCOPED_TRACE(qPrintable(body.left(10)));
        QByteArray message;
        ASSERT_TRUE(EmailIUtils::ComposeMessage("a@x", "b@y", ".Subject", body, {}, "=_B", &message));
        EXPECT_TRUE(message.endsWith("\r\n--=_B--\r\n"));
        // The closing line "--=_B--" has two more dashes and does not match, so the count is that
        // of the parts.
        EXPECT_EQ(message.count("\r\n--=_B\r\n"), 1) << "exactly one (text) part";
        // Traced for ".a\n.\nb": line ends become CRLF and each leading dot is doubled, giving
        // "..a", ".." and "b". The long body is only checked by the rules below.
        if (body.size() < 20) {
            EXPECT_TRUE(message.contains("\r\n..a\r\n..\r\nb\r\n"));
        }
        // The message ends in a line feed, so the last element is empty and the loop stops before
        // it.
        const QList<QByteArray> lines = message.split('\n');
        EXPECT_TRUE(lines.last().isEmpty());
        for (int i = 0; i + 1 < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(lines[i].endsWith('\r'));
            EXPECT_EQ(lines[i].count('\r'), 1);
            // The split removed the LF but not the CR: 998 characters of text plus CR make 999.
            EXPECT_LE(lines[i].size(), 999);
            // The receiver takes a lone dot as the end of the mail and strips one dot from other
            // lines that start with one, so a single leading dot would lose data.
            EXPECT_FALSE(lines[i].startsWith('.') && !lines[i].startsWith(".."));
        }
    }
}

// One dialogue step: the server's reply and the start of what the mailer answers ("" = nothing).
struct DialogueStep
{
    const char* reply;
    const char* answer;
};

void RunDialogue(EmailIUtils& mailer, const std::vector<DialogueStep>& steps, bool secure)
{
    for (const DialogueStep& step : steps) {
        SCOPED_TRACE(step.reply);
        const QByteArray answer = mailer.HandleReply(QString::fromLatin1(step.reply), secure);
        EXPECT_TRUE(answer.startsWith(step.answer)) << answer.constData();
        // Every text starts with "", so the check above proves nothing for a step that expects
        // silence.
        if (step.answer[0] == '\0') {
            EXPECT_TRUE(answer.isEmpty());
        }
    }
}

// A 503 comes where 334 was due. The mailer must close at once, so the 334 that follows draws no
// user name and no second status.
TEST(EmailIUtilsDialogue, CredentialsOnlyAfterAuthLoginIsAccepted)
{
    EmailIUtils mailer("user", "pw", "localhost", 1, 1000);
    QStringList statuses;
    QObject::connect(&mailer, &EmailIUtils::status, [&](const QString& s) { statuses << s; });
    RunDialogue(mailer,
                {{"220 ready\r\n", "EHLO localhost\r\n"},
                 {"250-hello\r\n250-AUTH LOGIN\r\n250 OK\r\n", "EHLO localhost\r\n"},
                 {"250 OK\r\n", "AUTH LOGIN\r\n"},
                 {"503 not now\r\n", ""},
                 {"334 VXNlcm5hbWU6\r\n", ""}},
                true);
    EXPECT_EQ(statuses, QStringList{EmailIUtils::FailedText()});
    EXPECT_EQ(mailer.GetState(), EmailIUtils::Closed);
}

TEST(EmailIUtilsDialogue, FullDialogueSendsMessageAndReportsSuccessOnce)
{
    EmailIUtils mailer("user", "pw", "localhost", 1, 1000);
    QStringList statuses;
    QObject::connect(&mailer, &EmailIUtils::status, [&](const QString& s) { statuses << s; });
    // The answers to the two 334 replies are "user" and "pw" in base64. As sendMail() was not
    // called, there is no message text, and the answer to 354 begins with the end mark itself.
    RunDialogue(mailer,
                {{"220 ready\r\n", "EHLO"},
                 {"250 OK\r\n", "EHLO"},
                 {"250 OK\r\n", "AUTH LOGIN\r\n"},
                 {"334 VXNlcm5hbWU6\r\n", "dXNlcg==\r\n"},
                 {"334 UGFzc3dvcmQ6\r\n", "cHc=\r\n"},
                 {"235 ok\r\n", "MAIL FROM:<"},
                 {"250 ok\r\n", "RCPT TO:<"},
                 {"250 ok\r\n", "DATA\r\n"},
                 {"354 go\r\n", "\r\n.\r\n"},
                 {"250 queued\r\n", "QUIT\r\n"},
                 {"221 bye\r\n", ""}},
                true);
    EXPECT_EQ(statuses, QStringList{EmailIUtils::SentText()});
}

TEST(EmailIUtilsDialogue, NothingIsSentOverAnUnsecuredChannel)
{
    EmailIUtils mailer("user", "pw", "localhost", 1, 1000);
    QStringList statuses;
    QObject::connect(&mailer, &EmailIUtils::status, [&](const QString& s) { statuses << s; });
    // With the secure flag off, even the greeting gets no EHLO, and the second reply must not
    // raise another status.
    RunDialogue(mailer, {{"220 ready\r\n", ""}, {"250 OK\r\n", ""}}, false);
    EXPECT_EQ(statuses, QStringList{EmailIUtils::FailedText()});
}

TEST(EmailIUtilsReply, MultiLineReplyIsGatheredAcrossBursts)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadWrite);
    QString reply;
    // QBuffer has one position for reading and writing. Bytes are added at the end and the
    // position is put back, so the buffer behaves like a socket on which more data arrives.
    const auto feed = [&](const QByteArray& bytes) {
        const qint64 position = buffer.pos();
        buffer.seek(data.size());
        buffer.write(bytes);
        buffer.seek(position);
    };
    // A hyphen after the code announces more lines, a space marks the last one. Neither
    // "250-first" nor the line cut off after "LOG" can complete the reply.
    feed("250-first\r\n250-AUTH LOG");
    EXPECT_FALSE(EmailIUtils::ReadReply(buffer, &reply));
    feed("IN\r\n");
    EXPECT_FALSE(EmailIUtils::ReadReply(buffer, &reply));
    // "250 last" ends the reply; the start of the next one must stay in the buffer.
    feed("250 last\r\n334 next");
    EXPECT_TRUE(EmailIUtils::ReadReply(buffer, &reply));
    EXPECT_EQ(reply, "250-first\r\n250-AUTH LOGIN\r\n250 last\r\n");
    // ReadReply() gathers the text in this string from call to call, so it has to be emptied
    // before a new reply.
    reply.clear();
    feed("\r\n");
    EXPECT_TRUE(EmailIUtils::ReadReply(buffer, &reply));
    EXPECT_EQ(reply, "334 next\r\n");
}

} // namespace
