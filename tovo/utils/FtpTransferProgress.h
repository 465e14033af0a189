#pragma once
// What an FTP transfer worker learns from its client's notifications: the state of each command
// it issued, and how far the transfer has come, as a range and a value for a progress bar.

#include <QObject>

#include <vector>

namespace Tovo::FTP {

class FtpTransferProgress : public QObject
{
    Q_OBJECT
public:
    /// The state of a command of the table.
    enum CommandState { Issued = 0, Started = 1, Finished = 2, Failed = 3 };

    /// Remembers the id the client returned for the command kept in this row of the table; the
    /// command counts as issued. A row outside the table is ignored.
    void SetCommand(int row, int id);
    /// The state of the command in this row; Issued for a row outside the table.
    int GetCommandState(int row) const;
    /// The number of bytes the last progress report gave as done.
    qint64 GetBytesDone() const { return bytesDone; }

signals:
    void setRange(int minimum, int maximum);
    void setValue(int value);

public slots:
    /// The command with this id started; an id the worker did not issue changes nothing.
    void ftpCommandStarted(int id);
    /// The command with this id finished, with an error or not.
    void ftpCommandFinished(int id, bool error);

protected:
    /// A worker with a table of this many commands, none issued yet.
    FtpTransferProgress(int commandCount, QObject* parent);

    /// Keeps the bytes done of a progress report.
    void KeepBytesDone(qint64 done) { bytesDone = done; }
    /// True once, for the first report that sets the range.
    bool TakeFirstReport();

private:
    void SetState(int id, int state);

    struct Command
    {
        int id = -1;
        int state = Issued;
    };
    std::vector<Command> commands;
    bool firstProgress = true;
    qint64 bytesDone = 0;
};

} // namespace Tovo::FTP
