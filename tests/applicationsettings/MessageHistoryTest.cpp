// The server message history: its file, its limit of 50, skip flags and the ids read in a run;
// and the program's two histories written once more when the program ends.
#include "tovo/applicationsettings/MessageHistory.h"
#include "tovo/applicationsettings/UploadHistory.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::MessageHistory;
using Tovo::ApplicationSettings::UploadHistory;

// Adding one id past the limit drops the oldest: ids 1 to 51 go in, the newest stands in front,
// and 51 down to 2 remain.
TEST(MessageHistory, KeepsTheFiftyNewestWithTheirSkipFlagsInItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Messages.xml");
    MessageHistory history(path);
    // Even ids are added as skipped, so 2 and 4 come back true and 3 comes back false.
    for (int id = 1; id <= 51; ++id)
        ASSERT_TRUE(history.Add(id, id % 2 == 0));
    ASSERT_TRUE(history.Add(51, false)) << "a listed id is left alone";
    ASSERT_TRUE(history.SetSkipped(51, true));
    // The call reports success although id 1 has already been dropped. The size of 50 and the
    // false answer of IsSkipped(1) below show that it made no entry.
    ASSERT_TRUE(history.SetSkipped(1, true)) << "an id no longer listed is not made again";

    // A second object on the same path knows only what is on disk. Save is not called in this
    // test, so Add and SetSkipped must have written the file themselves.
    MessageHistory reread(path);
    ASSERT_TRUE(reread.Load());
    ASSERT_EQ(reread.Entries().size(), 50u);
    EXPECT_EQ(reread.Entries().front(), std::make_pair(51, true));
    EXPECT_EQ(reread.Entries().back(), std::make_pair(2, true)) << "id 1 went";
    EXPECT_TRUE(reread.IsSkipped(4));
    EXPECT_FALSE(reread.IsSkipped(3));
    EXPECT_FALSE(reread.IsSkipped(1));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MessageHistory>\n <Messages>\n  <Msg"));
}

// The reader keeps file order and even a repeated id. The ids marked as read live only in the
// object.
TEST(MessageHistory, ReadsOnlyPositiveIdsAndKeepsTheReadIdsOfTheRunOutOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Messages.xml");
    {
        // The inner block closes the file, so its text is flushed before the history reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The root's name does not matter. -2 and "x" are no positive ids and Other is no Msg, so
        // three entries remain. Only skip="1" counts as skipped: "2" and a missing attribute both
        // give false.
        file.write("<X><Messages><Msg id=\"7\" skip=\"1\"/><Msg id=\"-2\"/><Msg id=\"x\"/><Other id=\"9\"/>"
                   "<Msg id=\"8\" skip=\"2\"/><Msg id=\"7\"/></Messages></X>");
    }
    MessageHistory history(path);
    ASSERT_TRUE(history.Load());
    EXPECT_EQ(history.Entries(), (std::list<std::pair<int, bool>>{{7, true}, {8, false}, {7, false}}));
    history.MarkRead(30);
    history.MarkRead(5);
    history.MarkRead(30);
    ASSERT_TRUE(history.Save());
    // Loading again replaces the entries but must leave the read ids alone. They come back sorted
    // and without the repeated 30.
    ASSERT_TRUE(history.Load());
    EXPECT_EQ(history.GetReadMessages(), (std::vector<int>{5, 30}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("30"));
    EXPECT_FALSE(MessageHistory(dir.filePath("missing.xml")).Load());
}

TEST(MessageHistory, TheProgramsHistoriesAreWrittenOnceMoreWhenItEnds)
{
    // A run in a home of its own lists a message and an upload; then another copy of the program
    // rewrites both files; when the run ends, its lists are written over them.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    // These variables take precedence over HOME where they are set, and would lead the run out of
    // its temporary home.
    for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(name));
    run.setProcessEnvironment(environment);
    const QByteArray identifier = "0123456789ABCDEF0123456789ABCDEF";
    run.start(QStringLiteral(VELISTRA_HISTORIES_UNTIL_EXIT), {QString::fromLatin1(identifier)});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    // The run prints the message file's path first and the upload file's second. The line end
    // after the last path would otherwise add an empty third item.
    const QStringList paths = QString::fromUtf8(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(paths.size(), 2);
    for (const QString& path : paths)
        EXPECT_TRUE(path.startsWith(home.path())) << path.toStdString();

    // The run left only an empty Other element in each file before it returned from main, so the
    // entries found here can only have been written during its exit.
    MessageHistory listed(paths[0]);
    EXPECT_TRUE(listed.Load());
    EXPECT_EQ(listed.Entries(), (std::list<std::pair<int, bool>>{{7, true}}));
    UploadHistory handedOver(paths[1]);
    EXPECT_TRUE(handedOver.Load());
    EXPECT_TRUE(handedOver.Contains(identifier));
}

} // namespace
