// The study container as a user makes it from the window: "Create ISO file" on the sample study
// writes an ISO image (read back with xorriso) whose study and DICOM files are those of the
// study, and the program started from the extracted container opens that study; "Create CD"
// writes the container into the folder picked; without xorriso no image is written and the
// user is told why.
#include "MainWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <utility>

namespace {

using Tovo::ApplicationSettings::Settings;

// A file that can't be opened reads as empty, just like an empty file, so two unreadable files
// would compare equal. Where two containers' files are compared, one side is first asserted not to
// be empty.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Runs the program with the arguments to its end; its output.
QString OutputOf(const QString& program, const QStringList& arguments)
{
    // Error output is merged in, so a failing xorriso shows its own message in the listing a test
    // prints.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The result of the wait is not looked at: a program that could not start gives an empty text,
    // and the callers judge by what the output or the disk holds.
    process.waitForFinished(120000);
    return QString::fromLocal8Bit(process.readAll());
}

// Gives each test a window with the sample study open and two temporary folders of its own. The
// folders are declared before the window, so they are removed only after it is gone.
class MainWindowContainer : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(sample.isValid() && scratch.isValid());
        ASSERT_TRUE(Tovo::Test::CopySampleData(sample.path()));
        Settings::Instance().SetOpenPath(scratch.path().toStdWString());
        // This answerer ends with SetUp, so a box shown while the study opens does not count among
        // the titles a test collects with its own answerer.
        Tovo::Test::BoxAnswerer boxes;
        // One slice is named, yet the tests expect every file of the ct folder in the container:
        // the study is the whole series.
        window.OpenStudyAtStartup(sample.filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
    }
    // The tests change PATH for the whole process, so it is put back here, also after a failed
    // assertion, before the next test runs.
    void TearDown() override
    {
        qputenv("PATH", path);
        ShellFixture::TearDown();
    }

    QTemporaryDir sample;
    QTemporaryDir scratch;
    MainWindow window;
    // Taken when the fixture is constructed, before any test body can replace PATH.
    const QByteArray path = qgetenv("PATH");
};

