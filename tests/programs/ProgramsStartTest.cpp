#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramCase {
    const char* name;
    const char* path;
    const char* createdFolder; ///< folder under the home that start-up creates, or null
};

class ProgramStart : public testing::TestWithParam<ProgramCase> {};

// The program starts with an empty home, gets through start-up (the data folders exist),
// stays up and ends when it is told to.
TEST_P(ProgramStart, StartsWithEmptyHomeAndQuitsOnTerminate)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DOCUMENTS_DIR", home.path() + "/Documents");
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    // The single-instance lock lives in the temporary folder: a folder of its own keeps other
    // tests' copies of the program from counting as a running one.
    ASSERT_TRUE(QDir(home.path()).mkdir("tmp"));
    env.insert("TMPDIR", home.path() + "/tmp");
    env.remove("QT_QPA_PLATFORM");

    // A copy of the program in a folder of its own: beside the build's uploader the main program
    // would start it, and the uploader would outlive the test.
    ASSERT_TRUE(QDir(home.path()).mkdir("bin"));
    const QString program = home.path() + "/bin/" + QString::fromUtf8(GetParam().name);
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(GetParam().path), program));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(program, QStringList());
    ASSERT_TRUE(process.waitForStarted(10000));
    if (GetParam().createdFolder) {
        // Start-up has run once the folder is there; a loaded machine may take many seconds.
        const QString folder = home.path() + '/' + GetParam().createdFolder;
        QDeadlineTimer deadline(60000);
        while (!QFileInfo(folder).isDir() && !deadline.hasExpired() && !process.waitForFinished(50)) {
        }
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
    EXPECT_FALSE(process.waitForFinished(3000)) << process.readAllStandardError().toStdString();
    ASSERT_EQ(process.state(), QProcess::Running);
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(10000));
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramStart,
                         testing::Values(ProgramCase{"velistra3d", VELISTRA_MAIN_PROGRAM,
                                                     "Documents/Velistra3D/logs"},
                                         ProgramCase{"velistra3dupload", VELISTRA_UPLOAD_PROGRAM, nullptr}),
                         [](const testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

} // namespace
