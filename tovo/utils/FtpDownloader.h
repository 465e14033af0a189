#pragma once
// The progress of an FTP download as a percentage for a progress bar.

#include "tovo/utils/FtpTransferProgress.h"

namespace Tovo::FTP {

class Downloader : public FtpTransferProgress
{
    Q_OBJECT
public:
    /// The rows of the command table.
    static constexpr int kCommandCount = 6;

    explicit Downloader(QObject* parent = nullptr);

public slots:
    /// The first report with a size sets the range 0 to 100; every report then gives the
    /// percentage done, each value once.
    void DownloadFileProgress(qint64 done, qint64 total);

private:
    qint64 lastPercent = 0;
};

} // namespace Tovo::FTP
