#include "tovo/utils/EmailIUtils.h"

#include "tovo/utils/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

namespace Tovo::Utils {

namespace {

// A server reply longer than this is no SMTP reply; the dialogue gives up instead of buffering.
constexpr int kMaxReplyBytes = 64 * 1024;
// Base64 lines and the limit of a text line (RFC 5322: 78 recommended, 998 at most).
constexpr int kBase64LineLength = 76;
constexpr int kMaxTextLineLength = 998;

// Header values travel on one line: a CR or LF inside would start a header (or a command) of
// the sender's choosing.
QString OneLine(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

bool IsAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7E || (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'))) {
            return false;
        }
    }
    return true;
}

QByteArray WrappedBase64(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray result;
    result.reserve(encoded.size() + encoded.size() / kBase64LineLength + 2);
    for (int i = 0; i < encoded.size(); i += kBase64LineLength) {
        result += encoded.mid(i, kBase64LineLength);
        result += '\n';
    }
    return result;
}

// RFC 2047 encoded words for a header text that is not plain ASCII; each word holds whole
// characters and stays within the 75-character limit of an encoded word.
QByteArray HeaderValue(const QString& text)
{
    const QString line = OneLine(text);
    if (IsAscii(line)) {
        return line.toLatin1();
    }
    constexpr int kMaxBytesPerWord = 45;
    QByteArray result;
    QByteArray chunk;
    const auto flush = [&]() {
        if (!result.isEmpty()) {
            result += "\n ";
        }
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < line.size(); ++i) {
        int length = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray character = line.mid(i, length).toUtf8();
        if (chunk.size() + character.size() > kMaxBytesPerWord) {
            flush();
        }
        chunk += character;
        i += length - 1;
    }
    flush();
    return result;
}

QByteArray AttachmentFileName(const QString& name)
{
    const QString line = OneLine(name);
    if (IsAscii(line)) {
        QString quoted = line;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
        return "filename=\"" + quoted.toLatin1() + "\"";
    }
    // RFC 2231 parameter value for names outside ASCII.
    return "filename*=UTF-8''" + QUrl::toPercentEncoding(line);
}

bool HasLongLine(const QString& text)
{
    int length = 0;
    for (const QChar c : text) {
        length = c == QLatin1Char('\n') ? 0 : length + 1;
        if (length > kMaxTextLineLength) {
            return true;
        }
    }
    return false;
}

// The text part: plain ASCII text goes as it is; other text (non-ASCII, over-long lines) as
// base64 so no server has to pass 8-bit data or cut lines.
QByteArray TextPart(const QString& body)
{
    if (IsAscii(body) && !HasLongLine(body)) {
        return "Content-Type: text/plain; charset=us-ascii\n\n" + body.toLatin1() + "\n\n";
    }
    return "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n"
           + WrappedBase64(body.toUtf8()) + "\n";
}

// The message as it travels after DATA: every line end CRLF and every line that begins with
// a dot gets a second dot (RFC 5321 4.5.2), so no line of the message can end the data early.
QByteArray ToWireFormat(const QByteArray& text)
{
    QByteArray result;
    result.reserve(text.size() + text.size() / 32 + 16);
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && c == '.') {
            result += '.';
        }
        if (c == '\n') {
            result += "\r\n";
            lineStart = true;
        } else {
            result += c;
            lineStart = false;
        }
    }
    return result;
}

QString LastLine(const QString& reply)
{
    const QStringList lines = reply.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines.at(i).trimmed();
        if (!line.isEmpty()) {
            return line;
        }
    }
    return QString();
}

QByteArray RandomBoundary()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    // "=_" cannot occur in base64 text, which makes a clash with attachment data impossible.
    return "=_" + QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
}

} // namespace

