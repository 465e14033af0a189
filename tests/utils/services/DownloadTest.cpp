/*
 * Runs image downloads and version checks against local HTTPS child processes, and tests parsing
 * and comparing of version files without a network. The fixture writes the served files, starts
 * three servers and sends the log to a temporary folder, so that a test can count the entries a
 * download adds. Tests build their addresses with Url() and hand over the test CA, the issuer that
 * makes the trusted server acceptable. RunCheck() turns the updater's signal into a return value.
 */
#include "tovo/utils/ImageDownloader.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Updater.h"

#include "tests/support/TestSupport.h"
#include "tests/utils/services/ServerProcess.h"
#include "tests/utils/services/TestCertificates.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

using Tovo::Test::ServerProcess;
using Tovo::Test::TestCertificates;
using Tovo::Utils::ImageDownloader;
using Tovo::Utils::Updater;

namespace {

// HTTPS servers on 127.0.0.1 (one trusted through the test CA, one with an untrusted
// certificate, one that never answers) serving a PNG, an HTML page and version files.
class WebServers : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Certificates().IsValid()) << "openssl could not make the test CA";
        ASSERT_TRUE(m_Files.isValid() && m_Log.isValid());
        Tovo::Utils::SetLogPrefix(m_Log.filePath("Test").toStdWString());
        m_Picture = QImage(7, 5, QImage::Format_RGB32);
        m_Picture.fill(QColor(10, 200, 30));
        m_Picture.setPixel(3, 2, qRgb(255, 0, 0));
        ASSERT_TRUE(m_Picture.save(m_Files.filePath("picture.png")));
        Write("page.html", "<html><body>not a picture</body></html>");
        Write("newer.txt", "3.3.0\n");
        const QString script = Tovo::Test::SourceDir() + "/tests/utils/services/HttpsTestServer.py";
        m_Trusted = std::make_unique<ServerProcess>(
            Tovo::Test::SystemPython(),
            QStringList{script, Certificates().ServerCertificate(), Certificates().ServerKey(),
                        m_Files.path()});
        m_Untrusted = std::make_unique<ServerProcess>(
            Tovo::Test::SystemPython(),
            QStringList{script, Certificates().RogueCertificate(), Certificates().RogueKey(),
                        m_Files.path()});
        m_Silent = std::make_unique<ServerProcess>(
            Tovo::Test::SystemPython(),
            QStringList{script, Certificates().ServerCertificate(), Certificates().ServerKey(),
                        "--silent"});
        // Port 0 means the server did not start; a fatal failure here keeps the test body from
        // running.
        ASSERT_NE(m_Trusted->Port(), 0);
        ASSERT_NE(m_Untrusted->Port(), 0);
        ASSERT_NE(m_Silent->Port(), 0);
    }
    // The log prefix holds for the whole process and would otherwise go on naming a folder that is
    // removed with this fixture.
    void TearDown() override { Tovo::Utils::SetLogPrefix(L"Log"); }

    static const TestCertificates& Certificates() { return TestCertificates::Get(); }
    void Write(const QString& name, const QByteArray& contents)
    {
        QFile file(m_Files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QString Url(const ServerProcess& server, const QString& name) const
    {
        return QString("https://localhost:%1/%2").arg(server.Port()).arg(name);
    }
    // The log's entries: a line that does not start with a time stamp continues the entry above.
    QStringList LogLines() const
    {
        QFile file(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList entries;
        const QRegularExpression stamp("^\\d\\d:\\d\\d:\\d\\d ");
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
            // The isEmpty() test covers a log whose first line has no stamp, since last() needs an
            // entry. A stamped line followed by two unstamped ones gives one entry of three lines.
            if (stamp.match(line).hasMatch() || entries.isEmpty()) {
                entries << line;
            } else {
                entries.last() += '\n' + line;
            }
        }
        return entries;
    }

    // Declared ahead of the servers and so destroyed after them: the processes are gone before the
    // folder they serve is removed.
    QTemporaryDir m_Files;
    QTemporaryDir m_Log;
    QImage m_Picture;
    std::unique_ptr<ServerProcess> m_Trusted;
    std::unique_ptr<ServerProcess> m_Untrusted;
    std::unique_ptr<ServerProcess> m_Silent;
};

TEST_F(WebServers, PictureDownloadsFromTrustedServer)
{
    QImage image;
    EXPECT_TRUE(ImageDownloader::Download(Url(*m_Trusted, "picture.png"), &image, 10000,
                                          Certificates().CaCertificates()));
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), m_Picture);
}

