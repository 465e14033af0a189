#include "tovo/utils/FtpTransferProgress.h"

namespace Tovo::FTP {

FtpTransferProgress::FtpTransferProgress(int commandCount, QObject* parent)
    : QObject(parent), commands(static_cast<std::size_t>(commandCount))
{
}

void FtpTransferProgress::SetCommand(int row, int id)
{
    if (row < 0 || row >= static_cast<int>(commands.size()))
        return;
    commands[static_cast<std::size_t>(row)] = Command{id, Issued};
}

int FtpTransferProgress::GetCommandState(int row) const
{
    if (row < 0 || row >= static_cast<int>(commands.size()))
        return Issued;
    return commands[static_cast<std::size_t>(row)].state;
}

void FtpTransferProgress::SetState(int id, int state)
{
    for (Command& command : commands) {
        // Rows never issued hold no id of the client.
        if (command.id >= 0 && command.id == id) {
            command.state = state;
            return;
        }
    }
}

void FtpTransferProgress::ftpCommandStarted(int id)
{
    SetState(id, Started);
}

void FtpTransferProgress::ftpCommandFinished(int id, bool error)
{
    SetState(id, error ? Failed : Finished);
}

bool FtpTransferProgress::TakeFirstReport()
{
    if (!firstProgress)
        return false;
    firstProgress = false;
    return true;
}

} // namespace Tovo::FTP
