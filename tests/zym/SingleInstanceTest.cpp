#include "SingleInstance.h"

#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

/// Another copy holding a key of the program's shape that no other test or program uses: a
/// program of its own, so the key is taken the way a second start of the program takes it (a
/// fork of this threaded process could not use Qt safely).
class Holder
{
public:
    ~Holder() { Stop(); }

    /// Starts the holder and waits until it has taken its key; empty when it has, else what
    /// went wrong. The segment's system key comes from the key file's inode, so a fresh key can
    /// meet a segment another process left behind under the same system key: the holder then
    /// answers "0", and another fresh key is tried.
    QByteArray Start()
    {
        QByteArray answer;
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_Key = QUuid::createUuid().toString(QUuid::WithoutBraces).left(23) + '-';
            m_Process.start(QStringLiteral(VELISTRA_INSTANCE_HOLDER), {m_Key});
            answer = Answer();
            if (answer == "1")
                return {};
            Stop();
        }
        return "the holder did not take a key: " + answer;
    }

    const QString& Key() const { return m_Key; }

    /// Ends the holder the hard way: it releases nothing.
    void Kill()
    {
        m_Process.kill();
        m_Process.waitForFinished(30000);
    }

private:
    /// "1" once the holder has taken the key, "0" when it could not; else what became of it.
    QByteArray Answer()
    {
        while (m_Process.bytesAvailable() == 0)
            if (!m_Process.waitForReadyRead(30000))
                return "no answer (" + m_Process.errorString().toUtf8() + "): " + m_Process.readAllStandardError();
        return m_Process.read(1);
    }

    /// Ends the holder the normal way: its standard input closes and it releases the key.
    void Stop()
    {
        if (m_Process.state() == QProcess::NotRunning)
            return;
        m_Process.closeWriteChannel();
        if (!m_Process.waitForFinished(30000))
            Kill();
    }

    QString m_Key;
    QProcess m_Process;
};

TEST(SingleInstance, SecondCopyIsRefusedWhileTheFirstRuns)
{
    Holder holder;
    ASSERT_EQ(holder.Start(), QByteArray());
    SingleInstance second(holder.Key());
    EXPECT_FALSE(second.Create());
    EXPECT_TRUE(second.IsHeldByAnotherCopy());
}

TEST(SingleInstance, KilledCopyDoesNotBlockTheNextStart)
{
    Holder holder;
    ASSERT_EQ(holder.Start(), QByteArray());
    // SIGKILL: the copy releases nothing, its segment stays behind.
    holder.Kill();
    SingleInstance next(holder.Key());
    EXPECT_TRUE(next.Create());
    SingleInstance third(holder.Key());
    EXPECT_FALSE(third.Create()) << "the new copy holds the key again";
}

TEST(SingleInstance, ProgramKeyHasTheFixedShape)
{
    const QString key = QString::fromLatin1(SingleInstance::kProgramKey);
    EXPECT_EQ(key.size(), 24);
    const QStringList groups = key.split('-');
    ASSERT_EQ(groups.size(), 5);
    EXPECT_EQ(groups[0].size(), 8);
    EXPECT_EQ(groups[1].size(), 4);
    EXPECT_EQ(groups[2].size(), 4);
    EXPECT_EQ(groups[3].size(), 4);
    EXPECT_TRUE(groups[4].isEmpty());
}

} // namespace
