#include "tovo/components/SendFeedbackDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/EmailIUtils.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

// How long the mail server may take to connect or answer (ms).
constexpr int kMailTimeoutMs = 30000;

QLineEdit* AddRow(QGridLayout* grid, int row, const QString& label, const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(edit, row, 1, 1, 3);
    return edit;
}

bool IsMailAddress(const QString& text)
{
    static const QRegularExpression address(QStringLiteral("^[^@\\s<>,;\"]+@[^@\\s<>,;\"]+\\.[^@\\s<>,;\"]+$"));
    return address.match(text).hasMatch();
}

} // namespace

SendFeedbackDialog::SendFeedbackDialog(const ApplicationSettings::Settings& store, QWidget* parent)
    : QDialog(parent), store(store)
{
    setWindowTitle(tr("Send feedback"));
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(600, 450);
    setMaximumHeight(600);

    auto* userBox = new QGroupBox(tr(" User info "));
    auto* userGrid = new QGridLayout(userBox);
    nameEdit = AddRow(userGrid, 0, tr("Name:"), QStringLiteral("NameEdit"));
    emailEdit = AddRow(userGrid, 1, tr("Email:"), QStringLiteral("EmailEdit"));
    phoneEdit = AddRow(userGrid, 2, tr("Telephone:"), QStringLiteral("PhoneEdit"));

    auto* feedbackBox = new QGroupBox(tr(" Feedback info "));
    auto* feedbackGrid = new QGridLayout(feedbackBox);
    subjectEdit = AddRow(feedbackGrid, 0, tr("Subject:"), QStringLiteral("SubjectEdit"));
    messageEdit = new QTextEdit;
    messageEdit->setObjectName(QStringLiteral("MessageEdit"));
    messageEdit->setAcceptRichText(false);
    feedbackGrid->addWidget(messageEdit, 1, 0, 5, 4);
    copyBox = new QCheckBox(tr("Send this feedback also to my email"));
    feedbackGrid->addWidget(copyBox, 6, 0, 1, 3);
    auto* cancelButton = new QPushButton(tr("Cancel"));
    sendButton = new QPushButton(tr("Send"));
    connect(sendButton, &QPushButton::clicked, this, &SendFeedbackDialog::SendClickedSlot);
    connect(cancelButton, &QPushButton::clicked, this, &SendFeedbackDialog::CancelClickedSlot);
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->addWidget(userBox, 0, 0, 4, 2);
    grid->addWidget(feedbackBox, 5, 0, 4, 2);
    grid->addWidget(cancelButton, 10, 0);
    grid->addWidget(sendButton, 10, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(container);
}

SendFeedbackDialog::~SendFeedbackDialog() = default;

QString SendFeedbackDialog::ComposeBody() const
{
    return QStringLiteral("Name: ") + nameEdit->text() + QStringLiteral("\nEmail: ") + emailEdit->text() +
           QStringLiteral("\nPhone: ") + phoneEdit->text() + QStringLiteral("\n\nProject: ZYMPro\n\n") +
           QString(43, QLatin1Char('-')) + QStringLiteral("\nSubject: ") + subjectEdit->text() +
           QStringLiteral("\n\n") + messageEdit->toPlainText();
}

void SendFeedbackDialog::SendClickedSlot()
{
    const auto& server = store.FeedbackServer;
    if (server.Host.empty() || server.User.empty()) {
        QMessageBox::warning(this, tr("Server"), tr("No feedback mail server is set up for this installation."));
        return;
    }
    if (copyBox->isChecked() && !IsMailAddress(emailEdit->text())) {
        QMessageBox::warning(this, tr("Server"), tr("Please give a valid e-mail address for your copy."));
        return;
    }
    const QString account = QString::fromStdWString(server.User);
    QStringList recipients{QString::fromStdWString(ApplicationSettings::Settings::GetSupportEmail())};
    if (recipients.front() != account)
        recipients << account;
    if (copyBox->isChecked())
        recipients << emailEdit->text();
    const QList<QSslCertificate> authorities =
        server.CaFile.empty() ? QList<QSslCertificate>()
                              : QSslCertificate::fromPath(QString::fromStdWString(server.CaFile));
    expected = recipients.size();
    sent = 0;
    failed = false;
    sendButton->setEnabled(false);
    const QString body = ComposeBody();
    const QString password = QString::fromStdWString(store.GetFeedbackServerPassword());
    for (const QString& to : recipients) {
        // A started mail is delivered even when the dialog is closed first: the mailer belongs
        // to no window and goes once it has ended with its one status.
        auto* mailer = new Utils::EmailIUtils(account, password,
                                              QString::fromStdWString(server.Host), server.Port,
                                              kMailTimeoutMs);
        mailer->AddCaCertificates(authorities);
        connect(mailer, &Utils::EmailIUtils::status, this, &SendFeedbackDialog::mailSent);
        connect(mailer, &Utils::EmailIUtils::status, mailer, &QObject::deleteLater);
        mailer->sendMail(account, to, subjectEdit->text(), body, {});
    }
}

void SendFeedbackDialog::CancelClickedSlot()
{
    reject();
}

void SendFeedbackDialog::mailSent(const QString& status)
{
    auto* mailer = qobject_cast<Utils::EmailIUtils*>(sender());
    if (status == Utils::EmailIUtils::SentText()) {
        ++sent;
        if (sent == expected && !failed) {
            QMessageBox::information(nullptr, tr("Server"), tr("Message sent!\n\n"));
            accept();
        }
        return;
    }
    // One message per send: the other mails of the set fail for the same reason as a rule.
    if (failed)
        return;
    failed = true;
    sendButton->setEnabled(true);
    QMessageBox::information(this, tr("Server"),
                             mailer && !mailer->GetLastError().isEmpty() ? mailer->GetLastError() : status);
}

} // namespace Tovo::Components