TEST_F(WebServers, FailedDownloadsLeaveTheImageNullAndAreLogged)
{
    struct Case
    {
        const char* name;
        QString url;
        const char* logged;
    };
    // The text expected for the untrusted certificate ends in a line break, so that entry spans
    // lines and counts as one only because LogLines() joins them.
    const std::vector<Case> cases = {
        {"HTML page", Url(*m_Trusted, "page.html"), "no picture"},
        {"missing file", Url(*m_Trusted, "none.png"), "ImageDownloader::Download failed"},
        {"untrusted certificate", Url(*m_Untrusted, "picture.png"), "Image download errors: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image;
        // The log grows from case to case, so each case looks only at the entries past this count.
        const int linesBefore = LogLines().size();
        EXPECT_FALSE(ImageDownloader::Download(c.url, &image, 10000,
                                               Certificates().CaCertificates()));
        EXPECT_TRUE(image.isNull());
        const QStringList lines = LogLines();
        ASSERT_EQ(lines.size() - linesBefore, 1)
            << qPrintable(lines.join('\n'));
        EXPECT_TRUE(lines.mid(linesBefore).join('\n').contains(c.logged))
            << qPrintable(lines.join('\n'));
    }
}

TEST_F(WebServers, DownloadFromSilentServerGivesUpAfterTheTimeOut)
{
    QImage image;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ImageDownloader::Download(Url(*m_Silent, "picture.png"), &image, 500,
                                           Certificates().CaCertificates()));
    EXPECT_TRUE(image.isNull());
    // Far above the 500 ms time-out, so a slow machine passes while a download that ignores the
    // time-out fails.
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(WebServers, DownloadKeepsTheEventLoopRunning)
{
    int ticks = 0;
    QTimer timer;
    // Ticks are counted only while events are processed. A wait of 300 ms has room for about 30 of
    // them; a download that blocked the thread would leave the count at 0.
    QObject::connect(&timer, &QTimer::timeout, [&]() { ++ticks; });
    timer.start(10);
    QImage image;
    EXPECT_FALSE(ImageDownloader::Download(Url(*m_Silent, "picture.png"), &image, 300,
                                           Certificates().CaCertificates()));
    EXPECT_GT(ticks, 5);
}

bool RunCheck(Updater& updater, const QString& url, int timeoutMs)
{
    QEventLoop loop;
    bool reported = false;
    bool result = false;
    // The signal is connected before Check() starts. With the loop as context the connection ends
    // on return, so a later check with the same updater cannot write to these dead locals.
    QObject::connect(&updater, &Updater::VersionChecked, &loop, [&](bool newer) {
        reported = true;
        result = newer;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    updater.Check(QUrl(url), timeoutMs);
    loop.exec();
    EXPECT_TRUE(reported);
    return result;
}

TEST_F(WebServers, VersionCheckTrustsOnlyVerifiedServers)
{
    Updater updater(3, 2, 5);
    updater.AddCaCertificates(Certificates().CaCertificates());
    EXPECT_TRUE(RunCheck(updater, Url(*m_Trusted, "newer.txt"), 10000));
    EXPECT_TRUE(updater.IsNewerVersionAvailable());
    EXPECT_EQ(updater.GetServerVersion(), (Updater::Version{3, 3, 0, 0}));

    // The same updater has just found 3.3.0, so this also proves that a failed check takes back
    // the earlier finding.
    EXPECT_FALSE(RunCheck(updater, Url(*m_Untrusted, "newer.txt"), 10000));
    EXPECT_FALSE(updater.IsNewerVersionAvailable());
    EXPECT_FALSE(RunCheck(updater, Url(*m_Trusted, "missing.txt"), 10000));
    EXPECT_FALSE(RunCheck(updater, Url(*m_Silent, "newer.txt"), 500));
}

TEST(UpdaterVersionFile, ComparedByMajorMinorBuild)
{
    struct Case
    {
        const char* file;
        Updater::Version parsed;
        bool newerThan325;
    };
    const std::vector<Case> cases = {
        {"3.3.0", {3, 3, 0, 0}, true},
        {"3.2.5.9", {3, 2, 5, 9}, false},
        {"4.0", {4, 0, 0, 0}, true},
        {"3.2", {3, 2, 0, 0}, false},
        {"3.2.6\n9.9.9", {3, 2, 6, 0}, true},
        {"3.10.0\r\n", {3, 10, 0, 0}, true},
        {"2.99.99", {2, 99, 99, 0}, false},
        {"3..7", {3, 0, 7, 0}, false},
        {"3.x.9", {3, 0, 9, 0}, false},
        {"", {0, 0, 0, 0}, false},
        {"<html>", {0, 0, 0, 0}, false},
        {"3.2.5.1.7", {3, 2, 5, 1}, false},
        {"99999999999.0", {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Updater::Version parsed = Updater::ParseVersionFile(c.file);
        EXPECT_EQ(parsed, c.parsed);
        EXPECT_EQ(Updater::IsNewer(parsed, 3, 2, 5), c.newerThan325);
    }
}

} // namespace
