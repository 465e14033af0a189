#include "tovo/components/WebServiceClient.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SecureRequest.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QSysInfo>
#include <QTimer>
#include <QXmlStreamWriter>

#include <utility>

namespace Tovo::Components {

namespace {

const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

/// The envelope around one operation element whose children are the name and value pairs.
QByteArray Envelope(const QString& operation, const std::vector<std::pair<QString, QString>>& values)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeNamespace(kXsi, QStringLiteral("xsi"));
    xml.writeNamespace(kXsd, QStringLiteral("xsd"));
    xml.writeNamespace(kSoap, QStringLiteral("soap"));
    xml.writeStartElement(kSoap, QStringLiteral("Envelope"));
    xml.writeStartElement(kSoap, QStringLiteral("Body"));
    xml.writeStartElement(operation);
    for (const auto& [name, value] : values)
        xml.writeTextElement(name, value);
    xml.writeEndDocument();
    return body;
}

/// The first "return" element of the conversion reply; null when the reply has none where the
/// service puts it.
QDomElement ReturnElement(const QDomDocument& document)
{
    const QDomElement envelope = document.documentElement();
    if (envelope.tagName() != QLatin1String("SOAP-ENV:Envelope"))
        return QDomElement();
    for (QDomElement body = envelope.firstChildElement(QStringLiteral("SOAP-ENV:Body")); !body.isNull();
         body = body.nextSiblingElement(QStringLiteral("SOAP-ENV:Body"))) {
        for (QDomElement response = body.firstChildElement(QStringLiteral("ns1:deviceConversionLogShowResponse"));
             !response.isNull();
             response = response.nextSiblingElement(QStringLiteral("ns1:deviceConversionLogShowResponse"))) {
            const QDomElement found = response.firstChildElement(QStringLiteral("return"));
            if (!found.isNull())
                return found;
        }
    }
    return QDomElement();
}

/// A date as the service writes it, "2024-03-05 14:07:09.000000"; invalid when it is not one.
QDateTime ServiceDate(const QString& text)
{
    QDateTime date = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString fraction = text.mid(20);
    if (date.isValid() && text.size() > 19) {
        bool digits = text.at(19) == QLatin1Char('.') && !fraction.isEmpty();
        for (const QChar c : fraction)
            digits = digits && c.isDigit();
        if (!digits)
            return QDateTime();
        date = date.addMSecs(fraction.leftJustified(3, QLatin1Char('0')).left(3).toInt());
    }
    return date;
}

} // namespace

WebServiceClient::WebServiceClient(const ApplicationSettings::Settings& settings, QObject* parent)
    : QObject(parent), manager(new QNetworkAccessManager(this)),
      address(QString::fromStdWString(settings.WebServiceAddress)),
      accountEmail(QString::fromStdWString(settings.AccountEmail))
{
    if (!settings.WebServiceCaFile.empty())
        caCertificates = QSslCertificate::fromPath(QString::fromStdWString(settings.WebServiceCaFile));
    connect(manager, &QNetworkAccessManager::finished, this, &WebServiceClient::replyConversionsFinish);
    connect(manager, &QNetworkAccessManager::sslErrors, this, &WebServiceClient::onSslErrors);
}

WebServiceClient::~WebServiceClient() = default;

QByteArray WebServiceClient::ConversionListEnvelope(const QString& email, const QString& password,
                                                     const QString& software)
{
    return Envelope(QStringLiteral("deviceConversionLogShow"),
                    {{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
                     {QStringLiteral("software"), software}});
}

QNetworkReply* WebServiceClient::Post(const QByteArray& body)
{
    state = Waiting;
    if (address.scheme() != QLatin1String("https") || address.host().isEmpty()) {
        state = UnexpectedReply;
        Utils::WriteLog("WebServiceClient: refused service address %s", address.toDisplayString().toUtf8().constData());
        return nullptr;
    }
    QNetworkRequest request = Utils::MakeSecureRequest(address, timeoutMs, caCertificates);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml;charset=utf-8"));
    return manager->post(request, body);
}

void WebServiceClient::RequestConversionList(const QString& email, const QString& password)
{
    const QString software = QString::fromStdWString(ApplicationSettings::Settings::GetApplicationName());
    if (!Post(ConversionListEnvelope(email, password, software)))
        emit Failed(tr("The service address %1 is no secure (https) address.").arg(address.toDisplayString()));
}

QByteArray WebServiceClient::MessagesReadEnvelope(const QString& md5, const QString& email, const QString& software,
                                                  const std::vector<int>& ids)
{
    QJsonArray data;
    for (const int id : ids)
        data.append(id);
    return Envelope(QStringLiteral("messagesRead"),
                    {{QStringLiteral("md5"), md5},
                     {QStringLiteral("email"), email},
                     {QStringLiteral("software"), software},
                     {QStringLiteral("data"), QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))}});
}

