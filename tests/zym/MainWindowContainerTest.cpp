// The study container as a user makes it from the window: "Create ISO file" on the sample study
// writes an ISO image (read back with xorriso) whose study and DICOM files are those of the
// study, and the program started from the extracted container opens that study; "Create CD"
// says plainly that this machine has no writer, and asks before it erases a disc that holds
// data (a stand-in for xorriso describes the disc); without xorriso nothing is written and the
// user is told why.
#include "MainWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/studies/Study.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::Settings;

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Runs the program with the arguments to its end; its output.
QString OutputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromLocal8Bit(process.readAll());
}

class MainWindowContainer : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(sample.isValid() && scratch.isValid());
        ASSERT_TRUE(Tovo::Test::CopySampleData(sample.path()));
        Settings::Instance().SetOpenPath(scratch.path().toStdWString());
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(sample.filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
    }
    void TearDown() override
    {
        qputenv("PATH", path);
        ShellFixture::TearDown();
    }

    QTemporaryDir sample;
    QTemporaryDir scratch;
    MainWindow window;
    const QByteArray path = qgetenv("PATH");
};

TEST_F(MainWindowContainer, AnIsoImageHoldsTheStudyAndItsSeriesAndTheProgramStartedFromItOpensTheStudy)
{
    const QString image = scratch.filePath("patient.iso");
    {
        Tovo::Test::BoxAnswerer boxes;
        Tovo::Test::FileDialogAnswerer files(window, {image});
        window.GetAction("Create ISO file")->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !boxes.titles.isEmpty(); }, 120000));
        EXPECT_EQ(files.titles, QStringList({"Pick CD container directory"}));
        EXPECT_EQ(boxes.titles, QStringList({"Create ISO file"})) << boxes.texts.join('\n').toStdString();
    }
    ASSERT_TRUE(QFile::exists(image));
    EXPECT_FALSE(QFile::exists(image + ".save")) << "the temporary image stays behind";
    EXPECT_TRUE(window.GetStudy()->GetStudyPath().empty()) << "the study took the container's file as its own";

    const QString listing = OutputOf("xorriso", {"-indev", image, "-ls", "/"});
    for (const char* entry : {"'autorun.inf'", "'dicoms'", "'software'", "'study'"})
        EXPECT_TRUE(listing.contains(entry)) << entry << " missing in\n" << listing.toStdString();
    const QString extracted = scratch.filePath("extracted");
    OutputOf("xorriso", {"-osirrox", "on", "-indev", image, "-extract", "/", extracted});
    const QString source = QString::fromStdWString(Settings::Instance().GetTemporaryFolder()) + "/ISO";
    ASSERT_FALSE(Contents(extracted + "/study/study.t3s").isEmpty());
    EXPECT_EQ(Contents(extracted + "/study/study.t3s"), Contents(source + "/study/study.t3s"));
    const QStringList slices = QDir(sample.filePath("ct")).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(slices.isEmpty());
    EXPECT_EQ(QDir(extracted + "/dicoms").entryList(QDir::Files, QDir::Name), slices);
    for (const QString& slice : slices)
        ASSERT_EQ(Contents(extracted + "/dicoms/" + slice), Contents(sample.filePath("ct/" + slice))) << slice.toStdString();
    EXPECT_EQ(Contents(extracted + "/autorun.inf"),
              "[AutoRun]\r\nopen=software\\ShellTest\r\nicon=software\\ShellTest\r\n");

    // The program, as it would lie in the container it wrote, opens the container's study.
    QFile::setPermissions(extracted + "/software", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString program = extracted + "/software/velistra3d";
    ASSERT_TRUE(QFile::copy(VELISTRA_MAIN_PROGRAM, program));
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents") && QDir(home.path()).mkpath("tmp"));
    const std::wstring root = home.filePath("Documents").toStdWString();
    Settings settings(root, root);
    settings.CreateFolders();
    ASSERT_TRUE(settings.Save());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_DOCUMENTS_DIR", home.filePath("Documents"));
    environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    environment.insert("TMPDIR", home.filePath("tmp"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess started;
    started.setProcessEnvironment(environment);
    started.setWorkingDirectory(home.path());
    started.start(program, QStringList());
    ASSERT_TRUE(started.waitForStarted(10000));
    const auto logged = [&] {
        QString text;
        for (const QFileInfo& log : QDir(QString::fromStdWString(settings.GetLogsFolder())).entryInfoList({"*.log"}))
            text += QString::fromUtf8(Contents(log.filePath()));
        return text;
    };
    const QString expected = "opening the study of the container, " + QDir::cleanPath(extracted + "/study/study.t3s");
    QDeadlineTimer deadline(60000);
    while (!logged().contains(expected) && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(logged().contains(expected)) << logged().toStdString();
    started.kill();
    started.waitForFinished(10000);
}

TEST_F(MainWindowContainer, CreateCdSaysPlainlyThatThereIsNoWriter)
{
    Tovo::Test::BoxAnswerer boxes;
    window.GetAction("Create CD")->trigger();
    ASSERT_EQ(boxes.titles, QStringList({"Create CD"}));
    EXPECT_TRUE(boxes.texts.front().startsWith("No CD or DVD writer was found")) << boxes.texts.front().toStdString();
}

/// Puts a stand-in for xorriso first on PATH: it has one writer, describes its disc with the
/// media status and notes every call's arguments, a line each, in the returned file.
QString FakeXorriso(const QTemporaryDir& scratch, const QString& mediaStatus)
{
    const QString folder = scratch.filePath("bin");
    const QString calls = scratch.filePath("xorriso-calls.txt");
    QDir().mkpath(folder);
    QFile script(folder + "/xorriso");
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QString("#!/bin/sh\n"
                         "echo \"$*\" >> '%1'\n"
                         "case \"$*\" in\n"
                         "  -devices) echo \"0  -dev '/dev/sr7' rwrw-- :  'TEST' 'Writer'\" ;;\n"
                         "  '-outdev /dev/sr7') echo \"Drive current: -outdev '/dev/sr7'\"\n"
                         "    echo 'Media current: CD-RW'\n"
                         "    echo 'Media status : %2' ;;\n"
                         "esac\n")
                     .arg(calls, mediaStatus)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(folder) + ':' + qgetenv("PATH"));
    return calls;
}

// "Create CD" on a written rewritable disc asks first: No burns nothing, Yes erases the disc and
// burns the study; a blank disc is burned without a question and without erasing.
TEST_F(MainWindowContainer, CreateCdAsksBeforeItErasesADiscThatHoldsData)
{
    const struct {
        const char* media;
        std::vector<QMessageBox::StandardButton> answers;
        bool asked;
        bool burned;
        bool erased;
    } cases[] = {
        {"is written , is closed", {QMessageBox::No}, true, false, false},
        {"is written , is appendable", {QMessageBox::Yes}, true, true, true},
        {"is blank", {}, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.media);
        qputenv("PATH", path);
        const QString calls = FakeXorriso(scratch, QString::fromLatin1(c.media));
        QFile::remove(calls);
        Tovo::Test::BoxAnswerer boxes(c.answers);
        Tovo::Test::WhenShown<QInputDialog>(window, [](QInputDialog* writers) {
            EXPECT_EQ(writers->comboBoxItems(), QStringList({"/dev/sr7"}));
            writers->accept();
        });
        window.GetAction("Create CD")->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return c.burned ? boxes.titles.size() == int(c.asked) + 1
                                                                 : boxes.titles.size() == int(c.asked); },
                                          120000));
        const QString burn = QString::fromUtf8(Contents(calls)).section('\n', 2, 2);
        EXPECT_EQ(boxes.texts.filter("holds data").size(), c.asked ? 1 : 0) << boxes.texts.join('\n').toStdString();
        EXPECT_EQ(burn.contains("-commit"), c.burned) << Contents(calls).toStdString();
        EXPECT_EQ(burn.contains("-blank as_needed"), c.erased) << burn.toStdString();
        if (c.burned) {
            EXPECT_EQ(boxes.texts.last(), "The study was burned onto the disc in /dev/sr7.");
        }
    }
}

TEST_F(MainWindowContainer, WithoutXorrisoNoImageIsWrittenAndTheUserIsTold)
{
    qputenv("PATH", QFile::encodeName(scratch.path()));
    const QString image = scratch.filePath("patient.iso");
    Tovo::Test::BoxAnswerer boxes;
    Tovo::Test::FileDialogAnswerer files(window, {image});
    window.GetAction("Create ISO file")->trigger();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !boxes.titles.isEmpty(); }, 120000));
    EXPECT_EQ(boxes.titles, QStringList({"Create ISO file"}));
    EXPECT_TRUE(boxes.texts.front().contains("xorriso")) << boxes.texts.front().toStdString();
    EXPECT_FALSE(QFile::exists(image));
    EXPECT_FALSE(QFile::exists(image + ".save"));

    boxes.titles.clear();
    boxes.texts.clear();
    window.GetAction("Create CD")->trigger();
    ASSERT_EQ(boxes.titles, QStringList({"Create CD"}));
    EXPECT_TRUE(boxes.texts.front().contains("xorriso")) << boxes.texts.front().toStdString();
}

} // namespace
