/*
 * Starts from the default TLS settings and adapts them for a single request.
 */
#include "tovo/utils/SecureRequest.h"

#include <QSslConfiguration>

namespace Tovo::Utils {

QNetworkRequest MakeSecureRequest(const QUrl& url, int timeoutMs,
                                  const QList<QSslCertificate>& extraCaCertificates)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // This is a copy, so the extra authorities reach this request only and the process-wide
    // default stays unchanged.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCaCertificates.isEmpty()) {
        configuration.addCaCertificates(extraCaCertificates);
    }
    request.setSslConfiguration(configuration);
    return request;
}

} // namespace Tovo::Utils
