#include "SingleInstance.h"

#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// A key of the program's shape that no other test or program uses.
QString FreshKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(23) + '-';
}

/// A child process that takes the segment, tells the parent, then waits to be killed.
pid_t StartHolder(const QString& key)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        SingleInstance instance(key);
        const char taken = instance.Create() ? '1' : '0';
        (void)!write(ready[1], &taken, 1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char taken = '0';
    (void)!read(ready[0], &taken, 1);
    close(ready[0]);
    return taken == '1' ? child : -1;
}

TEST(SingleInstance, SecondCopyIsRefusedWhileTheFirstRuns)
{
    const QString key = FreshKey();
    const pid_t holder = StartHolder(key);
    ASSERT_GT(holder, 0);
    SingleInstance second(key);
    EXPECT_FALSE(second.Create());
    kill(holder, SIGTERM);
    waitpid(holder, nullptr, 0);
}

TEST(SingleInstance, KilledCopyDoesNotBlockTheNextStart)
{
    const QString key = FreshKey();
    const pid_t holder = StartHolder(key);
    ASSERT_GT(holder, 0);
    // SIGKILL: the copy releases nothing, its segment stays behind.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    SingleInstance next(key);
    EXPECT_TRUE(next.Create());
    SingleInstance third(key);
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
