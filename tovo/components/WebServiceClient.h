#pragma once
// The client of the production web service: SOAP 1.1 over HTTPS with a verified server.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace Tovo::ApplicationSettings {
class Settings;
}

namespace Tovo::Components {

/// One conversion the production service made for the account.
struct ModelConversionInfo
{
    QUrl downloadAddress;
    /// 1 wafer, 2 drill guide, 3 model file, anything else other.
    int type = 0;
    QDateTime date;
};

/// Sends the service's requests to the address the settings name and reads its answers. The
/// server's certificate is always verified (against the settings' certificate file when one is
/// named, else the system's); a failed verification aborts the request before anything is sent.
/// The values go into the envelope XML-escaped, and no request body reaches the log.
class WebServiceClient : public QObject
{
    Q_OBJECT
public:
    /// Outcome of the last exchange.
    enum State {
        Success = 0,
        EmptyReply = 2,
        UnexpectedReply = 7,
        Waiting = 8,
        WrongUser = 9,
        WrongPassword = 10,
    };

    /// How long a request may go without progress before it is given up (ms).
    static constexpr int kTimeoutMs = 30000;

    /// A client of the service the settings name.
    explicit WebServiceClient(const ApplicationSettings::Settings& settings, QObject* parent = nullptr);
    ~WebServiceClient() override;

    /// Asks for the account's conversion log. The answer arrives as ReceivedConversions (the
    /// state then tells a success from a refused login) or as Failed.
    void RequestConversionList(const QString& email, const QString& password);

    /// Tells the service which of the messages it left for the user were read, and waits for its
    /// answer (the event loop running) at most as long as a request may take. True when the
    /// service took the report (HTTP 200); one log line when it gives no answer in time.
    bool ReportMessagesRead(const std::vector<int>& ids);

    /// The state of the last exchange.
    int GetState() const { return state; }
    /// Gives up a request after this long without progress (ms; kTimeoutMs at first).
    void SetTimeout(int milliseconds) { timeoutMs = milliseconds; }
    int GetTimeout() const { return timeoutMs; }

    /// The body of a deviceConversionLogShow request.
    static QByteArray ConversionListEnvelope(const QString& email, const QString& password, const QString& software);
    /// The body of a messagesRead request: the installation's digest, the account's e-mail, the
    /// product name and the ids as a compact JSON array.
    static QByteArray MessagesReadEnvelope(const QString& md5, const QString& email, const QString& software,
                                           const std::vector<int>& ids);
    /// The installation's identification for the service: the upper-case MD5 of the machine's id.
    static QString InstallationDigest();
    /// Reads a conversion reply into the log. A result code instead of a log sets the state
    /// (WrongUser, WrongPassword, Waiting for another code); a log leaves it. False (state
    /// UnexpectedReply) when the reply has no "return" where the service puts it.
    static bool ParseConversions(const QByteArray& body, std::vector<ModelConversionInfo>* conversions, int* state);

signals:
    /// The service answered the conversion request (a log, or a result code with an empty log).
    void ReceivedConversions(const std::vector<ModelConversionInfo>& conversions);
    /// The server's certificate was not accepted; the request was aborted.
    void SslErrors(const QList<QSslError>& errors);
    /// The request failed without an answer of the service; the text says why, for the user.
    void Failed(const QString& reason);

private slots:
    void replyConversionsFinish(QNetworkReply* reply);
    void replyMessagesFinish(QNetworkReply* reply);
    void onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);

private:
    /// The POST of the body to the service; null (state UnexpectedReply, one log line) when the
    /// service's address is no secure one.
    QNetworkReply* Post(const QByteArray& body);

    QNetworkAccessManager* manager;
    QUrl address;
    QString accountEmail;
    QList<QSslCertificate> caCertificates;
    int state = Success;
    int timeoutMs = kTimeoutMs;
};

} // namespace Tovo::Components
