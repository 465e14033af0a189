#include "tovo/utils/FtpDownloader.h"

namespace Tovo::FTP {

Downloader::Downloader(QObject* parent) : FtpTransferProgress(kCommandCount, parent) {}

void Downloader::DownloadFileProgress(qint64 done, qint64 total)
{
    KeepBytesDone(done);
    if (total == 0)
        return;
    const qint64 percent = done * 100 / total;
    if (TakeFirstReport()) {
        lastPercent = percent;
        emit setRange(0, 100);
        emit setValue(static_cast<int>(percent));
        return;
    }
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    emit setValue(static_cast<int>(percent));
}

} // namespace Tovo::FTP
