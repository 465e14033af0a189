// The program itself, started as users start it (offscreen), with "AllowOnly1Copy" on.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QDeadlineTimer>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* kRefusal = "another copy is running";

class ProgramRun : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // A copy of the program on its own, so that no uploader is found beside it.
        program = home.filePath("bin/velistra3d");
        ASSERT_TRUE(QDir(home.path()).mkpath("bin"));
        ASSERT_TRUE(QFile::copy(VELISTRA_MAIN_PROGRAM, program));
        ASSERT_TRUE(QDir(home.path()).mkpath("tmp"));
        ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_DOCUMENTS_DIR", home.filePath("Documents"));
        environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        // The single-instance key lives in the temporary folder: copies of other tests never meet it.
        environment.insert("TMPDIR", home.filePath("tmp"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        const std::wstring root = home.filePath("Documents").toStdWString();
        Tovo::ApplicationSettings::Settings settings(root, root);
        settings.AllowOnly1Copy = true;
        settings.CreateFolders();
        ASSERT_TRUE(settings.Save());
        logsFolder = QString::fromStdWString(settings.GetLogsFolder());
        dataFolder = QString::fromStdWString(settings.GetApplicationFolder());
        settingsFile = QString::fromStdWString(settings.GetSettingsFilePath());
    }

    std::unique_ptr<QProcess> Start(const QStringList& arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(home.path());
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        // Past start-up: running the event loop, or showing the refusal.
        EXPECT_FALSE(process->waitForFinished(4000)) << process->readAllStandardError().toStdString();
        return process;
    }

    /// Log lines written so far that contain the text: in the logs folder, and in the working
    /// folder where the log goes until start-up has read the settings.
    int LogLines(const QString& text) const
    {
        int count = 0;
        QFileInfoList logs = QDir(logsFolder).entryInfoList({"*.log"}, QDir::Files);
        logs += QDir(home.path()).entryInfoList({"Log*.log"}, QDir::Files);
        for (const QFileInfo& log : logs) {
            QFile file(log.filePath());
            if (file.open(QIODevice::ReadOnly))
                count += QString::fromUtf8(file.readAll()).count(text);
        }
        return count;
    }
    int Refusals() const { return LogLines(kRefusal); }

    /// The number of log lines with the text once it reaches expected, or after a minute: a
    /// loaded machine may take seconds to get a started copy to its log line.
    int LogLinesReaching(const QString& text, int expected) const
    {
        return CountReaching([&] { return LogLines(text); }, expected);
    }

    /// What count gives once it reaches expected, or after a minute.
    static int CountReaching(const std::function<int()>& count, int expected)
    {
        QDeadlineTimer deadline(60000);
        int counted = count();
        while (counted < expected && !deadline.hasExpired()) {
            QThread::msleep(50);
            counted = count();
        }
        return counted;
    }

    static void Kill(QProcess& process)
    {
        process.kill();
        process.waitForFinished(10000);
    }

    QTemporaryDir home;
    QString program;
    QString logsFolder;
    QString dataFolder;
    QString settingsFile;
    QProcessEnvironment environment;
};

TEST_F(ProgramRun, SecondCopyIsRefusedAndAKilledCopyBlocksNothing)
{
    std::unique_ptr<QProcess> first = Start();
    EXPECT_EQ(Refusals(), 0);
    std::unique_ptr<QProcess> second = Start();
    EXPECT_EQ(LogLinesReaching(kRefusal, 1), 1) << "the second copy shows \"Application is already running!\"";
    Kill(*second);

    Kill(*first); // SIGKILL: the segment stays behind
    std::unique_ptr<QProcess> next = Start();
    EXPECT_EQ(Refusals(), 1) << "a copy killed earlier must not block the next start";
    Kill(*next);
}

