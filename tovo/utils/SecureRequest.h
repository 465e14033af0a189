#pragma once
// Builds the web requests of the network helpers: peers always verified, transfers time out.

#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QUrl>

namespace Tovo::Utils {

/// A GET request for the URL that gives up after timeoutMs without progress and trusts the
/// extra certificate authorities besides the system's; certificate errors are never ignored.
QNetworkRequest MakeSecureRequest(const QUrl& url, int timeoutMs,
                                  const QList<QSslCertificate>& extraCaCertificates);

} // namespace Tovo::Utils
