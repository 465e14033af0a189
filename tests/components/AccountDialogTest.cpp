// The web-service client and the account windows against a loopback HTTPS peer of the test's
// own (a test CA made by openssl): the SOAP request as the server receives it, the replies the
// service gives, a refused log-in, an unverified server and a silent one, the conversion list
// with its links and logout, and the read report that closing the start-up message pages sends.

#include "tests/applicationsettings/SettingsFixture.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/utils/services/ServerProcess.h"
#include "tests/utils/services/TestCertificates.h"
#include "tovo/components/AccountConversionsWidget.h"
#include "tovo/components/AccountDialog.h"
#include "tovo/components/MessageWidget.h"
#include "tovo/components/WebServiceClient.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using Tovo::Components::AccountConversionsWidget;
using Tovo::Components::AccountDialog;
using Tovo::Components::ModelConversionInfo;
using Tovo::Components::WebServiceClient;

namespace AccountDialogTestCases {

using namespace Tovo::Test;

namespace {

// Holds the characters XML treats specially, plus a space, so a password put into the envelope
// without escaping would break the document or come back changed.
const QString kPassword = QStringLiteral("p<&\"'> x");

/// A reply of the service around the text of its "return" element.
QByteArray Reply(const QString& returnText)
{
    // The JSON quotes and any markup in the text become entities, so "type" travels as
    // &quot;type&quot; and the parser hands back the original text of the element.
    QByteArray escaped = returnText.toHtmlEscaped().toUtf8();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:ns1=\"urn:ZYMApi\"><SOAP-ENV:Body><ns1:deviceConversionLogShowResponse>"
           "<return>" +
           escaped + "</return></ns1:deviceConversionLogShowResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

QString Script(const char* name)
{
    return SourceDir() + QStringLiteral("/tests/") + QLatin1String(name);
}

/// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    // The filter sees the widget's events before the widget does. Only shows after this call are
    // counted, so the counter has to be made before the step under test.
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        // Passing the event on to the base keeps the watched widget working as usual; returning
        // true here would swallow its events.
        return QObject::eventFilter(watched, event);
    }
};

/// Whether xmllint finds the bytes well-formed.
bool WellFormed(const QByteArray& xml)
{
    // The bytes go in through standard input, which is what the "-" argument asks for. Closing the
    // write channel gives xmllint its end of input; without that it would keep reading until the
    // ten seconds ran out. A tool that cannot be started also yields false.
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    lint.write(xml);
    lint.closeWriteChannel();
    return lint.waitForFinished(10000) && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

TEST(WebServiceClient, TheEnvelopeIsWellFormedAndCarriesTheValuesUnchanged)
{
    const QByteArray body = WebServiceClient::ConversionListEnvelope("ann@example.org", kPassword, "Velistra3D");
    EXPECT_TRUE(WellFormed(body)) << body.toStdString();
    QDomDocument document;
    // Namespace processing is switched on here because localName() and namespaceURI() are empty
    // without it.
    ASSERT_TRUE(document.setContent(body, true));
    const QDomElement envelope = document.documentElement();
    EXPECT_EQ(envelope.localName(), "Envelope");
    EXPECT_EQ(envelope.namespaceURI(), "http://schemas.xmlsoap.org/soap/envelope/");
    // Walks by position: the first child of the envelope is taken as the body and the first child
    // of that as the operation. A header element ahead of the body would shift this path.
    const QDomElement operation = envelope.firstChildElement().firstChildElement();
    EXPECT_EQ(operation.tagName(), "deviceConversionLogShow");
    EXPECT_TRUE(operation.namespaceURI().isEmpty());
    QStringList children;
    for (QDomElement e = operation.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.tagName() + "=" + e.text();
    // Comparing the whole list fixes the order and the number of the elements as well as their
    // values, with the password back in its unescaped form.
    EXPECT_EQ(children, QStringList({"email=ann@example.org", "password=" + kPassword, "software=Velistra3D"}));
}

TEST(WebServiceClient, ReadsTheReplyCasesOfTheService)
{
    // Four array entries of which two must come out as rows: the complete one, and one that has
    // neither an address nor a type nor a readable date.
    const QByteArray twoRows = Reply(
        R"([{"source_filename":"https://files.example.org/a.stl","type":2,"date":{"date":"2024-03-05 14:07:09.250000"}},)"
        R"( 7, {}, {"date":{"date":"not a date"}}])");
    // Two "return" elements with different codes, the first behind an unrelated sibling. The -1
    // must win, which shows that the search passes over <other/> and stops at the first match.
    const QByteArray returnLate =
        "<SOAP-ENV:Envelope><SOAP-ENV:Body><ns1:deviceConversionLogShowResponse><other/><return>-1</return>"
        "<return>0</return></ns1:deviceConversionLogShowResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    // Each case gives a reply, whether a "return" element is found, and the state and row count
    // that follow. Found and state are separate: a refusal code such as -1 is a readable answer
    // and gives true, while a reply without the expected structure gives false with
    // UnexpectedReply.
    const struct Case
    {
        const char* name;
        QByteArray reply;
        bool found;
        int state; // starting from Success
        std::size_t rows;
    } cases[] = {
        {"empty log", Reply("[]"), true, WebServiceClient::Success, 0},
        {"wrong password", Reply("-1"), true, WebServiceClient::WrongPassword, 0},
        {"wrong user", Reply("0"), true, WebServiceClient::WrongUser, 0},
        {"other code", Reply("12"), true, WebServiceClient::Waiting, 0},
        {"rows", twoRows, true, WebServiceClient::Success, 2},
        {"first return counts, also after another element", returnLate, true, WebServiceClient::WrongPassword, 0},
        {"no return", "<SOAP-ENV:Envelope><SOAP-ENV:Body/></SOAP-ENV:Envelope>", false,
         WebServiceClient::UnexpectedReply, 0},
        {"other prefix", "<soap:Envelope><soap:Body><ns1:deviceConversionLogShowResponse><return>[]</return>"
                         "</ns1:deviceConversionLogShowResponse></soap:Body></soap:Envelope>",
         false, WebServiceClient::UnexpectedReply, 0},
        {"no XML", "Service unavailable", false, WebServiceClient::UnexpectedReply, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ModelConversionInfo> log;
        // Starting from Success means that each case expecting another state passes only if the
        // parser really writes to it.
        int state = WebServiceClient::Success;
        EXPECT_EQ(WebServiceClient::ParseConversions(c.reply, &log, &state), c.found);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(log.size(), c.rows);
    }
    std::vector<ModelConversionInfo> log;
    int state = 0;
    WebServiceClient::ParseConversions(twoRows, &log, &state);
    // Stops the test here if the count is wrong, because the lines below index both rows.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].downloadAddress, QUrl("https://files.example.org/a.stl"));
    EXPECT_EQ(log[0].type, 2);
    // The service sends six decimals of a second and QTime holds milliseconds, so 09.250000 must
    // arrive as 9 seconds and 250 milliseconds.
    EXPECT_EQ(log[0].date, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250)));
    // Missing or unreadable values do not fail the reply. They leave an empty address, type 0 and
    // an invalid date, which the list window has to cope with.
    EXPECT_TRUE(log[1].downloadAddress.isEmpty());
    EXPECT_EQ(log[1].type, 0);
    EXPECT_FALSE(log[1].date.isValid());
}

/// Takes the addresses the desktop would open, so that no browser starts.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // setUrlHandler calls this by the name "Open", so it must stay a slot, and a new name has to
    // be changed at the registration too.
    void Open(const QUrl& url) { opened << url.toString(); }
};

// Gives each test its own settings store and a folder that is shared with the peer process: tests
// put the reply and status there and find the received requests there. Serve must run before a
// dialog logs in, because it puts the peer's address into the store.
class AccountService : public SettingsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before a store is made. A failed ASSERT in this method
        // makes GoogleTest skip the test body, so no test runs without certificates or a folder.
        SettingsFixture::SetUp();
        ASSERT_TRUE(TestCertificates::Get().IsValid()) << "openssl could not make the test CA";
        ASSERT_TRUE(folder.isValid());
        store = MakeStore();
        // Makes the client check the peer against the test CA, so the CA-signed certificate is
        // accepted and the rogue one is refused.
        store->WebServiceCaFile = TestCertificates::Get().CaFile().toStdWString();
    }

    /// Starts the peer with the certificate (the CA-signed one unless told) answering the reply.
    void Serve(const QByteArray& reply, int status = 200, bool rogue = false)
    {
        // Both files exist before the peer starts. Tests also rewrite them while it runs and
        // expect the next request to get the new answer, so one peer can serve several cases in
        // turn.
        WriteFile("reply.xml", reply);
        WriteFile("status", QByteArray::number(status));
        const TestCertificates& certificates = TestCertificates::Get();
        server = std::make_unique<ServerProcess>(
            SystemPython(),
            QStringList{Script("components/SoapTestServer.py"),
                        rogue ? certificates.RogueCertificate() : certificates.ServerCertificate(),
                        rogue ? certificates.RogueKey() : certificates.ServerKey(), folder.path()});
        ASSERT_NE(server->Port(), 0);
        // The port is known only once the peer is running, so the address is built last. The test
        // certificate has to match the host used here.
        store->WebServiceAddress =
            QStringLiteral("https://127.0.0.1:%1/ws/ZYMApi?wsdl").arg(server->Port()).toStdWString();
    }
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        // Truncating matters because tests overwrite a longer reply with a shorter one; leftover
        // bytes would spoil the new content.
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray Request(int n) const
    {
        // Requests are numbered from 1. One that never arrived gives empty bytes, so the caller's
        // comparison fails instead of the read.
        QFile file(folder.filePath(QStringLiteral("request-%1.xml").arg(n)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int RequestCount() const
    {
        // Counts only the .xml bodies; the .json file with the path and headers of the same
        // request does not match the pattern. The folder outlives a second Serve, so a test that
        // starts another peer compares with an earlier count.
        return QDir(folder.path()).entryList({QStringLiteral("request-*.xml")}, QDir::Files).size();
    }

    /// Types the account into the dialog and presses "Log in".
    static void LogIn(AccountDialog& dialog, const QString& email, const QString& password, bool remember)
    {
        // The fields are found by object name and the button by its text, so renaming either in
        // the dialog breaks this helper. It returns as soon as the click is handled, and callers
        // that expect an answer from the network must wait for it.
        dialog.findChild<QLineEdit*>("LoginEdit")->setText(email);
        dialog.findChild<QLineEdit*>("PasswordEdit")->setText(password);
        dialog.findChild<QCheckBox*>()->setChecked(remember);
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "Log in")
                button->click();
    }
    static QLabel* Error(const AccountDialog& dialog) { return dialog.findChild<QLabel*>("ErrorLabel"); }

    /// Every file under the root whose bytes contain the text (the settings file, the logs).
    QStringList FilesContaining(const QByteArray& text) const
    {
        QStringList found;
        QDirIterator files(Root(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                found << file.fileName();
        }
        return found;
    }

    // Members are destroyed in reverse order, so the server object goes before the folder it was
    // given.
    QTemporaryDir folder;
    std::unique_ptr<Settings> store;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(AccountService, ALogInSendsTheEnvelopeAndRemembersTheAccountOutsideTheFile)
{
    Serve(Reply(R"([{"source_filename":"https://files.example.org/guide.stl","type":2,)"
                R"("date":{"date":"2024-03-05 14:07:09.000000"}}])"));
    AccountDialog dialog(*store, nullptr);
    dialog.show();
    LogIn(dialog, "ann@example.org", kPassword, true);
    // The dialog is shown and not run with exec(), so the test keeps control and waits for the
    // reply itself. The limit of 20 seconds only bounds a failure.
    ASSERT_TRUE(WaitUntil([&] { return dialog.result() == int(QDialog::Accepted); }, 20000));
    ASSERT_EQ(dialog.GetConversions().size(), 1u);
    EXPECT_EQ(dialog.GetConversions()[0].type, 2);

    ASSERT_EQ(RequestCount(), 1);
    // What is inspected from here on is the body as the peer received it, so escaping is proved
    // across the real connection and not just in the envelope builder.
    const QByteArray request = Request(1);
    EXPECT_TRUE(WellFormed(request)) << request.toStdString();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(request));
    const QDomElement operation = document.documentElement().firstChildElement().firstChildElement();
    EXPECT_EQ(operation.tagName(), "deviceConversionLogShow");
    EXPECT_EQ(operation.firstChildElement("email").text(), "ann@example.org");
    EXPECT_EQ(operation.firstChildElement("password").text(), kPassword);
    EXPECT_EQ(operation.firstChildElement("software").text(), "Velistra3D");
    // The peer writes the request line's path and the headers beside the body. The path must keep
    // its query part, since "?wsdl" belongs to the configured address.
    QFile meta(folder.filePath("request-1.json"));
    ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
    const QJsonObject sent = QJsonDocument::fromJson(meta.readAll()).object();
    EXPECT_EQ(sent["path"].toString(), "/ws/ZYMApi?wsdl");
    EXPECT_EQ(sent["headers"].toObject()["Content-Type"].toString(), "text/xml;charset=utf-8");

    // A second store reads back what the log-in saved, which proves that the account was written
    // out and is not just held in memory by the first one.
    auto next = MakeStore();
    EXPECT_TRUE(next->RememberAccount);
    EXPECT_EQ(next->AccountEmail, L"ann@example.org");
    EXPECT_EQ(next->GetAccountPassword(), kPassword.toStdWString()) << "from the secret store";
    EXPECT_EQ(FilesContaining(kPassword.toUtf8()), QStringList()) << "neither the settings file nor the log";
    // Looks for the password as it would appear inside an envelope: its first three characters,
    // p<&, are escaped there to p&lt;&amp;. A log that copied the request body would be found by
    // this search and missed by the raw one.
    EXPECT_EQ(FilesContaining(QByteArrayLiteral("p&lt;&amp;")), QStringList());
}

TEST_F(AccountService, ARememberedAccountLogsInAtOnceAndWithoutTheBoxForgetsThePassword)
{
    Serve(Reply("[]"));
    // The remembered account must be in place before the dialog runs, because exec() uses it
    // without any input from the user.
    store->RememberAccount = true;
    store->AccountEmail = L"ann@example.org";
    // Remembered by an earlier run: the dialog gets it from the secret store.
    Tovo::Utils::SecretStore::Instance().Write(QStringLiteral("AccountPassword"), QStringLiteral("secret"));
    AccountDialog dialog(*store, nullptr);
    // Counts from before exec(), since exec() is what would normally show the window. Reading
    // isVisible() afterwards could not tell a dialog that was never shown from one that was shown
    // and closed.
    const ShowCounter windows(&dialog);
    // exec() blocks, so a log-in that never finishes would hang the test. After 20 seconds this
    // turns the hang into a Rejected result that fails the next check.
    QTimer::singleShot(20000, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted)) << "no one pressed Log in";
    EXPECT_EQ(windows.shown, 0) << "the remembered account logs in without the dialog";
    EXPECT_TRUE(dialog.GetConversions().empty());
    EXPECT_EQ(RequestCount(), 1);
    EXPECT_TRUE(Request(1).contains("<password>secret</password>")) << Request(1).toStdString();

    // The second dialog works on the same store, which still has the box ticked and a password.
    // Logging in with the box cleared must undo both, while the new e-mail is still saved for next
    // time.
    AccountDialog again(*store, nullptr);
    again.show();
    LogIn(again, "bob@example.org", "pass", false);
    ASSERT_TRUE(WaitUntil([&] { return again.result() == int(QDialog::Accepted); }, 20000));
    EXPECT_FALSE(store->RememberAccount);
    EXPECT_EQ(store->GetAccountPassword(), L"");
    EXPECT_EQ(MakeStore()->AccountEmail, L"bob@example.org");
}

TEST_F(AccountService, ARefusedRememberedLogInBringsUpTheDialogWithTheReason)
{
    Serve(Reply("-1"));
    store->RememberAccount = true;
    store->AccountEmail = L"ann@example.org";
    Tovo::Utils::SecretStore::Instance().Write(QStringLiteral("AccountPassword"), QStringLiteral("changed"));
    AccountDialog dialog(*store, nullptr);
    QString shownReason;
    bool enabled = false;
    // exec() does not return while the dialog is open, so a timer looks at it from inside its
    // event loop every 50 milliseconds. It does nothing until the dialog appears, then copies what
    // the user would see and closes it.
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &dialog, [&] {
        if (!dialog.isVisible())
            return;
        // A hidden label gives an empty string, so the check after exec() fails if the text is set
        // but not shown.
        shownReason = Error(dialog)->isVisible() ? Error(dialog)->text() : QString();
        enabled = dialog.isEnabled();
        dialog.reject();
    });
    check.start(50);
    QTimer::singleShot(20000, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.exec(), int(QDialog::Rejected));
    // Rejected alone proves little, because the 20 second timer ends exec() with the same value.
    // The captured reason shows that the dialog really came up.
    EXPECT_EQ(shownReason, "Provided password is incorrect.");
    EXPECT_TRUE(enabled) << "the user can correct the fields";
    EXPECT_EQ(dialog.findChild<QLineEdit*>("LoginEdit")->text(), "ann@example.org");
    // One request means that the refused password was not tried a second time.
    EXPECT_EQ(RequestCount(), 1);
}