// A system that gives no single-instance segment (its key file cannot be made: the temporary
// folder named is a file) does not stop the start; only a running copy does.
TEST_F(ProgramRun, ASegmentTheSystemRefusesDoesNotStopTheStart)
{
    const QString noSegment = "no single-instance segment";
    QFile notAFolder(home.filePath("tmp-file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    environment.insert("TMPDIR", notAFolder.fileName());
    std::unique_ptr<QProcess> copy = Start();
    EXPECT_EQ(CountReaching([&] { return LogLines(noSegment) + Refusals(); }, 1), 1);
    EXPECT_EQ(Refusals(), 0) << "\"Application is already running!\" with no other copy running";
    EXPECT_EQ(LogLines(noSegment), 1);
    Kill(*copy);
}

TEST_F(ProgramRun, BrokenSettingsFileLeavesAWorkingProgramAndOneLogLine)
{
    QFile file(settingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\"?><ApplicationSettings><General><Layout value=");
    file.close();
    std::unique_ptr<QProcess> program = Start();
    EXPECT_EQ(program->state(), QProcess::Running);
    EXPECT_EQ(LogLinesReaching("unreadable settings file", 1), 1);
    Kill(*program);
}

TEST_F(ProgramRun, StartsTheUploaderBesideItOnce)
{
    // A stand-in uploader beside the program that adds a line to a file in the home each time
    // it is started.
    QFile uploader(home.filePath("bin/velistra3dupload"));
    ASSERT_TRUE(uploader.open(QIODevice::WriteOnly));
    uploader.write("#!/bin/sh\necho started >> \"$HOME/uploader-starts\"\n");
    uploader.close();
    ASSERT_TRUE(uploader.setPermissions(uploader.permissions() | QFileDevice::ExeOwner));
    const auto starts = [this] {
        QFile file(home.filePath("uploader-starts"));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    };

    std::unique_ptr<QProcess> program = Start();
    EXPECT_EQ(CountReaching(starts, 1), 1) << "the program starts the uploader beside it once its window shows";
    EXPECT_EQ(program->state(), QProcess::Running);
    Kill(*program);
    EXPECT_EQ(starts(), 1) << "the uploader is started once";
}

// Each day's log tells which program wrote it: the window's title without a study, product
// name, version and notice, is written when the window is made.
TEST_F(ProgramRun, WritesItsTitleToTheLogAsTheWindowIsMade)
{
    const QString title = "Velistra 3D version 2.4.0_2020 (c) Velistra Dental Systems 2020";
    std::unique_ptr<QProcess> program = Start();
    EXPECT_EQ(LogLinesReaching(title, 1), 1);
    Kill(*program);
}

// The stored passwords stay in the secret store until a command needs one: a copy that shows its
// window and then opens the study named on its command line has not asked the store for any.
// Without a secret service, the store's first use leaves a log line.
TEST_F(ProgramRun, AsksTheSecretStoreForNothingOnTheWayToItsWindow)
{
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velistra-test-bus");
    const QString study = home.filePath("missing.t3s");
    std::unique_ptr<QProcess> program = Start({study});
    // The study is opened after the window was shown; its failed read marks that point.
    EXPECT_EQ(LogLinesReaching("missing.t3s' for reading", 1), 1);
    EXPECT_EQ(LogLines("SecretStore::"), 0);
    Kill(*program);
}

// The implants library is made at start-up, not at its first use: an older plain library file
// left in the data folder is converted into the library archive as the program starts, and
// the older file is put aside under a time-stamped name.
TEST_F(ProgramRun, ConvertsTheOlderPlainImplantsLibraryAsItStarts)
{
    QFile older(QDir(dataFolder).filePath("Velistra3DImplants.xml"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Implants>\n<Implants>\n"
                " <Implant Name=\"Kept 4x10\" Producer=\"Older producer\" Line=\"Older line\" Color=\"255\">\n"
                "  <Layer Type=\"0\" NumberOfSegments=\"1\" Offset=\"-10\" FileName=\"\" TopSegmentAngle=\"0\">\n"
                "   <RadiusVector><RadiusVectorItem Value=\"2\"/><RadiusVectorItem Value=\"2\"/></RadiusVector>\n"
                "   <HeightVector><HeightVectorItem Value=\"10\"/></HeightVector>\n"
                "  </Layer>\n </Implant>\n</Implants>\n");
    older.close();
    const QString library = QDir(dataFolder).filePath("Velistra3DImplants.il");
    ASSERT_FALSE(QFile::exists(library));

    std::unique_ptr<QProcess> program = Start();
    EXPECT_EQ(CountReaching([&] { return int(QFile::exists(library)); }, 1), 1)
        << "the library file is made as the program starts";
    Kill(*program);
    EXPECT_FALSE(QFile::exists(older.fileName()));
    const QStringList putAside = QDir(dataFolder).entryList({"Velistra3DImplants2*_*.xml"}, QDir::Files);
    EXPECT_EQ(putAside.size(), 1) << putAside.join(", ").toStdString();

    const Tovo::Implants::ImplantsLibrary converted(dataFolder.toStdWString());
    ASSERT_EQ(converted.GetCount(), 1);
    const int position = converted.FindImplant(L"Older producer", L"Older line", L"Kept 4x10");
    EXPECT_EQ(position, 0);
}

} // namespace
