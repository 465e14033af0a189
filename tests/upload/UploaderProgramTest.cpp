// The uploader program itself, started as the main program starts it, on an X display of the
// test's own: one copy at a time, a killed copy blocks nothing, a refused copy says why, and on a
// desktop without a system tray it runs on until a stop signal ends it.
#include "SingleInstance.h"

#include "tovo/applicationsettings/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

/// An X server (Xvfb) for one test: what the program finds on its desktop is the test's choice.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        // Xvfb picks a free display and writes its number once clients can connect.
        m_Server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24")});
        while (!m_Server.canReadLine())
            if (!m_Server.waitForReadyRead(30000))
                return;
        m_Name = QLatin1Char(':') + QString::fromLatin1(m_Server.readLine().trimmed());
    }

    ~PrivateDisplay()
    {
        m_Server.terminate();
        if (!m_Server.waitForFinished(10000)) {
            m_Server.kill();
            m_Server.waitForFinished(10000);
        }
    }

    /// The display's name, as DISPLAY holds it; empty when the server did not start.
    const QString& Name() const { return m_Name; }

private:
    QProcess m_Server;
    QString m_Name;
};

/// A system tray as X clients look for one: the owner of the screen's "_NET_SYSTEM_TRAY_S<n>"
/// selection. It docks no icons; a tray icon's window simply stays unmapped.
class TrayHost
{
public:
    explicit TrayHost(const QString& display)
    {
        int screenNumber = 0;
        m_Connection = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
        if (xcb_connection_has_error(m_Connection))
            return;
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(m_Connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screen);
        const xcb_window_t window = xcb_generate_id(m_Connection);
        xcb_create_window(m_Connection, XCB_COPY_FROM_PARENT, window, screen.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber);
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_Connection, xcb_intern_atom(m_Connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr);
        if (!atom)
            return;
        xcb_set_selection_owner(m_Connection, window, atom->atom, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            m_Connection, xcb_get_selection_owner(m_Connection, atom->atom), nullptr);
        m_Running = owner && owner->owner == window;
        std::free(owner);
        std::free(atom);
    }

    ~TrayHost() { xcb_disconnect(m_Connection); }

    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    /// True once the tray's selection is held.
    bool IsRunning() const { return m_Running; }

private:
    xcb_connection_t* m_Connection = nullptr;
    bool m_Running = false;
};

class UploaderProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("tmp")));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.filePath(QStringLiteral("Documents")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        // The lock's key file lies in the temporary folder: copies of other tests never meet it.
        environment.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display.Name());
        // The program is built with the sanitizers too: the leaks of the system libraries that
        // the tests overlook are overlooked in it as well.
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=" VELISTRA_SOURCE_DIR "/tests/support/lsan.supp"));
    }

    std::unique_ptr<QProcess> Start()
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(home.path());
        // What the program tells, it tells on standard error.
        process->setReadChannel(QProcess::StandardError);
        process->start(QStringLiteral(VELISTRA_UPLOADER_PROGRAM), QStringList());
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    /// Reads the program's standard error into errors until a line holds text; false when the
    /// program ended or fell silent first.
    static bool WaitForError(QProcess& process, const QString& text, QString& errors)
    {
        while (!errors.contains(text)) {
            if (!process.waitForReadyRead(30000))
                return false;
            errors += QString::fromLocal8Bit(process.readAllStandardError());
        }
        return true;
    }

    /// The lines of the text that contain part.
    static int CountLines(const QString& text, const QString& part)
    {
        return text.split(QLatin1Char('\n')).filter(part).size();
    }

    /// True when the program is still running after its start-up.
    static bool KeepsRunning(QProcess& process) { return !process.waitForFinished(4000); }

    static void Kill(QProcess& process)
    {
        process.kill();
        process.waitForFinished(10000);
    }

    /// The lines of the program's log files that contain text.
    QStringList LogLines(const QString& text) const
    {
        QStringList lines;
        QDirIterator logs(home.filePath(QStringLiteral("Documents/Velistra3D/logs")), {QStringLiteral("*.log")},
                          QDir::Files);
        while (logs.hasNext()) {
            QFile log(logs.next());
            if (log.open(QIODevice::ReadOnly))
                lines += QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')).filter(text);
        }
        return lines;
    }

    /// The program ended at once with status -1, and said why in one line on standard error and
    /// one in the log.
    void ExpectRefused(QProcess& process, const QString& reason) const
    {
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 255) << "-1 as the exit status shows it";
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(CountLines(errors, reason), 1) << errors.toStdString();
        EXPECT_EQ(LogLines(reason).size(), 1);
    }

    PrivateDisplay display;
    QTemporaryDir home;
    QProcessEnvironment environment;
};

