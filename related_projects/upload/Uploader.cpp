#include "Uploader.h"

#include "FtpClient.h"
#include "UploadAccess.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

// Ends the sequence of one file with the text shown to the user.
struct StepFailure
{
    QString Message;
};

// Ends the sequence of one file on a stop request: nothing more is sent, reported or deleted.
struct StopRequested
{
};

} // namespace

void Uploader::Command::Issue(int id)
{
    State = kIssued;
    Id = id;
}

void Uploader::Command::Reset()
{
    Id = -1;
    State = kNone;
}

Uploader::Uploader(SurgeryUploadWindow* window) : Uploader(window, Timing()) {}

Uploader::Uploader(SurgeryUploadWindow* window, const Timing& timing)
    : QThread(nullptr), m_Window(window), m_Timing(timing)
{
}

void Uploader::Stop()
{
    m_Running = false;
}

void Uploader::ftpCommandStarted(int id)
{
    for (Command* command : {&m_Connect, &m_Login, &m_Put, &m_Rename, &m_Close, &m_Remove}) {
        if (command->Id == id) {
            command->State = kStarted;
            return;
        }
    }
}

void Uploader::ftpCommandFinished(int id, bool error)
{
    for (Command* command : {&m_Put, &m_Rename, &m_Login, &m_Connect, &m_Close, &m_Remove}) {
        if (command->Id == id) {
            command->State = error ? kFailed : kDone;
            return;
        }
    }
}

void Uploader::UploadFileProgress(qint64 done, qint64)
{
    m_BytesSent = done;
}

void Uploader::run()
{
    m_Running = true;
    const std::wstring folder =
        Tovo::Utils::WithTrailingSeparator(Tovo::ApplicationSettings::Settings::Instance().GetUploadFolder());
    if (!m_Window)
        return;
    std::vector<std::wstring> names;
    while (m_Running) {
        msleep(static_cast<unsigned long>(m_Timing.PassPauseMs));
        Tovo::Utils::ListFolder(names, folder, L"*.stlx", true, false);
        for (const std::wstring& name : names) {
            if (!m_Running)
                break;
            // Only regular files of the folder itself: a link could hand out any file.
            const QFileInfo entry(QString::fromStdWString(folder + name));
            if (entry.isSymLink() || !entry.isFile())
                continue;
            UploadFile(folder + name);
        }
        emit PassFinished();
    }
}

void Uploader::UploadFile(const std::wstring& path)
{
    const UploadAccess access = UploadAccess::Get();
    auto ftp = std::make_unique<FtpClient>(
        FtpClient::Security{access.AllowPlainFtp, QString::fromStdString(access.CaFile)});
    connect(ftp.get(), &FtpClient::commandStarted, this, &Uploader::ftpCommandStarted);
    connect(ftp.get(), &FtpClient::commandFinished, this, &Uploader::ftpCommandFinished);
    connect(ftp.get(), &FtpClient::dataTransferProgress, this, &Uploader::UploadFileProgress);
    auto file = std::make_unique<QFile>(QString::fromStdWString(path));
    // Each file is judged by its own commands only.
    for (Command* command : {&m_Connect, &m_Login, &m_Put, &m_Rename, &m_Close, &m_Remove})
        command->Reset();

    const QString fileName = QString::fromStdWString(Tovo::Utils::GetFileName(path));
    emit NewMessage(tr("Found file to upload: ") + fileName);
    try {
        ConnectToServer(*ftp);
        Login(*ftp);
        const std::wstring safe = Tovo::Utils::ToSafeFileName(
            Tovo::Utils::GetFileName(Tovo::Utils::ChangeFileExtension(path, std::wstring())));
        const QString temporaryName = QString::fromStdWString(safe) + QStringLiteral(".upload");
        const QString finalName = QString::fromStdWString(safe) + QStringLiteral(".stlx");
        RemoveFile(*ftp, temporaryName);
        PutFile(*ftp, *file, temporaryName);
        file->close();
        RemoveFile(*ftp, finalName);
        RenameFile(*ftp, temporaryName, finalName);

        emit NewMessage(tr("File uploaded"));
        emit NewTrayMessage(tr("File uploaded: ") + fileName);
        if (!file->remove()) {
            const QString renamed =
                QString::fromStdWString(Tovo::Utils::ChangeFileExtension(path, L".already_uploaded"));
            if (!file->rename(renamed))
                emit NewMessage(tr("File delete error: ") + QString::fromStdWString(path));
        }
        CloseConnection(*ftp);
    } catch (const StepFailure& failure) {
        const bool transferFailed = m_Put.State == kFailed || m_Rename.State == kFailed;
        Tovo::Utils::WriteLog("Uploader::UploadFile %s: %s", fileName.toUtf8().constData(),
                              ftp->errorString().toUtf8().constData());
        emit NewMessage(transferFailed ? tr("File upload error") : failure.Message);
    } catch (const StopRequested&) {
    }
    file->close();
    ftp.reset();
    file.reset();
}

