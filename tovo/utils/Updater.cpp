/*
 * Fetches a version file asynchronously, one request at a time, and compares it with the numbers
 * given at construction. Check clears the old result and starts the request; the finished handler
 * stores the parsed version and the verdict before it emits VersionChecked. Until then the getters
 * report no newer version and all zeros.
 */
#include "tovo/utils/Updater.h"

#include "tovo/utils/Log.h"
#include "tovo/utils/SecureRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace Tovo::Utils {

Updater::Updater(unsigned major, unsigned minor, unsigned build, QObject* parent)
    : QObject(parent)
    , m_Major(major)
    , m_Minor(minor)
    , m_Build(build)
    , m_Manager(new QNetworkAccessManager(this))
{
}

Updater::~Updater() = default;

void Updater::AddCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_ExtraCaCertificates += certificates;
}

void Updater::Check(const QUrl& url, int timeoutMs)
{
    if (m_Reply) {
        // Disconnecting comes first because abort() emits finished at once: the handler would set
        // m_Reply to null before the next line uses it, and would announce the abandoned check.
        m_Reply->disconnect(this);
        m_Reply->abort();
        m_Reply->deleteLater();
    }
    m_Newer = false;
    m_ServerVersion = Version{};
    m_Reply = m_Manager->get(MakeSecureRequest(url, timeoutMs, m_ExtraCaCertificates));
    connect(m_Reply, &QNetworkReply::sslErrors, this, &Updater::onSslErrors);
    connect(m_Reply, &QNetworkReply::finished, this, &Updater::GetFileVersionFinished);
}

bool Updater::IsNewerVersionAvailable() const
{
    return m_Newer;
}

Updater::Version Updater::GetServerVersion() const
{
    return m_ServerVersion;
}

Updater::Version Updater::ParseVersionFile(const QByteArray& contents)
{
    Version version{};
    const QString firstLine = QString::fromUtf8(contents).section(QLatin1Char('\n'), 0, 0);
    const QStringList parts = firstLine.split(QLatin1Char('.'));
    // "3.3" gives 3, 3, 0, 0; "3.x.1.0.9" gives 3, 0, 1, 0, its fifth part ignored. Trimming also
    // removes the '\r' of a Windows line end.
    for (int i = 0; i < parts.size() && i < static_cast<int>(version.size()); ++i) {
        bool ok = false;
        const unsigned value = parts.at(i).trimmed().toUInt(&ok, 10);
        version[static_cast<size_t>(i)] = ok ? value : 0;
    }
    return version;
}

bool Updater::IsNewer(const Version& server, unsigned major, unsigned minor, unsigned build)
{
    // The first differing number decides: server 3.4.0 against 3.3.9 is newer by its minor, and
    // the builds are never compared.
    if (server[0] != major) {
        return server[0] > major;
    }
    if (server[1] != minor) {
        return server[1] > minor;
    }
    return server[2] > build;
}

QString Updater::NewVersionTitle()
{
    return QStringLiteral("New version");
}

QString Updater::NewVersionText()
{
    return QStringLiteral("New version is available. U can download it from web site!");
}

void Updater::onSslErrors(const QList<QSslError>& errors)
{
    // A version file from a server that does not prove its identity tells nothing: the errors
    // are not ignored, the request fails and the check ends without a newer version.
    QString text;
    for (const QSslError& error : errors) {
        text += QLatin1Char(' ') + error.errorString();
    }
    WriteLog("Updater::Check certificate errors:%s", qUtf8Printable(text));
}

void Updater::GetFileVersionFinished()
{
    QNetworkReply* reply = m_Reply;
    // Cleared before the signal, so a slot that calls Check again does not abort this finished
    // reply. Deletion is deferred because the reply is still emitting and is read below.
    m_Reply = nullptr;
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
        m_ServerVersion = ParseVersionFile(reply->readAll());
        m_Newer = IsNewer(m_ServerVersion, m_Major, m_Minor, m_Build);
    } else {
        WriteLog("Updater::Check failed (%d): %s", static_cast<int>(reply->error()),
                 qUtf8Printable(reply->errorString()));
    }
    emit VersionChecked(m_Newer);
}

} // namespace Tovo::Utils
