// The feedback dialog used as a person would, against the loopback SMTP server of the mailer
// tests (implicit TLS with a test CA, AUTH LOGIN): what arrives where, with its attachment, and
// what the user is told when the server refuses or is not set up.

#include "tests/applicationsettings/SettingsFixture.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/utils/services/ServerProcess.h"
#include "tests/utils/services/TestCertificates.h"
#include "tovo/components/SendFeedbackDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using Tovo::Components::SendFeedbackDialog;

namespace SendFeedbackDialogTestCases {

using namespace Tovo::Test;

namespace {

const QString kAccount = QStringLiteral("feedback@velistra3d.example");
const QString kPassword = QStringLiteral("mail pass 7");

/// The shown feedback window is application-modal itself: it is the first modal window seen.
std::function<void(QWidget*)> ItSelf()
{
    // qobject_cast gives null for any other window type, so a message box that turns up where the
    // feedback window is expected fails the test. The window itself is left open.
    return [](QWidget* window) { EXPECT_NE(qobject_cast<SendFeedbackDialog*>(window), nullptr); };
}

class SendFeedback : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // A fatal assertion in SetUp makes gtest skip the test body, so a missing CA, mail folder
        // or server port ends the test here and not in a long wait for mails.
        ASSERT_TRUE(TestCertificates::Get().IsValid()) << "openssl could not make the test CA";
        ASSERT_TRUE(mails.isValid());
        server = std::make_unique<ServerProcess>(
            SystemPython(), QStringList{Script(), "serve", TestCertificates::Get().ServerCertificate(),
                                        TestCertificates::Get().ServerKey(), kAccount, kPassword, mails.path()});
        ASSERT_NE(server->Port(), 0);
        store = MakeStore();
        store->FeedbackServer.Host = L"127.0.0.1";
        store->FeedbackServer.Port = server->Port();
        store->FeedbackServer.User = kAccount.toStdWString();
        // The password as an earlier run left it in the secret store.
        Tovo::Utils::SecretStore::Instance().Write(QStringLiteral("FeedbackServerPassword"), kPassword);
        store->FeedbackServer.CaFile = TestCertificates::Get().CaFile().toStdWString();
    }
    static QString Script() { return SourceDir() + QStringLiteral("/tests/utils/services/SmtpTestServer.py"); }

    int MailCount() const { return QDir(mails.path()).entryList({"message-*.eml"}, QDir::Files).size(); }
    QJsonObject Mail(int n) const
    {
        // The script's parse mode turns stored mail n, counted from 1, into JSON on its output.
        // Output that is no JSON gives an empty object, whose fields read as empty strings, so the
        // text comparisons fail without a crash.
        QByteArray out;
        RunProgram(SystemPython(), {Script(), "parse", mails.filePath(QString("message-%1.eml").arg(n))}, &out);
        return QJsonDocument::fromJson(out).object();
    }
    QStringList Recipients() const
    {
        // Collects the "to" entries of each envelope, one file per stored mail. Sorting makes the
        // result independent of the order in which the mails arrived, and an address served twice
        // stays in the list twice.
        QStringList all;
        for (int n = 1; n <= MailCount(); ++n) {
            QFile file(mails.filePath(QString("envelope-%1.json").arg(n)));
            file.open(QIODevice::ReadOnly);
            for (const QJsonValue& to : QJsonDocument::fromJson(file.readAll()).object()["to"].toArray())
                all << to.toString();
        }
        all.sort();
        return all;
    }
    static void Fill(SendFeedbackDialog& dialog, const QString& email)
    {
        QTest::keyClicks(dialog.findChild<QLineEdit*>("NameEdit"), "Anna Nowak");
        QTest::keyClicks(dialog.findChild<QLineEdit*>("EmailEdit"), email);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("PhoneEdit"), "+48 600 100 200");
        QTest::keyClicks(dialog.findChild<QLineEdit*>("SubjectEdit"), "Slices");
        // A line holding a single dot ends the message in SMTP, so the client has to escape it;
        // with this text, a mail cut off at that line would be noticed.
        dialog.findChild<QTextEdit*>("MessageEdit")->setPlainText("The axial view\n.\nlooks fine.");
    }
    static QPushButton* Button(const SendFeedbackDialog& dialog, const char* text)
    {
        // The visible text has to match exactly; a button that is relabelled in the dialog needs
        // the new label in the tests too, since no match gives null.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    // Members are destroyed in reverse order: the store, then the server, then this folder, so the
    // directory outlives the server object that was given its path.
    QTemporaryDir mails;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<Settings> store;
};