Uploader::WaitEnd Uploader::Wait(const Command& command, int pauseMs, int limit, bool restartOnProgress)
{
    int polls = 0;
    qint64 seen = m_BytesSent;
    for (;;) {
        if (command.State == kFailed)
            return WaitEnd::Failed;
        if (!m_Running)
            return WaitEnd::Stopped;
        QCoreApplication::processEvents();
        msleep(static_cast<unsigned long>(pauseMs));
        ++polls;
        if (restartOnProgress && m_BytesSent != seen) {
            seen = m_BytesSent;
            polls = 0;
        }
        if (polls >= limit)
            return WaitEnd::TimedOut;
        if (command.State == kDone)
            return WaitEnd::Done;
    }
}

void Uploader::Check(WaitEnd end, const char* failed, const char* timedOut)
{
    switch (end) {
    case WaitEnd::Done:
        return;
    case WaitEnd::Stopped:
        throw StopRequested{};
    case WaitEnd::Failed:
        throw StepFailure{tr(failed)};
    case WaitEnd::TimedOut:
        throw StepFailure{tr(timedOut)};
    }
}

void Uploader::ConnectToServer(FtpClient& ftp)
{
    const UploadAccess access = UploadAccess::Get();
    m_Connect.Issue(ftp.connectToHost(QString::fromStdString(access.Host), static_cast<quint16>(access.Port)));
    Check(Wait(m_Connect, m_Timing.PollMs, m_Timing.PollLimit), QT_TR_NOOP("Server connection error"),
          QT_TR_NOOP("Server connection error (timeout)"));
}

void Uploader::Login(FtpClient& ftp)
{
    const UploadAccess access = UploadAccess::Get();
    m_Login.Issue(ftp.login(QString::fromStdString(access.User), QString::fromStdString(access.Password)));
    Check(Wait(m_Login, m_Timing.PollMs, m_Timing.PollLimit), QT_TR_NOOP("Server login error"),
          QT_TR_NOOP("Server login error (timeout)"));
}

void Uploader::RemoveFile(FtpClient& ftp, const QString& name)
{
    m_Remove.Issue(ftp.remove(name));
    const WaitEnd end = Wait(m_Remove, m_Timing.PollMs, m_Timing.PollLimit);
    // A file that is not there (or cannot be removed) is no failure.
    if (end != WaitEnd::Failed)
        Check(end, "", QT_TR_NOOP("File delete error (timeout)"));
}

void Uploader::PutFile(FtpClient& ftp, QFile& file, const QString& name)
{
    m_BytesSent = 0;
    m_Put.Issue(ftp.put(&file, name));
    const WaitEnd end = Wait(m_Put, m_Timing.PutPollMs, m_Timing.PutIdleLimit, true);
    if (end == WaitEnd::Failed)
        CloseConnection(ftp);
    Check(end, QT_TR_NOOP("Put file error"), QT_TR_NOOP("Put file error (timeout)"));
}

void Uploader::RenameFile(FtpClient& ftp, const QString& oldName, const QString& newName)
{
    m_Rename.Issue(ftp.rename(oldName, newName));
    const WaitEnd end = Wait(m_Rename, m_Timing.PollMs, m_Timing.PollLimit);
    if (end == WaitEnd::Failed)
        CloseConnection(ftp);
    Check(end, QT_TR_NOOP("File rename error"), QT_TR_NOOP("File rename error (timeout)"));
}

void Uploader::CloseConnection(FtpClient& ftp)
{
    m_Close.Issue(ftp.close());
    if (Wait(m_Close, m_Timing.PollMs, m_Timing.PollLimit) == WaitEnd::Stopped)
        return;
    disconnect(&ftp, nullptr, this, nullptr);
}
