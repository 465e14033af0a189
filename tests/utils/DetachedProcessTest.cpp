#include "tovo/utils/DetachedProcess.h"
#include "tests/support/LogCapture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

namespace DetachedProcessTestCases {

using Tovo::Utils::DetachedProcess;

/// Whether the process is still in the process table (running, or ended and not yet collected).
bool InProcessTable(qint64 pid)
{
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

/// Waits up to a minute for the process to leave the process table; false when it stays (a
/// zombie stays for ever).
bool LeavesProcessTable(qint64 pid)
{
    QDeadlineTimer deadline(60000);
    while (InProcessTable(pid) && !deadline.hasExpired())
        QThread::msleep(10);
    return !InProcessTable(pid);
}

TEST(DetachedProcess, ChildGetsItsArgumentsUnreadByAShellInASessionOfItsOwnAndIsCollected)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath("child output");
    // The child writes its arguments, its process id and its session id (field 6 of its stat).
    const QString script = QStringLiteral(
        "printf '%s|%s|%s %s' \"$1\" \"$2\" $$ $(cut -d' ' -f6 /proc/$$/stat) > \"$3\"");
    const QStringList arguments = {"-c", script, "sh", "two words; echo more", "$(false) *", output};
    qint64 pid = 0;
    ASSERT_TRUE(DetachedProcess::Start("/bin/sh", arguments, &pid));
    ASSERT_GT(pid, 0);
    EXPECT_NE(pid, qint64(getpid()));

    EXPECT_TRUE(LeavesProcessTable(pid)) << "the ended child is collected, no zombie stays";
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the child ran and wrote its file";
    const QString session = QString::number(pid);
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("two words; echo more|$(false) *|%1 %1").arg(session))
        << "each argument arrives whole and unread; the child leads a session of its own";
}

TEST(DetachedProcess, ProgramThatCannotStartIsAnErrorWithOneLogLine)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile notExecutable(folder.filePath("not-executable"));
    ASSERT_TRUE(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.write("#!/bin/sh\n");
    notExecutable.close();
    for (const QString& program : {folder.filePath("missing/uploader"), notExecutable.fileName()}) {
        SCOPED_TRACE(program.toStdString());
        const Tovo::Test::LogCapture log;
        qint64 pid = -7;
        EXPECT_FALSE(DetachedProcess::Start(program, {"argument"}, &pid));
        EXPECT_EQ(pid, -7) << "no process id for a start that failed";
        const QStringList messages = log.Lines();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(program.toLocal8Bit())) << messages[0].toStdString();
    }
}

} // namespace DetachedProcessTestCases

} // namespace
