#pragma once
// The upload worker: polls the upload folder and sends each ".stlx" file to the production
// server, under a temporary name first, then moved to its final name; the local file is then
// deleted (or renamed so it is not sent again). Every step is reported as a text.

#include <QString>
#include <QThread>

#include <atomic>
#include <string>

class FtpClient;
class SurgeryUploadWindow;

class Uploader : public QThread
{
    Q_OBJECT
public:
    /// The pauses and limits of the polling (the defaults are the program's).
    struct Timing
    {
        int PassPauseMs = 500;    ///< between looks at the upload folder
        int PollMs = 100;         ///< pause between polls of a command
        int PollLimit = 300;      ///< polls before a command times out
        int PutPollMs = 5;        ///< pause between polls of a transfer
        int PutIdleLimit = 6000;  ///< polls without progress before a transfer times out
    };

    /// The worker reports to the window; without one, run returns at once.
    explicit Uploader(SurgeryUploadWindow* window);
    Uploader(SurgeryUploadWindow* window, const Timing& timing);

    /// Asks the worker to stop: the current wait ends at once and the current file stays.
    void Stop();

signals:
    void NewMessage(QString text);
    void NewTrayMessage(QString text);
    /// A look at the upload folder has ended: every file found was tried (or a stop cut it short).
    void PassFinished();

public slots:
    void ftpCommandStarted(int id);
    void ftpCommandFinished(int id, bool error);
    void UploadFileProgress(qint64 done, qint64 total);

protected:
    void run() override;

private:
    enum State { kNone = -1, kIssued = 0, kStarted = 1, kDone = 2, kFailed = 3 };

    struct Command
    {
        std::atomic<int> Id{-1};
        std::atomic<int> State{kNone};
        void Issue(int id);
        void Reset();
    };

    enum class WaitEnd { Done, Failed, TimedOut, Stopped };

    void UploadFile(const std::wstring& path);
    void ConnectToServer(FtpClient& ftp);
    void Login(FtpClient& ftp);
    void RemoveFile(FtpClient& ftp, const QString& name);
    void PutFile(FtpClient& ftp, class QFile& file, const QString& name);
    void RenameFile(FtpClient& ftp, const QString& oldName, const QString& newName);
    void CloseConnection(FtpClient& ftp);

    WaitEnd Wait(const Command& command, int pauseMs, int limit, bool restartOnProgress = false);
    /// Throws the step's failure for a wait that ended in an error, a time-out or a stop.
    void Check(WaitEnd end, const char* failed, const char* timedOut);

    SurgeryUploadWindow* m_Window;
    std::atomic<bool> m_Running{false};
    Command m_Connect;
    Command m_Login;
    Command m_Put;
    Command m_Rename;
    Command m_Close;
    Command m_Remove;
    std::atomic<qint64> m_BytesSent{0};
    Timing m_Timing;
};