TEST_F(MainWindowContainer, AnIsoImageHoldsTheStudyAndItsSeriesAndTheProgramStartedFromItOpensTheStudy)
{
    const QString image = scratch.filePath("patient.iso");
    {
        Tovo::Test::BoxAnswerer boxes;
        Tovo::Test::FileDialogAnswerer files(window, {image});
        window.GetAction("Create ISO file")->trigger();
        // The message box marks the end of the export, so nothing on disk is looked at before one
        // has been answered.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !boxes.titles.isEmpty(); }, 120000));
        EXPECT_EQ(files.titles, QStringList({"Pick CD container directory"}));
        // The box has the same title when the export fails, so the title alone does not prove
        // success. The texts are printed for that case, and the image itself is checked next.
        EXPECT_EQ(boxes.titles, QStringList({"Create ISO file"})) << boxes.texts.join('\n').toStdString();
    }
    ASSERT_TRUE(QFile::exists(image));
    EXPECT_FALSE(QFile::exists(image + ".save")) << "the temporary image stays behind";
    EXPECT_TRUE(window.GetStudy()->GetStudyPath().empty()) << "the study took the container's file as its own";

    const QString listing = OutputOf("xorriso", {"-indev", image, "-ls", "/"});
    // The listing puts names in single quotes; searching with the quotes keeps 'study' from
    // matching a longer name.
    for (const char* entry : {"'autorun.inf'", "'dicoms'", "'software'", "'study'"})
        EXPECT_TRUE(listing.contains(entry)) << entry << " missing in\n" << listing.toStdString();
    const QString extracted = scratch.filePath("extracted");
    // xorriso copies files out of an image only with -osirrox switched on, and it works through
    // its arguments in order, so the switch stands before -extract.
    OutputOf("xorriso", {"-osirrox", "on", "-indev", image, "-extract", "/", extracted});
    // The folder the container was gathered in is expected to be there still after the packing;
    // the extracted study is compared with the one in it.
    const QString source = QString::fromStdWString(Settings::Instance().GetTemporaryFolder()) + "/ISO";
    ASSERT_FALSE(Contents(extracted + "/study/study.t3s").isEmpty());
    EXPECT_EQ(Contents(extracted + "/study/study.t3s"), Contents(source + "/study/study.t3s"));
    const QStringList slices = QDir(sample.filePath("ct")).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(slices.isEmpty());
    EXPECT_EQ(QDir(extracted + "/dicoms").entryList(QDir::Files, QDir::Name), slices);
    // The names were compared as whole sorted lists, so a missing or an extra file fails above;
    // here the bytes of each slice must match too.
    for (const QString& slice : slices)
        ASSERT_EQ(Contents(extracted + "/dicoms/" + slice), Contents(sample.filePath("ct/" + slice))) << slice.toStdString();
    EXPECT_EQ(Contents(extracted + "/autorun.inf"),
              "[AutoRun]\r\nopen=software\\ShellTest\r\nicon=software\\ShellTest\r\n");

    // The program, as it would lie in the container it wrote, opens the container's study.
    QFile::setPermissions(extracted + "/software", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The program gets no arguments and runs in another working folder, so only its own place
    // beside the study folder can lead it to the container.
    const QString program = extracted + "/software/velistra3d";
    ASSERT_TRUE(QFile::copy(VELISTRA_MAIN_PROGRAM, program));
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents") && QDir(home.path()).mkpath("tmp"));
    const std::wstring root = home.filePath("Documents").toStdWString();
    // Saved under the new home before the start, so that the program finds its folders there; the
    // same object later tells where its logs lie.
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
    // Reads all logs afresh at each call, since the other process keeps writing and the name of
    // its log is not known here.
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
    // The program would stay open with its window, so it is ended by force; the wait lets it be
    // gone before its home folder is removed.
    started.kill();
    started.waitForFinished(10000);
}

// "Create CD" writes the container into the folder picked, without xorriso: the study and its
// series, the program (a stale copy replaced), and whatever else the folder held stays.
TEST_F(MainWindowContainer, CreateCdWritesTheContainerIntoThePickedFolderAndKeepsWhatElseItHolds)
{
    // The scratch folder holds no xorriso, so the CD has to be written without it.
    qputenv("PATH", QFile::encodeName(scratch.path()));
    const QString folder = scratch.filePath("cd");
    ASSERT_TRUE(QDir().mkpath(folder + "/software"));
    for (const auto& [name, contents] : {std::pair<const char*, QByteArray>{"notes.odt", "the user's notes"},
                                         {"software/ShellTest", "an older program"}}) {
        QFile file(folder + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    Tovo::Test::BoxAnswerer boxes;
    // Both start with values other than the expected ones, so the checks below also fail if the
    // dialog never shows.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool dirsOnly = false;
    // Set up before the action is triggered, because the dialog may hold up the trigger call until
    // it is answered.
    Tovo::Test::WhenShown<QFileDialog>(window, [&](QFileDialog* dialog) {
        mode = dialog->fileMode();
        dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        EXPECT_EQ(dialog->windowTitle(), "Pick CD directory");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        Tovo::Test::AcceptPath(*dialog, folder);
    });
    window.GetAction("Create CD")->trigger();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !boxes.titles.isEmpty(); }, 120000));
    EXPECT_EQ(mode, QFileDialog::Directory);
    EXPECT_TRUE(dirsOnly);
    EXPECT_EQ(boxes.titles, QStringList({"Create CD"}));
    EXPECT_EQ(boxes.texts, QStringList({"The study container was written into the folder " + folder + "."}));

    EXPECT_EQ(Contents(folder + "/notes.odt"), "the user's notes");
    // The program put into the container is the running one, here the test itself, and its bytes
    // must have replaced the older text.
    EXPECT_EQ(Contents(folder + "/software/ShellTest"), Contents(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(Contents(folder + "/autorun.inf"), "[AutoRun]\r\nopen=software\\ShellTest\r\nicon=software\\ShellTest\r\n");
    EXPECT_FALSE(Contents(folder + "/study/study.t3s").isEmpty());
    const QStringList slices = QDir(sample.filePath("ct")).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(slices.isEmpty());
    EXPECT_EQ(QDir(folder + "/dicoms").entryList(QDir::Files, QDir::Name), slices);
    EXPECT_TRUE(window.GetStudy()->GetStudyPath().empty()) << "the study took the container's file as its own";
}

// A study without a file of its own, put into a container, still has none: the next "Save
// study" asks for one, and nothing is written into the working folder.
TEST_F(MainWindowContainer, AStudyWithoutAFileAsksForOneAtTheSaveAfterAContainer)
{
    const QString folder = scratch.filePath("cd");
    const QString named = scratch.filePath("named.t3s");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name a save would get from an empty study path: nothing but the extension, in the
    // working folder. It must not exist beforehand, or the later check would prove nothing.
    const QString stray = QDir::current().filePath("." + Settings::GetStudyExtension());
    ASSERT_FALSE(QFile::exists(stray));
    Tovo::Test::BoxAnswerer boxes;
    // The paths are handed out in order: the folder answers the CD's dialog, the file name answers
    // the save's.
    Tovo::Test::FileDialogAnswerer files(window, {folder, named});
    window.GetAction("Create CD")->trigger();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !boxes.titles.isEmpty(); }, 120000));
    ASSERT_TRUE(QFile::exists(folder + "/study/study.t3s"));
    window.GetAction("Save study")->trigger();
    EXPECT_TRUE(Tovo::Test::WaitUntil([&] { return QFile::exists(named); }, 60000));
    EXPECT_EQ(files.titles, QStringList({"Pick CD directory", "Save study as"}));
    EXPECT_FALSE(QFile::exists(stray));
    // Clears the file away if the check above failed, so that the next run can start.
    QFile::remove(stray);
    EXPECT_EQ(window.GetStudy()->GetStudyPath(), named.toStdWString());
}