TEST_F(SendFeedback, TheMessageReachesSupportTheAccountAndTheUserWithoutAttachments)
{
    SendFeedbackDialog dialog(*store, nullptr);
    dialog.show();
    Fill(dialog, "anna@example.org");
    dialog.findChild<QCheckBox*>()->setChecked(true);
    QString answer;
    ModalAnswers answers({ItSelf(), Click(QMessageBox::Ok, &answer)});
    // The first handler must have met the feedback window before Send is clicked. Otherwise the
    // result message could be the first modal window seen and would be checked as if it were the
    // feedback window.
    ASSERT_TRUE(WaitUntil([&] { return answers.Titles().size() == 1; }));
    Button(dialog, "Send")->click();
    ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }, 30000));
    EXPECT_EQ(answer, "Message sent!\n\n");
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));

    ASSERT_EQ(MailCount(), 3);
    EXPECT_EQ(Recipients(), QStringList({"anna@example.org", kAccount, "support@velistra3d.example"}));
    const QJsonObject mail = Mail(1);
    EXPECT_EQ(mail["subject"].toString(), "Slices");
    EXPECT_EQ(mail["from"].toString(), kAccount);
    EXPECT_EQ(mail["defects"].toInt(), 0);
    // Mail lines end in CRLF, so they are reduced to "\n" for the comparison. The lone dot has to
    // come back as a single dot.
    EXPECT_EQ(mail["text"].toString().replace("\r\n", "\n"),
              "Name: Anna Nowak\nEmail: anna@example.org\nPhone: +48 600 100 200\n\nProject: ZYMPro\n\n" +
                  QString(43, '-') + "\nSubject: Slices\n\nThe axial view\n.\nlooks fine.\n");
    EXPECT_TRUE(mail["attachments"].toArray().isEmpty());
}

TEST_F(SendFeedback, MailsAlreadyStartedAreDeliveredAfterTheDialogIsClosed)
{
    {
        // Nothing in this block waits for the delivery and the dialog is destroyed at its end, so
        // the started mails must not depend on the dialog or its widgets. It is not shown, so no
        // modal handler is needed.
        SendFeedbackDialog dialog(*store, nullptr);
        Fill(dialog, "anna@example.org");
        Button(dialog, "Send")->click();
        Button(dialog, "Cancel")->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    }
    // Support and the feedback account; the user's copy was not asked for.
    ASSERT_TRUE(WaitUntil([&] { return MailCount() == 2; }, 30000)) << MailCount();
    EXPECT_EQ(Recipients(), QStringList({kAccount, "support@velistra3d.example"}));
    EXPECT_EQ(Mail(1)["subject"].toString(), "Slices");
}

TEST_F(SendFeedback, AWrongAccountABadCopyAddressAndNoServerAreSaidPlainly)
{
    {
        SendFeedbackDialog dialog(*store, nullptr);
        dialog.show();
        Fill(dialog, "not an address");
        // With the copy asked for, the e-mail field becomes a recipient, so its bad address stops
        // Send before a single mail leaves, the ones to support and the account included.
        dialog.findChild<QCheckBox*>()->setChecked(true);
        QString text;
        ModalAnswers answers({ItSelf(), Click(QMessageBox::Ok, &text)});
        ASSERT_TRUE(WaitUntil([&] { return answers.Titles().size() == 1; }));
        Button(dialog, "Send")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
        EXPECT_EQ(text, "Please give a valid e-mail address for your copy.");
        EXPECT_EQ(MailCount(), 0);
    }
    {
        // The server still expects kPassword, so it refuses the login. The change stays in the
        // store for the next block.
        store->SetFeedbackServerPassword(L"wrong");
        SendFeedbackDialog dialog(*store, nullptr);
        dialog.show();
        Fill(dialog, "anna@example.org");
        QString text;
        // The feedback window, the server's reason, and the feedback window again, still open.
        ModalAnswers answers({ItSelf(), Click(QMessageBox::Ok, &text), ItSelf()});
        ASSERT_TRUE(WaitUntil([&] { return answers.Titles().size() == 1; }));
        Button(dialog, "Send")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }, 30000));
        EXPECT_TRUE(text.contains("SMTP")) << text.toStdString();
        EXPECT_TRUE(dialog.isVisible()) << "the user can try again";
        EXPECT_TRUE(Button(dialog, "Send")->isEnabled());
        EXPECT_EQ(MailCount(), 0);
    }
    {
        // An empty host stands for no server at all. The fields are left empty too, so this
        // message comes ahead of complaints about them. The dialog is not shown, which makes the
        // message box the first modal window, and one handler is enough.
        store->FeedbackServer.Host.clear();
        SendFeedbackDialog dialog(*store, nullptr);
        QString text;
        ModalAnswers answers({Click(QMessageBox::Ok, &text)});
        Button(dialog, "Send")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
        EXPECT_EQ(text, "No feedback mail server is set up for this installation.");
    }
}

TEST_F(SendFeedback, Screenshot)
{
    SendFeedbackDialog dialog(*store, nullptr);
    dialog.resize(600, 450);
    dialog.show();
    Fill(dialog, "anna@example.org");
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/SettingsDialogsTest-screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + "/feedback.png"));
}

} // namespace

}  // namespace SendFeedbackDialogTestCases
