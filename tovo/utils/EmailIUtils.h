#pragma once
// Sends one e-mail with attachments to an SMTP server over an implicitly encrypted connection.

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

class QIODevice;
class QSslSocket;
class QTimer;

namespace Tovo::Utils {

/// One mailer sends one message: construct it with the server and account, connect to `status`,
/// call sendMail once. The dialogue runs on the socket's signals in the event loop; its outcome
/// (success or any failure: connection, certificate, time-out, server reply) reaches the caller
/// through `status`, exactly once.
class EmailIUtils : public QObject
{
    Q_OBJECT
public:
    /// Dialogue states; the values are those the mailer has always stored.
    enum State {
        Hello = 1,
        SecureHello = 2,
        AuthUser = 3,
        AuthPassword = 4,
        RcptTo = 5,
        MailFrom = 6,
        DataCommand = 7,
        Greeting = 8,
        Body = 9,
        Quit = 10,
        Closed = 11
    };

    /// Mailer for one message; timeoutMs bounds the connection and every wait for a reply.
    EmailIUtils(const QString& user, const QString& pass, const QString& host, int port,
                int timeoutMs);
    ~EmailIUtils() override;

    /// Trusts these certificate authorities in addition to the system's (the peer is always verified).
    void AddCaCertificates(const QList<QSslCertificate>& certificates);

    /// Composes the message and starts sending it; the outcome arrives through `status`.
    void sendMail(const QString& from, const QString& to, const QString& subject,
                  const QString& body, const QStringList& files = QStringList());

    /// The dialogue state (one of State).
    int GetState() const;

    /// What went wrong, for the user ("Unexpected reply from SMTP server:\n\n..."); empty after success.
    QString GetLastError() const;

    /// The status text of a sent message ("Message sent").
    static QString SentText();

    /// The status text of a failed send (translated "Failed to send message").
    static QString FailedText();

    /// Composes the message as it travels after DATA: CRLF line ends, leading dots doubled, no
    /// final "." line. False (and *failedFile set) when an attachment exists but cannot be read;
    /// attachments that do not exist are left out.
    static bool ComposeMessage(const QString& from, const QString& to, const QString& subject,
                               const QString& body, const QStringList& files,
                               const QByteArray& boundary, QByteArray* message,
                               QString* failedFile = nullptr);

    /// Reads complete lines from the device into *reply; true once the reply's last line has
    /// arrived (its fourth character is a blank, or it has only the code). A reply split over
    /// several bursts is gathered across calls.
    static bool ReadReply(QIODevice& device, QString* reply);

    /// Advances the dialogue by one complete server reply; returns the bytes to send back
    /// (empty when nothing is to be sent). channelSecure tells whether the connection is
    /// encrypted with a verified peer; credentials are never sent otherwise.
    QByteArray HandleReply(const QString& reply, bool channelSecure);

signals:
    /// Outcome of sendMail: SentText() or FailedText().
    void status(const QString& text);

private slots:
    void errorReceived(QAbstractSocket::SocketError socketError);
    void disconnected();
    void readyRead();
    void timedOut();

private:
    /// Ends the dialogue as failed and tells the caller once.
    void Fail(const QString& reason);
    /// Closes the socket and stops listening to it.
    void CloseSocket();
    /// Writes bytes to the server and flushes them.
    void Send(const QByteArray& bytes);

    int m_Timeout;
    QByteArray m_Message;
    QSslSocket* m_Socket;
    QTimer* m_Timer;
    QString m_From;
    QString m_To;
    QString m_Response;
    QString m_User;
    QString m_Pass;
    QString m_Host;
    int m_Port;
    int m_State;
    QString m_LastError;
    bool m_Finished;
};

} // namespace Tovo::Utils