EmailIUtils::EmailIUtils(const QString& user, const QString& pass, const QString& host, int port,
                         int timeoutMs)
    : m_Timeout(timeoutMs)
    , m_Socket(new QSslSocket(this))
    , m_Timer(new QTimer(this))
    , m_User(user)
    , m_Pass(pass)
    , m_Host(host)
    , m_Port(port)
    , m_State(Greeting)
    , m_Finished(false)
{
    m_Socket->setPeerVerifyMode(QSslSocket::VerifyPeer);
    connect(m_Socket, &QSslSocket::readyRead, this, &EmailIUtils::readyRead);
    connect(m_Socket, &QSslSocket::errorOccurred, this, &EmailIUtils::errorReceived);
    connect(m_Socket, &QSslSocket::disconnected, this, &EmailIUtils::disconnected);
    m_Timer->setSingleShot(true);
    connect(m_Timer, &QTimer::timeout, this, &EmailIUtils::timedOut);
}

EmailIUtils::~EmailIUtils() = default;

void EmailIUtils::AddCaCertificates(const QList<QSslCertificate>& certificates)
{
    QSslConfiguration configuration = m_Socket->sslConfiguration();
    configuration.addCaCertificates(certificates);
    m_Socket->setSslConfiguration(configuration);
}

QString EmailIUtils::SentText()
{
    return QStringLiteral("Message sent");
}

QString EmailIUtils::FailedText()
{
    return tr("Failed to send message");
}

int EmailIUtils::GetState() const
{
    return m_State;
}

QString EmailIUtils::GetLastError() const
{
    return m_LastError;
}

bool EmailIUtils::ComposeMessage(const QString& from, const QString& to, const QString& subject,
                                 const QString& body, const QStringList& files,
                                 const QByteArray& boundary, QByteArray* message,
                                 QString* failedFile)
{
    QString text = body;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QByteArray result = "To: " + HeaderValue(to) + "\nFrom: " + HeaderValue(from)
                        + "\nSubject: " + HeaderValue(subject)
                        + "\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\""
                        + boundary + "\"\n\n--" + boundary + "\n" + TextPart(text);

    for (const QString& path : files) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (failedFile) {
                *failedFile = path;
            }
            return false;
        }
        result += "--" + boundary
                  + "\nContent-Type: application/octet-stream\nContent-Disposition: attachment; "
                  + AttachmentFileName(QFileInfo(path).fileName())
                  + "\nContent-Transfer-Encoding: base64\n\n" + WrappedBase64(file.readAll());
    }
    result += "--" + boundary + "--\n";
    *message = ToWireFormat(result);
    return true;
}

void EmailIUtils::sendMail(const QString& from, const QString& to, const QString& subject,
                           const QString& body, const QStringList& files)
{
    QString failedFile;
    if (!ComposeMessage(from, to, subject, body, files, RandomBoundary(), &m_Message,
                        &failedFile)) {
        m_LastError = tr("Couldn't open the file\n\n") + failedFile;
        Fail(m_LastError);
        return;
    }
    m_From = OneLine(from);
    m_To = OneLine(to);
    m_State = Greeting;
    m_Response.clear();
    m_LastError.clear();
    m_Finished = false;
    // The connection is not awaited here: the time-out timer covers it, so the caller's event
    // loop keeps running and a dead server ends as a failure through `status`.
    m_Timer->start(m_Timeout);
    m_Socket->connectToHostEncrypted(m_Host, static_cast<quint16>(m_Port), QIODevice::ReadWrite);
}

bool EmailIUtils::ReadReply(QIODevice& device, QString* reply)
{
    while (device.canReadLine()) {
        const QString line = QString::fromUtf8(device.readLine());
        reply->append(line);
        const QString content = line.trimmed();
        if (content.size() < 4 || content.at(3) == QLatin1Char(' ')) {
            return true;
        }
    }
    return false;
}

