#pragma once
// The feedback form that mails the user's message to the program's support.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace Tovo::ApplicationSettings {
class Settings;
}

namespace Tovo::Components {

/// Collects the user's name, e-mail, telephone, a subject and the message, and
/// mails it through the feedback mail server of the settings (TLS, server verified) to the
/// support address, to the feedback account and, when asked, to the user. It closes with
/// "Message sent!" once the server accepted every mail, and stays open with the server's
/// reason when one fails.
class SendFeedbackDialog : public QDialog
{
    Q_OBJECT
public:
    SendFeedbackDialog(const ApplicationSettings::Settings& store, QWidget* parent);
    ~SendFeedbackDialog() override;

    /// The mail's text as composed from the fields.
    QString ComposeBody() const;

public slots:
    void SendClickedSlot();
    void CancelClickedSlot();
    /// One mailer's outcome.
    void mailSent(const QString& status);

private:
    const ApplicationSettings::Settings& store;
    int expected = 0;
    int sent = 0;
    bool failed = false;
    QLineEdit* nameEdit;
    QLineEdit* emailEdit;
    QLineEdit* phoneEdit;
    QLineEdit* subjectEdit;
    QTextEdit* messageEdit;
    QCheckBox* copyBox;
    QPushButton* sendButton;
};

} // namespace Tovo::Components