TEST_F(UploaderProgram, SecondCopyEndsWithMinusOneAndAKilledCopyBlocksNothing)
{
    TrayHost tray(display.Name());
    ASSERT_TRUE(tray.IsRunning());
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
    TrayHost tray(display.Name());
    ASSERT_TRUE(tray.IsRunning());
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

TEST_F(UploaderProgram, WithoutASystemTrayItRunsOnUntilAStopSignal)
{
    // The main program starts the uploader at its own start-up, also on desktops without a tray
    // (GNOME without extensions): it runs on, says so once, and the session's end (SIGTERM) or
    // Ctrl+C in a terminal (SIGINT) ends it the ordinary way, with status 0.
    const QString reason = QStringLiteral("no system tray on this desktop");
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::unique_ptr<QProcess> uploader = Start();
        QString errors;
        ASSERT_TRUE(WaitForError(*uploader, reason, errors)) << errors.toStdString();
        ASSERT_TRUE(KeepsRunning(*uploader)) << "the program ended without a tray";
        // A process id of 0 would signal the test's own process group.
        ASSERT_GT(uploader->processId(), 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(uploader->processId()), signal), 0);
        ASSERT_TRUE(uploader->waitForFinished(30000)) << "the signal did not end the program";
        EXPECT_EQ(uploader->exitStatus(), QProcess::NormalExit) << "the signal killed the program";
        EXPECT_EQ(uploader->exitCode(), 0);
        errors += QString::fromLocal8Bit(uploader->readAllStandardError());
        EXPECT_EQ(CountLines(errors, reason), 1) << errors.toStdString();
        EXPECT_EQ(LogLines(QStringLiteral("ends on signal %1 ").arg(signal)).size(), 1);
    }
    EXPECT_EQ(LogLines(reason).size(), 2) << "one line for each of the two starts";
}

TEST_F(UploaderProgram, SecondCopySaysAnotherCopyIsRunning)
{
    // A second copy started by hand while the main program's copy runs: the first copy holds
    // the lock once it has told that there is no tray here.
    std::unique_ptr<QProcess> first = Start();
    QString firstErrors;
    ASSERT_TRUE(WaitForError(*first, QStringLiteral("no system tray"), firstErrors)) << firstErrors.toStdString();
    std::unique_ptr<QProcess> second = Start();
    ExpectRefused(*second, QStringLiteral("another copy of the uploader is already running"));
    EXPECT_EQ(first->state(), QProcess::Running);
    Kill(*first);
}

TEST_F(UploaderProgram, LockTheSystemRefusesIsNotBlamedOnAnotherCopy)
{
    // The lock's key file cannot be made: the temporary folder is a file.
    QFile notAFolder(home.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    environment.insert(QStringLiteral("TMPDIR"), notAFolder.fileName());
    std::unique_ptr<QProcess> uploader = Start();
    ExpectRefused(*uploader, QStringLiteral("the uploader's single-instance lock could not be taken: "));
    EXPECT_TRUE(LogLines(QStringLiteral("another copy")).isEmpty());
}

} // namespace
