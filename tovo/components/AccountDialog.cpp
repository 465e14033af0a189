/*
 * Logs in by asking the service for the account's conversion log and taking a successful answer as
 * proof of the credentials. exec() fills the fields from the settings, tries a remembered account
 * in a local event loop, and shows the dialog only if that fails. Both ways go through
 * LogInClicked, and the client's signals lead to ConversionsReceived or LogInFailed. The dialog is
 * disabled while a request is out, so each way an answer can end has to enable it again.
 */
#include "tovo/components/AccountDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

namespace Tovo::Components {

AccountDialog::AccountDialog(ApplicationSettings::Settings& store, QWidget* parent)
    : QDialog(parent), store(store), client(new WebServiceClient(store, this))
{
    setWindowTitle(tr("Account"));
    connect(client, &WebServiceClient::ReceivedConversions, this, &AccountDialog::ConversionsReceived);
    connect(client, &WebServiceClient::Failed, this, &AccountDialog::LogInFailed);

    loginEdit = new QLineEdit;
    loginEdit->setObjectName(QStringLiteral("LoginEdit"));
    loginEdit->setPlaceholderText(tr("Login"));
    passwordEdit = new QLineEdit;
    passwordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    passwordEdit->setPlaceholderText(tr("Password"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    rememberBox = new QCheckBox(tr("Remember me"));
    logInButton = new QPushButton(tr("Log in"));
    connect(logInButton, &QPushButton::clicked, this, &AccountDialog::LogInClicked);
    errorLabel = new QLabel;
    errorLabel->setObjectName(QStringLiteral("ErrorLabel"));
    errorLabel->setWordWrap(true);
    errorLabel->setStyleSheet(errorLabel->styleSheet() + QStringLiteral("QLabel { color: red; }"));
    errorLabel->hide();
    auto* layout = new QVBoxLayout(this);
    for (QWidget* widget : std::initializer_list<QWidget*>{loginEdit, passwordEdit, rememberBox, errorLabel, logInButton})
        layout->addWidget(widget);
}

AccountDialog::~AccountDialog() = default;

int AccountDialog::exec()
{
    LoadAccount();
    // The stored password is loaded only for a remembered account, and an empty field makes
    // LogInClicked return without a request, so both conditions are tested before waiting for an
    // answer.
    if (rememberBox->isChecked() && HasCredentials() && LogInWithoutShowing())
        return result();
    return QDialog::exec();
}

bool AccountDialog::LogInWithoutShowing()
{
    QEventLoop wait;
    bool answered = false;
    const auto done = [&] {
        answered = true;
        wait.quit();
    };
    // Qt calls slots in the order they were connected. The constructor's connections came first,
    // so the dialog has already accepted or shown the reason when this one ends the wait.
    const QMetaObject::Connection received = connect(client, &WebServiceClient::ReceivedConversions, &wait, done);
    const QMetaObject::Connection failed = connect(client, &WebServiceClient::Failed, &wait, done);
    LogInClicked();
    // The request gives up by itself after the client's time-out; this only guards against a lost answer.
    QTimer::singleShot(client->GetTimeout() + 1000, &wait, &QEventLoop::quit);
    // An answer given during LogInClicked itself has already called quit(), which does nothing to
    // a loop that is not running; entering it now would wait for the timer.
    if (!answered)
        wait.exec();
    disconnect(received);
    disconnect(failed);
    // When the timer ended the wait, no handler has run and the dialog would otherwise appear
    // disabled.
    setEnabled(true);
    // A refused log-in brings up the dialog with the reason, for the user to correct the fields.
    return result() == QDialog::Accepted;
}

void AccountDialog::LoadAccount()
{
    if (store.RememberAccount) {
        rememberBox->setChecked(true);
        passwordEdit->setText(QString::fromStdWString(store.GetAccountPassword()));
    }
    loginEdit->setText(QString::fromStdWString(store.AccountEmail));
}

bool AccountDialog::HasCredentials() const
{
    return !loginEdit->text().isEmpty() && !passwordEdit->text().isEmpty();
}

void AccountDialog::LogInClicked()
{
    if (!HasCredentials())
        return;
    errorLabel->hide();
    // Locks the fields and the button, so a second request cannot be started from the dialog
    // before the answer.
    setEnabled(false);
    client->RequestConversionList(loginEdit->text(), passwordEdit->text());
}

void AccountDialog::ConversionsReceived(const std::vector<ModelConversionInfo>& log)
{
    setEnabled(true);
    // This signal also carries refusals: a wrong password or user name arrives here with its own
    // state, and only Success may replace the stored log.
    switch (client->GetState()) {
    case WebServiceClient::Success:
        conversions = log;
        errorLabel->clear();
        errorLabel->hide();
        // Saved only after success, so a mistyped password never overwrites the remembered one. It
        // comes before accept(), so a warning about a failed save is closed before the dialog
        // ends.
        SaveAccount();
        accept();
        return;
    case WebServiceClient::WrongPassword:
        LogInFailed(tr("Provided password is incorrect."));
        return;
    case WebServiceClient::WrongUser:
        LogInFailed(tr("Provided username is incorrect."));
        return;
    default:
        LogInFailed(tr("An unknown error occured while processing request."));
        return;
    }
}

void AccountDialog::LogInFailed(const QString& reason)
{
    setEnabled(true);
    Utils::WriteLog("AccountDialog: log-in failed: %s", reason.toUtf8().constData());
    errorLabel->setText(reason);
    errorLabel->show();
}

void AccountDialog::SaveAccount()
{
    store.RememberAccount = rememberBox->isChecked();
    // Logging in with the box unticked stores an empty password, which replaces one remembered
    // earlier; the e-mail address is kept either way.
    store.SetAccountPassword(rememberBox->isChecked() ? passwordEdit->text().toStdWString() : std::wstring());
    store.AccountEmail = loginEdit->text().toStdWString();
    if (!store.Save())
        QMessageBox::warning(this, windowTitle(),
                             tr("The account could not be saved to %1.")
                                 .arg(QString::fromStdWString(store.GetSettingsFilePath())));
}

} // namespace Tovo::Components
