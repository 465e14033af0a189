#pragma once
// The progress of an FTP upload in bytes for a progress bar.

#include "tovo/utils/FtpTransferProgress.h"

namespace Tovo::FTP {

class Uploader : public FtpTransferProgress
{
    Q_OBJECT
public:
    /// The rows of the command table.
    static constexpr int kCommandCount = 8;

    explicit Uploader(QObject* parent = nullptr);

public slots:
    /// The first report sets the range 0 to the file's size; every report gives the bytes sent
    /// (as an int: the low 32 bits).
    void UploadFileProgress(qint64 done, qint64 total);
};

} // namespace Tovo::FTP