QByteArray EmailIUtils::HandleReply(const QString& reply, bool channelSecure)
{
    if (m_State == Closed) {
        return QByteArray();
    }
    const QString code = LastLine(reply).left(3);

    if (!channelSecure) {
        m_LastError = tr("The connection to the SMTP server is not secure");
        Fail(m_LastError);
        return QByteArray();
    }

    const auto expect = [&](State state, const char* expectedCode) {
        return m_State == state && code == QLatin1String(expectedCode);
    };
    QByteArray answer;
    if (expect(Greeting, "220")) {
        answer = "EHLO localhost\r\n";
        m_State = Hello;
    } else if (expect(Hello, "250")) {
        // The connection is encrypted from its start, so no STARTTLS; the greeting is repeated
        // as servers and the dialogue have always had it.
        answer = "EHLO localhost\r\n";
        m_State = SecureHello;
    } else if (expect(SecureHello, "250")) {
        answer = "AUTH LOGIN\r\n";
        m_State = AuthUser;
    } else if (expect(AuthUser, "334")) {
        answer = m_User.toUtf8().toBase64() + "\r\n";
        m_State = AuthPassword;
    } else if (expect(AuthPassword, "334")) {
        answer = m_Pass.toUtf8().toBase64() + "\r\n";
        m_State = MailFrom;
    } else if (expect(MailFrom, "235")) {
        answer = "MAIL FROM:<" + m_From.toUtf8() + ">\r\n";
        m_State = RcptTo;
    } else if (expect(RcptTo, "250")) {
        answer = "RCPT TO:<" + m_To.toUtf8() + ">\r\n";
        m_State = DataCommand;
    } else if (expect(DataCommand, "250")) {
        answer = "DATA\r\n";
        m_State = Body;
    } else if (expect(Body, "354")) {
        answer = m_Message + "\r\n.\r\n";
        m_State = Quit;
    } else if (expect(Quit, "250")) {
        answer = "QUIT\r\n";
        m_State = Closed;
        m_Finished = true;
        m_LastError.clear();
        WriteLog("EmailIUtils message sent through %s:%d", qUtf8Printable(m_Host), m_Port);
        emit status(SentText());
    } else {
        m_LastError = tr("Unexpected reply from SMTP server:\n\n") + reply;
        Fail(m_LastError);
    }
    return answer;
}

void EmailIUtils::readyRead()
{
    while (m_State != Closed && ReadReply(*m_Socket, &m_Response)) {
        m_Timer->start(m_Timeout);
        const QByteArray answer = HandleReply(m_Response, m_Socket->isEncrypted());
        m_Response.clear();
        if (!answer.isEmpty()) {
            Send(answer);
        }
    }
    if (m_State == Closed) {
        // After QUIT the server's goodbye (or anything else) only closes the connection.
        if (m_Socket->bytesAvailable() > 0) {
            CloseSocket();
        }
        return;
    }
    if (m_Response.size() + m_Socket->bytesAvailable() > kMaxReplyBytes) {
        m_LastError = tr("Unexpected reply from SMTP server:\n\n") + m_Response.left(200);
        Fail(m_LastError);
    }
}

void EmailIUtils::Send(const QByteArray& bytes)
{
    m_Socket->write(bytes);
    m_Socket->flush();
}

void EmailIUtils::Fail(const QString& reason)
{
    const int state = m_State;
    m_State = Closed;
    if (m_Finished) {
        return;
    }
    m_Finished = true;
    if (m_LastError.isEmpty()) {
        m_LastError = reason;
    }
    // The reason holds our own text or the server's reply, never what was sent to the server.
    WriteLog("EmailIUtils send through %s:%d failed at step %d: %s", qUtf8Printable(m_Host), m_Port, state,
             qUtf8Printable(OneLine(reason).simplified().left(200)));
    CloseSocket();
    emit status(FailedText());
}

void EmailIUtils::CloseSocket()
{
    m_Timer->stop();
    disconnect(m_Socket, nullptr, this, nullptr);
    m_Socket->abort();
}

void EmailIUtils::disconnected()
{
    if (!m_Finished) {
        Fail(tr("The SMTP server closed the connection"));
    } else {
        CloseSocket();
    }
}

void EmailIUtils::errorReceived(QAbstractSocket::SocketError /*socketError*/)
{
    if (!m_Finished) {
        Fail(m_Socket->errorString());
    }
}

void EmailIUtils::timedOut()
{
    if (!m_Finished) {
        Fail(tr("The SMTP server did not answer in time"));
    } else {
        CloseSocket();
    }
}

} // namespace Tovo::Utils