// The container's progress stands full only once the ISO image is packed: while the packer (a
// stand-in for xorriso that waits for the test's word) runs, the dialog shows the last DICOM
// file's value, one short of its maximum, the number of DICOM files + 11.
TEST_F(MainWindowContainer, TheProgressIsFullOnlyOnceTheImageIsPacked)
{
    const QString folder = scratch.filePath("bin");
    const QString started = scratch.filePath("packing");
    const QString release = scratch.filePath("release");
    QDir().mkpath(folder);
    QFile script(folder + "/xorriso");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script takes the argument after -o as the output, creates the first file to say that it
    // runs, waits until the second exists, and only then creates an empty image.
    script.write(QString("#!/bin/sh\n"
                         "prev=''\n"
                         "for a in \"$@\"; do [ \"$prev\" = -o ] && out=\"$a\"; prev=\"$a\"; done\n"
                         ": > '%1'\n"
                         "while [ ! -f '%2' ]; do sleep 0.02; done\n"
                         ": > \"$out\"\n")
                     .arg(started, release)
                     .toUtf8());
    // Closed before it is run: the text must be on disk, and Linux refuses to execute a file still
    // open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(folder) + ':' + path);

    int value = -1, maximum = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Samples once only: nothing happens until the script has started, and after the first
        // reading the value is no longer negative.
        if (value >= 0 || !QFile::exists(started))
            return;
        auto* dialog = window.findChild<QProgressDialog*>();
        ASSERT_NE(dialog, nullptr);
        value = dialog->value();
        maximum = dialog->maximum();
        // Lets the script finish. It comes after both readings, so they are taken while the
        // packing is surely still running.
        QFile(release).open(QIODevice::WriteOnly);
    });
    watch.start(20);
    const QString image = scratch.filePath("patient.iso");
    Tovo::Test::BoxAnswerer boxes;
    Tovo::Test::FileDialogAnswerer files(window, {image});
    window.GetAction("Create ISO file")->trigger();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !boxes.titles.isEmpty(); }, 120000));
    EXPECT_EQ(boxes.titles, QStringList({"Create ISO file"})) << boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(image));
    const int dicomFiles = QDir(sample.filePath("ct")).entryList(QDir::Files).size();
    ASSERT_GT(dicomFiles, 0);
    EXPECT_EQ(maximum, dicomFiles + 11);
    // With 20 slices, say, the maximum is 31 and the dialog stands at 30 while the script waits.
    EXPECT_EQ(value, dicomFiles + 10) << "the packing is still to come";
}

// An ISO image named with another extension is an image all the same, not a CD folder.
TEST_F(MainWindowContainer, AnIsoImageNamedOtherwiseIsWrittenAsAnImage)
{
    const QString image = scratch.filePath("patient.img");
    Tovo::Test::BoxAnswerer boxes;
    Tovo::Test::FileDialogAnswerer files(window, {image});
    window.GetAction("Create ISO file")->trigger();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !boxes.titles.isEmpty(); }, 120000));
    EXPECT_EQ(boxes.titles, QStringList({"Create ISO file"})) << boxes.texts.join('\n').toStdString();
    // A folder of that name would exist as well, so it is asked whether this is a file.
    EXPECT_TRUE(QFileInfo(image).isFile());
    EXPECT_TRUE(OutputOf("xorriso", {"-indev", image, "-ls", "/"}).contains("'study'"));
}

TEST_F(MainWindowContainer, WithoutXorrisoNoImageIsWrittenAndTheUserIsTold)
{
    // Set after SetUp and undone in TearDown; with only the scratch folder to search, no packer
    // can be found.
    qputenv("PATH", QFile::encodeName(scratch.path()));
    const QString image = scratch.filePath("patient.iso");
    Tovo::Test::BoxAnswerer boxes;
    Tovo::Test::FileDialogAnswerer files(window, {image});
    window.GetAction("Create ISO file")->trigger();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !boxes.titles.isEmpty(); }, 120000));
    EXPECT_EQ(boxes.titles, QStringList({"Create ISO file"}));
    EXPECT_TRUE(boxes.texts.front().contains("xorriso")) << boxes.texts.front().toStdString();
    EXPECT_FALSE(QFile::exists(image));
    // The temporary image beside the target must not be left either when the packing cannot take
    // place.
    EXPECT_FALSE(QFile::exists(image + ".save"));

}

} // namespace
