// The server message history: its file, its limit of 50, skip flags and the ids read in a run.
#include "tovo/applicationsettings/MessageHistory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::MessageHistory;

TEST(MessageHistory, KeepsTheFiftyNewestWithTheirSkipFlagsInItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Messages.xml");
    MessageHistory history(path);
    for (int id = 1; id <= 51; ++id)
        ASSERT_TRUE(history.Add(id, id % 2 == 0));
    ASSERT_TRUE(history.Add(51, false)) << "a listed id is left alone";
    ASSERT_TRUE(history.SetSkipped(51, true));
    ASSERT_TRUE(history.SetSkipped(1, true)) << "an id no longer listed is not made again";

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

TEST(MessageHistory, ReadsOnlyPositiveIdsAndKeepsTheReadIdsOfTheRunOutOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Messages.xml");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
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
    ASSERT_TRUE(history.Load());
    EXPECT_EQ(history.GetReadMessages(), (std::vector<int>{5, 30}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("30"));
    EXPECT_FALSE(MessageHistory(dir.filePath("missing.xml")).Load());
}

} // namespace
