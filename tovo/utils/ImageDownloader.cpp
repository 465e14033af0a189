/*
 * Makes an asynchronous request look like one blocking call: Download starts it and runs a local
 * event loop until the manager's finished signal. The object made for the call collects the
 * outcome in its slots: m_Done says it is settled, m_Loaded that a picture was stored. A
 * certificate error settles it early, but the finished signal still ends the wait.
 */
#include "tovo/utils/ImageDownloader.h"

#include "tovo/utils/Log.h"
#include "tovo/utils/SecureRequest.h"
#include "tovo/utils/ImageDecoding.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace Tovo::Utils {

ImageDownloader::ImageDownloader(QImage* image)
    : m_Image(image)
{
}

bool ImageDownloader::Download(const QString& url, QImage* image, int timeoutMs,
                               const QList<QSslCertificate>& extraCaCertificates)
{
    ImageDownloader downloader(image);
    QNetworkAccessManager manager;
    QEventLoop loop;
    // Connected before the loop's quit: slots run in the order of their connection, so the outcome
    // is stored before the loop ends.
    connect(&manager, &QNetworkAccessManager::finished, &downloader,
            &ImageDownloader::replyReceived);
    connect(&manager, &QNetworkAccessManager::sslErrors, &downloader, &ImageDownloader::sslErrors);
    // The loop keeps timers and paints running while the picture comes; the request's transfer
    // time-out ends a stalled download, so the wait cannot last for ever.
    connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    QNetworkReply* reply =
        manager.get(MakeSecureRequest(QUrl(url), timeoutMs, extraCaCertificates));
    // A quit sent before the loop runs has no effect, so entering the loop after the reply has
    // finished would wait for a signal that has passed.
    if (!downloader.m_Done) {
        loop.exec();
    }
    delete reply;
    return downloader.m_Loaded;
}

void ImageDownloader::replyReceived(QNetworkReply* reply)
{
    if (m_Done) {
        return;
    }
    m_Done = true;
    if (reply->error() != QNetworkReply::NoError) {
        WriteLog("ImageDownloader::Download failed (%d): %s", static_cast<int>(reply->error()),
                 qUtf8Printable(reply->errorString()));
        m_Loaded = false;
        return;
    }
    const QByteArray bytes = reply->readAll();
    const QImage picture = DecodeImage(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    m_Loaded = m_Image && !picture.isNull();
    if (m_Loaded) {
        *m_Image = picture;
    } else {
        WriteLog("ImageDownloader::Download no picture in the reply from %s",
                 qUtf8Printable(reply->url().toDisplayString()));
    }
}

void ImageDownloader::sslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    QString text = QStringLiteral("Image download errors: ");
    for (const QSslError& error : errors) {
        text += QLatin1Char('\n') + error.errorString();
    }
    WriteLog("%s", qUtf8Printable(text));
    // The errors are not ignored: the request fails and replyReceived follows without a picture.
    m_Loaded = false;
    // With the outcome settled, replyReceived returns at once and the failed request is not logged
    // a second time.
    m_Done = true;
}

} // namespace Tovo::Utils
