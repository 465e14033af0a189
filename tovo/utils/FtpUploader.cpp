/*
 * Turns progress reports into signals for a bar: the range goes out once, ahead of the first
 * value.
 */
#include "tovo/utils/FtpUploader.h"

namespace Tovo::FTP {

Uploader::Uploader(QObject* parent) : FtpTransferProgress(kCommandCount, parent) {}

void Uploader::UploadFileProgress(qint64 done, qint64 total)
{
    KeepBytesDone(done);
    if (TakeFirstReport())
        emit setRange(0, static_cast<int>(total));
    emit setValue(static_cast<int>(done));
}

} // namespace Tovo::FTP
