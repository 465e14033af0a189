#pragma once
// The log-in to the production service's account.

#include "tovo/components/WebServiceClient.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Tovo::ApplicationSettings {
class Settings;
}

namespace Tovo::Components {

/// Takes the account's e-mail and password, asks the service for the account's conversion log
/// and says plainly why a log-in failed (wrong user name or password, an unverified server, no
/// answer). It accepts once the service has answered with a log. "Remember me" keeps the
/// password in the desktop's secret store (never in the settings file); a remembered account
/// logs in without the dialog being shown.
class AccountDialog : public QDialog
{
    Q_OBJECT
public:
    AccountDialog(ApplicationSettings::Settings& store, QWidget* parent);
    ~AccountDialog() override;

    /// Fills the fields from the settings and runs until a log-in succeeded (Accepted) or the
    /// user closed it. A remembered account logs in at once without showing the dialog; the
    /// dialog appears only when that log-in is refused, with the reason.
    int exec() override;

    /// The log of the last successful answer.
    const std::vector<ModelConversionInfo>& GetConversions() const { return conversions; }

    /// The client that sends the log-in.
    WebServiceClient* GetClient() const { return client; }

    /// Whether both fields are filled.
    bool HasCredentials() const;

public slots:
    /// Sends the log-in; the answer arrives in the event loop.
    void LogInClicked();

private:
    void LoadAccount();
    /// Logs in with the remembered account while the dialog stays hidden; whether it succeeded.
    bool LogInWithoutShowing();
    void SaveAccount();
    void ConversionsReceived(const std::vector<ModelConversionInfo>& log);
    void LogInFailed(const QString& reason);

    ApplicationSettings::Settings& store;
    WebServiceClient* client;
    QLineEdit* loginEdit;
    QLineEdit* passwordEdit;
    QCheckBox* rememberBox;
    QLabel* errorLabel;
    QPushButton* logInButton;
    std::vector<ModelConversionInfo> conversions;
};

} // namespace Tovo::Components