TEST_F(AccountService, ARefusedLogInABadCertificateAndASilentServerEachSayWhy)
{
    {
        Serve(Reply("-1"));
        // One dialog goes through three failed log-ins in this block, which also shows that it can
        // be used again after each of them.
        AccountDialog dialog(*store, nullptr);
        dialog.show();
        LogIn(dialog, "ann@example.org", "wrong", false);
        ASSERT_TRUE(WaitUntil([&] { return Error(dialog)->isVisible(); }, 20000));
        EXPECT_EQ(Error(dialog)->text(), "Provided password is incorrect.");
        EXPECT_TRUE(dialog.isEnabled());
        // No result has been set yet: the dialog stays open for another attempt instead of closing
        // itself.
        EXPECT_EQ(dialog.result(), 0);
        WriteFile("reply.xml", Reply("0"));
        LogIn(dialog, "nobody@example.org", "wrong", false);
        // Waits for the text and not for visibility, because the label may still be visible with
        // the previous message.
        ASSERT_TRUE(WaitUntil([&] { return Error(dialog)->text() == "Provided username is incorrect."; }, 20000))
            << Error(dialog)->text().toStdString();
        WriteFile("reply.xml", "<html>Bad gateway</html>");
        WriteFile("status", "502");
        LogIn(dialog, "ann@example.org", "x", false);
        ASSERT_TRUE(WaitUntil([&] { return Error(dialog)->text() == "The server's answer could not be read."; }, 20000))
            << Error(dialog)->text().toStdString();
    }
    {
        // The folder already holds requests of the block above, so the check below compares with
        // this count and not with zero.
        const int before = RequestCount();
        // The reply would let the user in and the status is set back from 502 to 200, so only the
        // certificate can make this log-in fail.
        Serve(Reply("[]"), 200, true);
        AccountDialog dialog(*store, nullptr);
        dialog.show();
        // The spy has to be connected before the log-in, or it would miss the signal.
        QSignalSpy refused(dialog.GetClient(), &WebServiceClient::SslErrors);
        LogIn(dialog, "ann@example.org", "secret", false);
        ASSERT_TRUE(WaitUntil([&] { return Error(dialog)->isVisible(); }, 20000));
        EXPECT_TRUE(Error(dialog)->text().startsWith("The server's certificate could not be verified"))
            << Error(dialog)->text().toStdString();
        EXPECT_EQ(refused.count(), 1);
        EXPECT_EQ(RequestCount(), before) << "nothing reached the unverified server";
    }
    {
        // Takes the place of the fixture's peer for this block and gives no answer, so the store
        // must be pointed at its port by hand.
        ServerProcess silent(SystemPython(), {Script("utils/services/HttpsTestServer.py"),
                                              TestCertificates::Get().ServerCertificate(),
                                              TestCertificates::Get().ServerKey(), "--silent"});
        ASSERT_NE(silent.Port(), 0);
        store->WebServiceAddress =
            QStringLiteral("https://127.0.0.1:%1/ws/ZYMApi?wsdl").arg(silent.Port()).toStdWString();
        AccountDialog dialog(*store, nullptr);
        // Must be set before the log-in. 1.5 seconds lies far below the 20 seconds waited for, so
        // the message comes from the client's own limit.
        dialog.GetClient()->SetTimeout(1500);
        dialog.show();
        LogIn(dialog, "ann@example.org", "secret", false);
        ASSERT_TRUE(WaitUntil([&] { return Error(dialog)->isVisible(); }, 20000));
        EXPECT_EQ(Error(dialog)->text(), "Server connection timed out.");
        EXPECT_TRUE(dialog.isEnabled());
    }
    {
        // No plain-text address is used.
        store->WebServiceAddress = L"http://127.0.0.1:1/ws/ZYMApi?wsdl";
        AccountDialog dialog(*store, nullptr);
        LogIn(dialog, "ann@example.org", "secret", false);
        // Read at once, with no waiting: the address is refused while the click is handled. The
        // dialog was never shown, so the label's text is checked and not its visibility.
        EXPECT_TRUE(Error(dialog)->text().contains("no secure (https) address"));
    }
}