QString WebServiceClient::InstallationDigest()
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineUniqueId(), QCryptographicHash::Md5).toHex().toUpper());
}

bool WebServiceClient::ReportMessagesRead(const std::vector<int>& ids)
{
    const QString software = QString::fromStdWString(ApplicationSettings::Settings::GetProductName());
    QNetworkReply* reply = Post(MessagesReadEnvelope(InstallationDigest(), accountEmail, software, ids));
    if (!reply)
        return false;
    reply->setProperty("messagesRead", true);
    QEventLoop wait;
    // After replyConversionsFinish, connected first, has read the answer.
    connect(manager, &QNetworkAccessManager::finished, &wait, &QEventLoop::quit);
    // The request gives up by itself after the time-out; this only guards against a lost signal.
    QTimer::singleShot(timeoutMs + 1000, &wait, &QEventLoop::quit);
    wait.exec();
    if (state == Waiting)
        reply->abort();
    return state == Success;
}

void WebServiceClient::replyMessagesFinish(QNetworkReply* reply)
{
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    if (!body.isEmpty()) {
        state = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 ? Success : UnexpectedReply;
        return;
    }
    state = EmptyReply;
    const bool givenUp =
        reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError;
    if (givenUp && !reply->property("sslFailed").toBool())
        Utils::WriteLog("WebServiceClient::ReportMessagesRead: Server connection timeout reached");
}

bool WebServiceClient::ParseConversions(const QByteArray& body, std::vector<ModelConversionInfo>* conversions,
                                        int* state)
{
    conversions->clear();
    QDomDocument document;
    const QDomElement found = document.setContent(body, false) ? ReturnElement(document) : QDomElement();
    if (found.isNull()) {
        *state = UnexpectedReply;
        return false;
    }
    const QString text = found.text().trimmed();
    bool isCode = false;
    const int code = text.toInt(&isCode);
    if (isCode) {
        *state = code == -1 ? WrongPassword : code == 0 ? WrongUser : Waiting;
        return true;
    }
    for (const QJsonValue& value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject row = value.toObject();
        if (row.isEmpty())
            continue;
        ModelConversionInfo info;
        info.downloadAddress = QUrl(row.value(QStringLiteral("source_filename")).toString());
        info.type = row.value(QStringLiteral("type")).toVariant().toInt();
        info.date = ServiceDate(row.value(QStringLiteral("date")).toObject().value(QStringLiteral("date")).toString());
        conversions->push_back(info);
    }
    return true;
}

void WebServiceClient::replyConversionsFinish(QNetworkReply* reply)
{
    if (reply->property("messagesRead").toBool()) {
        replyMessagesFinish(reply);
        return;
    }
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    const bool verificationFailed = reply->property("sslFailed").toBool();
    if (body.isEmpty()) {
        state = EmptyReply;
        if (verificationFailed)
            return; // told through SslErrors
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            emit Failed(tr("Server connection timed out."));
        else if (reply->error() != QNetworkReply::NoError)
            emit Failed(tr("The server could not be reached: %1").arg(reply->errorString()));
        else
            emit Failed(tr("The server sent an empty answer."));
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    int parsed = status == 200 ? Success : UnexpectedReply;
    std::vector<ModelConversionInfo> conversions;
    if (!ParseConversions(body, &conversions, &parsed)) {
        state = UnexpectedReply;
        Utils::WriteLog("WebServiceClient: unexpected server response (HTTP %d, %d bytes)", status,
                        static_cast<int>(body.size()));
        emit Failed(tr("The server's answer could not be read."));
        return;
    }
    state = parsed;
    emit ReceivedConversions(conversions);
}

void WebServiceClient::onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    reply->setProperty("sslFailed", true);
    QStringList reasons;
    for (const QSslError& error : errors)
        reasons << error.errorString();
    Utils::WriteLog("WebServiceClient: certificate of %s refused: %s", reply->url().host().toUtf8().constData(),
                    reasons.join(QStringLiteral("; ")).toUtf8().constData());
    reply->abort();
    emit SslErrors(errors);
    emit Failed(tr("The server's certificate could not be verified (%1). Nothing was sent.")
                    .arg(reasons.join(QStringLiteral("; "))));
}

} // namespace Tovo::Components
