#pragma once
// Fetches one picture by URL and waits for it while the event loop keeps running.

#include <QImage>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>

class QNetworkReply;

namespace Tovo::Utils {

/// Downloads a picture (the start-up server messages show it beside their text).
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    /// Fetches the picture at the URL into *image, processing events while waiting; false (image
    /// unchanged) when the transfer fails, the certificate does not verify, nothing arrives for
    /// timeoutMs, or the data is no picture. extraCaCertificates are trusted besides the system's.
    static bool Download(const QString& url, QImage* image, int timeoutMs = 30000,
                         const QList<QSslCertificate>& extraCaCertificates = {});

private slots:
    void replyReceived(QNetworkReply* reply);
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);

private:
    explicit ImageDownloader(QImage* image);

    bool m_Loaded = false;
    bool m_Done = false;
    QImage* m_Image;
};

} // namespace Tovo::Utils
