/*
 * Checks the log from WriteLog to the bytes on disk. The LogWriter fixture points the prefix into
 * a temporary folder and puts FakeClock in place of the real clock, so file names and time stamps
 * can be compared exactly. Tests move time by assigning g_Now, which FakeClock returns at each
 * call. Prefix and clock are process-wide, so they must be put back before other tests run.
 */
#include "tovo/utils/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

using Tovo::Utils::GetLogFileName;
using Tovo::Utils::GetLogPrefix;
using Tovo::Utils::SetLogClock;
using Tovo::Utils::SetLogPrefix;
using Tovo::Utils::WriteLog;

QDateTime g_Now;
QDateTime FakeClock() { return g_Now; }

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a log file that was never created fails the
    // comparison with the expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes into a fresh folder with a fixed clock; restores the prefix and the clock afterwards.
class LogWriter : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        m_SavedPrefix = GetLogPrefix();
        SetLogPrefix((m_Folder.path() + "/App").toStdWString());
        g_Now = QDateTime(QDate(2024, 1, 31), QTime(9, 5, 7));
        SetLogClock(&FakeClock);
    }
    void TearDown() override
    {
        SetLogClock(nullptr);
        SetLogPrefix(m_SavedPrefix);
    }
    QString FileOf(const char* date) const { return m_Folder.path() + "/App" + date + ".log"; }

    QTemporaryDir m_Folder;
    std::wstring m_SavedPrefix;
};

TEST_F(LogWriter, FileNameIsPrefixDateAndLogExtension)
{
    EXPECT_EQ(QString::fromStdWString(GetLogFileName()), FileOf("20240131"));
    // The year is padded to four digits, so 987 gives 0987 and the date part keeps its eight
    // digits.
    g_Now = QDateTime(QDate(987, 3, 4), QTime(0, 0, 0));
    EXPECT_EQ(QString::fromStdWString(GetLogFileName()), FileOf("09870304"));
}

TEST_F(LogWriter, LinesAreAppendedWithTimeStamp)
{
    WriteLog("Class::Method failed (%d)", 11);
    // 3 h and 61 s later: 09:05:07 becomes 12:06:08 on the same day, so both lines land in one
    // file.
    g_Now = g_Now.addSecs(3600 * 3 + 61);
    WriteLog("second");
    EXPECT_EQ(ReadAll(FileOf("20240131")), QByteArray("09:05:07 Class::Method failed (11)\n12:06:08 second\n"));
}

TEST_F(LogWriter, MidnightStartsANewFile)
{
    g_Now = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    WriteLog("before");
    g_Now = g_Now.addSecs(1);
    WriteLog("after");
    EXPECT_EQ(ReadAll(FileOf("20241231")), QByteArray("23:59:59 before\n"));
    EXPECT_EQ(ReadAll(FileOf("20250101")), QByteArray("00:00:00 after\n"));
}

TEST_F(LogWriter, PercentSignsInArgumentsReachTheFileUnchanged)
{
    WriteLog("cannot open %s", "scan%d%s%n.stl");
    EXPECT_EQ(ReadAll(FileOf("20240131")), QByteArray("09:05:07 cannot open scan%d%s%n.stl\n"));
}

TEST_F(LogWriter, LongMessageIsCutAt1024BytesAndKeepsItsNewline)
{
    std::string message;
    for (int i = 0; i < 2000; ++i)
        message += static_cast<char>('a' + i % 26);
    WriteLog("%s", message.c_str());
    // The limit applies to the message alone: 9 bytes of time stamp and space, 1024 of message and
    // the newline make 1034.
    EXPECT_EQ(ReadAll(FileOf("20240131")), QByteArray("09:05:07 ") + QByteArray::fromStdString(message.substr(0, 1024)) + "\n");
}

TEST_F(LogWriter, MissingFolderDropsTheLineQuietly)
{
    SetLogPrefix((m_Folder.path() + "/missing/App").toStdWString());
    WriteLog("lost");
    EXPECT_FALSE(QFile::exists(m_Folder.path() + "/missing"));
    EXPECT_TRUE(QDir(m_Folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(LogWriter, BeforeStartUpLinesGoToLogFileInCurrentFolder)
{
    SetLogPrefix(L"Log"); // the value the prefix holds until start-up sets it
    const QString saved = QDir::currentPath();
    // The prefix "Log" is relative, so the file lands in whatever folder is current at the time of
    // the write.
    ASSERT_TRUE(QDir::setCurrent(m_Folder.path()));
    WriteLog("early");
    QDir::setCurrent(saved);
    EXPECT_EQ(ReadAll(m_Folder.path() + "/Log20240131.log"), QByteArray("09:05:07 early\n"));
}

TEST(LogPrefix, IsLogUntilStartUpSetsIt)
{
    EXPECT_EQ(GetLogPrefix(), L"Log");
}

} // namespace
