// The uploader program itself, started as the main program starts it (offscreen): one copy at a
// time, and a killed copy blocks nothing.
#include "SingleInstance.h"

#include "tovo/applicationsettings/Settings.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class UploaderProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("tmp")));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.filePath(QStringLiteral("Documents")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        // The lock's key file lies in the temporary folder: copies of other tests never meet it.
        environment.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    std::unique_ptr<QProcess> Start()
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(home.path());
        process->start(QStringLiteral(VELISTRA_UPLOADER_PROGRAM), QStringList());
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    /// True when the program is still running after its start-up.
    static bool KeepsRunning(QProcess& process) { return !process.waitForFinished(4000); }

    static void Kill(QProcess& process)
    {
        process.kill();
        process.waitForFinished(10000);
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
};

TEST_F(UploaderProgram, SecondCopyEndsWithMinusOneAndAKilledCopyBlocksNothing)
{
    std::unique_ptr<QProcess> first = Start();
    ASSERT_TRUE(KeepsRunning(*first)) << first->readAllStandardError().toStdString();
    // The data folders exist once the program runs.
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("Documents/Velistra3D/upload"))).isDir());

    std::unique_ptr<QProcess> second = Start();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 255) << "-1 as the exit status shows it";
    EXPECT_EQ(first->state(), QProcess::Running);

    Kill(*first); // SIGKILL: the segment stays behind
    std::unique_ptr<QProcess> next = Start();
    EXPECT_TRUE(KeepsRunning(*next)) << "a copy killed earlier must not block the next start";
    Kill(*next);
}

TEST_F(UploaderProgram, MainProgramsLockDoesNotBlockTheUploader)
{
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", home.filePath(QStringLiteral("tmp")).toLocal8Bit());
    SingleInstance mainProgram(QString::fromLatin1(SingleInstance::kProgramKey));
    const bool taken = mainProgram.Create();
    if (before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
    ASSERT_TRUE(taken);

    std::unique_ptr<QProcess> uploader = Start();
    EXPECT_TRUE(KeepsRunning(*uploader));
    Kill(*uploader);
}

} // namespace
