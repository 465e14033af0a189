// The progress the FTP transfer workers make of their client's reports: the range and values a
// progress bar receives, and the states of the commands the worker issued.

#include "tovo/utils/FtpDownloader.h"
#include "tovo/utils/FtpUploader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tovo::FTP::Downloader;
using Tovo::FTP::FtpTransferProgress;
using Tovo::FTP::Uploader;

/// What a progress bar connected to the worker is told, in order: "range a-b" and "value v".
struct ProgressBarLog
{
    explicit ProgressBarLog(FtpTransferProgress& worker)
    {
        QObject::connect(&worker, &FtpTransferProgress::setRange, &worker, [this](int a, int b) {
            told.push_back("range " + std::to_string(a) + "-" + std::to_string(b));
        });
        QObject::connect(&worker, &FtpTransferProgress::setValue, &worker,
                         [this](int v) { told.push_back("value " + std::to_string(v)); });
    }
    std::vector<std::string> told;
};

TEST(FtpDownloader, ReportsEachNewPercentageOnceAfterSettingTheRange)
{
    Downloader worker;
    ProgressBarLog bar(worker);
    worker.DownloadFileProgress(300, 0);
    EXPECT_TRUE(bar.told.empty()) << "no size, no range";
    EXPECT_EQ(worker.GetBytesDone(), 300);
    // Ten reports inside the first percent of 1000 bytes, then 10 bytes (1 %), 999 (99 %, truncated)
    // and the whole file.
    for (qint64 done = 0; done < 10; ++done)
        worker.DownloadFileProgress(done, 1000);
    worker.DownloadFileProgress(10, 1000);
    worker.DownloadFileProgress(15, 1000);
    worker.DownloadFileProgress(999, 1000);
    worker.DownloadFileProgress(1000, 1000);
    EXPECT_EQ(bar.told, (std::vector<std::string>{"range 0-100", "value 0", "value 1", "value 99", "value 100"}));
    EXPECT_EQ(worker.GetBytesDone(), 1000);

    // Sizes past 32 bits are divided in 64 bits: 2.5 GB of 5 GB is half.
    Downloader large;
    ProgressBarLog largeBar(large);
    large.DownloadFileProgress(2500000000LL, 5000000000LL);
    EXPECT_EQ(largeBar.told, (std::vector<std::string>{"range 0-100", "value 50"}));
}

TEST(FtpUploader, ReportsTheBytesSentAfterSettingTheRangeToTheSize)
{
    Uploader worker;
    ProgressBarLog bar(worker);
    worker.UploadFileProgress(0, 4096);
    worker.UploadFileProgress(4096, 4096);
    worker.UploadFileProgress(4096, 4096);
    EXPECT_EQ(bar.told, (std::vector<std::string>{"range 0-4096", "value 0", "value 4096", "value 4096"}));

    // Past 4 GB the bar is given the low 32 bits.
    Uploader large;
    ProgressBarLog largeBar(large);
    large.UploadFileProgress((1LL << 32) + 5, (1LL << 32) + 7);
    EXPECT_EQ(largeBar.told, (std::vector<std::string>{"range 0-7", "value 5"}));
    EXPECT_EQ(large.GetBytesDone(), (1LL << 32) + 5);
}

TEST(FtpTransferProgress, OnlyIssuedCommandsChangeTheirState)
{
    Uploader uploader;
    Downloader downloader;
    for (FtpTransferProgress* worker : {static_cast<FtpTransferProgress*>(&uploader),
                                        static_cast<FtpTransferProgress*>(&downloader)}) {
        worker->SetCommand(0, 11);
        worker->SetCommand(1, 12);
        worker->SetCommand(2, 13);
        worker->ftpCommandStarted(11);
        worker->ftpCommandStarted(12);
        worker->ftpCommandFinished(12, false);
        worker->ftpCommandStarted(13);
        worker->ftpCommandFinished(13, true);
        // Ids the worker never issued, and the id of unused rows.
        worker->ftpCommandStarted(99);
        worker->ftpCommandFinished(-1, true);
        EXPECT_EQ(worker->GetCommandState(0), FtpTransferProgress::Started);
        EXPECT_EQ(worker->GetCommandState(1), FtpTransferProgress::Finished);
        EXPECT_EQ(worker->GetCommandState(2), FtpTransferProgress::Failed);
        EXPECT_EQ(worker->GetCommandState(3), FtpTransferProgress::Issued);
    }
    // Six rows in the downloader, eight in the uploader.
    downloader.SetCommand(6, 21);
    downloader.ftpCommandStarted(21);
    EXPECT_EQ(downloader.GetCommandState(6), FtpTransferProgress::Issued);
    uploader.SetCommand(7, 21);
    uploader.ftpCommandStarted(21);
    EXPECT_EQ(uploader.GetCommandState(7), FtpTransferProgress::Started);
}

} // namespace