TEST_F(AccountService, TheConversionListShowsEachRowOpensOnlyWebLinksAndLogsOut)
{
    std::vector<ModelConversionInfo> log(4);
    log[0] = {QUrl("https://files.example.org/wafer.stl"), 1, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))};
    log[1] = {QUrl(), 2, QDateTime()};
    log[2] = {QUrl("file:///etc/passwd?https://x"), 3, QDateTime(QDate(2024, 1, 3), QTime(0, 0))};
    log[3] = {QUrl("http://files.example.org/model.t3m"), 9, QDateTime(QDate(2024, 1, 4), QTime(0, 0))};
    // Gives the logout at the end something to clear; with an empty account its checks would prove
    // nothing.
    store->RememberAccount = true;
    store->AccountEmail = L"ann@example.org";
    store->SetAccountPassword(L"secret");
    AccountConversionsWidget list(*store, nullptr);
    EXPECT_EQ(list.SetConversions(log), 4);
    list.resize(800, 600);
    list.show();
    auto* table = list.findChild<QTableWidget*>();
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << table->item(row, 0)->text() + "|" + table->item(row, 1)->text() + "|" + table->item(row, 2)->text();
    // An invalid date is shown as an empty cell, an empty address as "---" and an unknown type as
    // "Other". The address that is no web link still appears as text.
    EXPECT_EQ(cells, QStringList({"2024-01-02 03:04:05|Wafer|https://files.example.org/wafer.stl", "|Drill Guide|---",
                                  "2024-01-03 00:00:00|T3DM|file:///etc/passwd?https://x",
                                  "2024-01-04 00:00:00|Other|http://files.example.org/model.t3m"}));
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Download");

    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/SettingsDialogsTest-screenshots");
    // Saving an image does not create directories, so the path has to exist first.
    QDir().mkpath(folder);
    EXPECT_TRUE(list.grab().save(folder + "/conversions.png"));

    UrlCatcher catcher;
    // "file" and "javascript" are caught as well, so a wrongly opened address would show up in the
    // list instead of reaching the desktop.
    for (const char* scheme : {"https", "http", "file", "javascript"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    // visualItemRect gives viewport coordinates, so the event goes to the viewport and not to the
    // table itself. No button is held, as in plain hovering.
    QMouseEvent move(QEvent::MouseMove, table->visualItemRect(table->item(0, 2)).center(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &move);
    EXPECT_TRUE(table->item(0, 2)->font().underline());
    QMouseEvent onPlain(QEvent::MouseMove, table->visualItemRect(table->item(2, 2)).center(), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &onPlain);
    // Moving off a link must remove its underline, even when the cell now under the mouse is not a
    // link.
    EXPECT_FALSE(table->item(0, 2)->font().underline());
    EXPECT_FALSE(table->item(2, 2)->font().underline()) << "a file address is no link";
    for (int row = 0; row < table->rowCount(); ++row)
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(row, 2)).center());
    // Clicks the type column too. The expected list has just the two web addresses in row order,
    // so a click beside the download column must open nothing.
    for (int row = 0; row < table->rowCount(); ++row)
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(row, 1)).center());
    EXPECT_EQ(catcher.opened, QStringList({"https://files.example.org/wafer.stl", "http://files.example.org/model.t3m"}));
    // The handlers are registered for the whole process and the catcher is a local object, so they
    // are removed before the test ends.
    for (const char* scheme : {"https", "http", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(scheme);

    EXPECT_EQ(AccountConversionsWidget::LinkAddress("https://files.example.org/a"),
              QUrl("https://files.example.org/a"));
    EXPECT_TRUE(AccountConversionsWidget::LinkAddress("file:///etc/passwd?https://x").isEmpty());
    // The scheme decides and not the text behind it: a web address inside a script or a file
    // address does not make it a link.
    EXPECT_TRUE(AccountConversionsWidget::LinkAddress("javascript:alert('https://x')").isEmpty());
    EXPECT_TRUE(AccountConversionsWidget::LinkAddress("---").isEmpty());

    for (QPushButton* button : list.findChildren<QPushButton*>())
        if (button->text() == "Logout")
            button->click();
    EXPECT_TRUE(list.IsLogoutClicked());
    EXPECT_EQ(list.result(), int(QDialog::Accepted));
    auto next = MakeStore();
    // Logging out drops the remembered state and the password but keeps the e-mail. Reading
    // through a new store shows that this was saved.
    EXPECT_FALSE(next->RememberAccount);
    EXPECT_EQ(next->GetAccountPassword(), L"");
    EXPECT_EQ(next->AccountEmail, L"ann@example.org");
}

/// The children of the operation element of a request: name=text.
QStringList OperationValues(const QByteArray& request, QString* operationName)
{
    // Bytes that cannot be parsed, including the empty ones of a missing request, give an empty
    // list and leave operationName as it was.
    QDomDocument document;
    if (!document.setContent(request))
        return {};
    const QDomElement operation = document.documentElement().firstChildElement().firstChildElement();
    *operationName = operation.tagName();
    QStringList values;
    for (QDomElement e = operation.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        values << e.tagName() + "=" + e.text();
    return values;
}

// The read report carries the installation's digest, the account's e-mail, the product name and
// the ids as a JSON array in their order; the service's HTTP status decides its result; a silent
// service gives one log line and false once the wait runs out.
TEST_F(AccountService, TheReadReportOfTheServerMessagesCarriesTheIdsInTheirOrder)
{
    // The answer is no SOAP envelope on purpose: the result of a report depends on the HTTP status
    // and not on the body.
    Serve("<ok/>");
    store->AccountEmail = L"ann@example.org";
    const QString digest = WebServiceClient::InstallationDigest();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(digest).hasMatch()) << digest.toStdString();
    const struct Case
    {
        std::vector<int> ids;
        const char* data;
        int status;
        bool taken;
    } cases[] = {{{12, 3, 7}, "[12,3,7]", 200, true}, {{}, "[]", 200, true}, {{5}, "[5]", 500, false}};
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        WriteFile("status", QByteArray::number(c.status));
        WebServiceClient client(*store);
        EXPECT_EQ(client.ReportMessagesRead(c.ids), c.taken);
        // Each case must add exactly one request, the refused one included, so the running count
        // is also the number of the file to read.
        ASSERT_EQ(RequestCount(), ++sent);
        const QByteArray request = Request(sent);
        EXPECT_TRUE(WellFormed(request)) << request.toStdString();
        QString operation;
        // The product name has a space here, unlike in the conversion list's envelope, so the two
        // values are not interchangeable.
        EXPECT_EQ(OperationValues(request, &operation),
                  QStringList({"md5=" + digest, "email=ann@example.org", "software=Velistra 3D",
                               QStringLiteral("data=") + c.data}));
        EXPECT_EQ(operation, "messagesRead");
    }

    ServerProcess silent(SystemPython(), {Script("utils/services/HttpsTestServer.py"),
                                          TestCertificates::Get().ServerCertificate(),
                                          TestCertificates::Get().ServerKey(), "--silent"});
    ASSERT_NE(silent.Port(), 0);
    store->WebServiceAddress = QStringLiteral("https://127.0.0.1:%1/ws/ZYMApi?wsdl").arg(silent.Port()).toStdWString();
    WebServiceClient client(*store);
    client.SetTimeout(1500);
    EXPECT_FALSE(client.ReportMessagesRead({1}));
    QFile log(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Exactly one line, so the timeout must be neither silent nor reported repeatedly.
    EXPECT_EQ(log.readAll().count("ReportMessagesRead: Server connection timeout reached"), 1);
}

// Closing the start-up message pages reports the messages shown in this run as read; closing them
// with Esc sends nothing.
TEST_F(AccountService, ClosingTheMessagePagesReportsTheShownMessagesAsRead)
{
    Serve("<ok/>");
    // The message pages are given no settings, so the peer's address has to go into the shared
    // instance. That instance outlives the test, which is why the old values are kept and put back
    // at the end.
    Settings& shared = Settings::Instance();
    const std::wstring keptAddress = shared.WebServiceAddress, keptCa = shared.WebServiceCaFile;
    shared.WebServiceAddress = store->WebServiceAddress;
    shared.WebServiceCaFile = store->WebServiceCaFile;
    // Ids of this run: a message skipped in an earlier run is never shown again.
    const int base = static_cast<int>(QDateTime::currentSecsSinceEpoch() % 1000000) * 10;
    {
        // The factor ten in base leaves room for the ids up to base + 3: at 1700123456 seconds
        // base is 1234560. Its largest value, 9999990, fits easily into an int.
        Tovo::Components::MessageWidget pages({{base + 1, "New implant library", {}, {}}, {base + 2, "Version 2.5", {}, {}}},
                                              nullptr);
        pages.show();
        QPushButton* next = nullptr;
        QPushButton* close = nullptr;
        for (QPushButton* button : pages.findChildren<QPushButton*>()) {
            if (button->text() == "Next")
                next = button;
            else if (button->text() == "Close")
                close = button;
        }
        ASSERT_TRUE(next && close);
        // The second message is shown only after this click, and the report covers shown messages,
        // so Next has to come before Close.
        next->click();
        close->click();
        EXPECT_FALSE(pages.isVisible());
    }
    ASSERT_EQ(RequestCount(), 1);
    QString operation;
    const QStringList values = OperationValues(Request(1), &operation);
    EXPECT_EQ(operation, "messagesRead");
    // Picks the "data=" entry and cuts off those five characters, leaving the JSON array. If the
    // entry is missing, the array is empty and the check below fails.
    const QString data = values.filter(QRegularExpression("^data=")).value(0).mid(5);
    const QJsonArray ids = QJsonDocument::fromJson(data.toUtf8()).array();
    // Looks for the two ids instead of comparing the whole array, because the report covers the
    // messages shown in this run and that may include others.
    EXPECT_TRUE(ids.contains(base + 1) && ids.contains(base + 2)) << data.toStdString();
    {
        Tovo::Components::MessageWidget pages({{base + 3, "Service window", {}, {}}}, nullptr);
        pages.show();
        QTest::keyClick(&pages, Qt::Key_Escape);
        EXPECT_FALSE(pages.isVisible());
    }
    EXPECT_EQ(RequestCount(), 1) << "Esc sends no report";
    shared.WebServiceAddress = keptAddress;
    shared.WebServiceCaFile = keptCa;
}

} // namespace

}  // namespace AccountDialogTestCases

#include "AccountDialogTest.moc"
