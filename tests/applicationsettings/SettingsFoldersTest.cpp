// The data folders on disk: the first start under an empty home and the order of creation.
#include "SettingsFixture.h"

#include "tests/support/TestSupport.h"

#include <QDirIterator>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Test::SettingsFixture;

// The order matters as well as the names: the inotify test compares this list as it stands with
// the order in which the folders appear on disk, while the first-start check sorts a copy.
const QStringList kDataFolders = {
    QStringLiteral("images"),    QStringLiteral("logs"),         QStringLiteral("studies"),
    QStringLiteral("dbmodels"),  QStringLiteral("temporary"),    QStringLiteral("measurements"),
    QStringLiteral("interview"), QStringLiteral("upload"),       QStringLiteral("cephalometry"),
    QStringLiteral("dicomprint")};

// Gives the child process its exit code, so that a failed check can be written as one return
// statement. The parent accepts code 0 only.
int Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

// Runs in a process of its own: the data root is chosen once per process, from the home
// folder that process sees.
int FirstStartUnderEmptyHome()
{
    QTemporaryDir home;
    if (!home.isValid())
        return Fail("no temporary folder");
    // The environment has to be set before the first call of Settings::Instance(), because the
    // root picked there stays for the life of the process.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    // A value inherited from the caller's environment must not have a say in where the documents
    // folder lies.
    qunsetenv("XDG_DOCUMENTS_DIR");

    Settings& store = Settings::Instance();
    store.CreateFolders();
    if (!store.Save())
        return Fail("save failed");

    const QString application = home.path() + QStringLiteral("/Documents/Velistra3D");
    if (QString::fromStdWString(store.GetApplicationFolder()) != application + QLatin1Char('/'))
        return Fail("application folder is not in the documents folder");
    const QStringList folders = QDir(application).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // entryList returns names sorted by default, so the creation order has to be given up before
    // the two lists can be compared.
    QStringList expected = kDataFolders;
    expected.sort();
    if (folders != expected)
        return Fail(qPrintable(QStringLiteral("folders: ") + folders.join(QLatin1Char(' '))));
    if (QDir(application).entryList(QDir::Files) != QStringList{QStringLiteral("Velistra3DSettings.xml")})
        return Fail("settings file missing");
    // The walk starts at the home folder and includes hidden entries, so a badly joined path is
    // also found when it lands beside the application folder or under .config.
    QDirIterator all(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext())
        if (all.next().contains(QLatin1Char('\\')))
            return Fail("a name holds a backslash");
    if (Tovo::Test::RunProgram(QStringLiteral("xmllint"),
                               {QStringLiteral("--noout"), application + QStringLiteral("/Velistra3DSettings.xml")}) != 0)
        return Fail("settings file is not well-formed");
    return 0;
}

TEST(SettingsFirstStart, EmptyHomeGetsTheApplicationAndDataFolders)
{
    // The threadsafe style runs the test binary again for the death test, so the child starts
    // without a Settings instance that an earlier test may have made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FirstStartUnderEmptyHome()), ::testing::ExitedWithCode(0), "");
}

class SettingsFolders : public SettingsFixture
{
};

// The names created in a folder, in the order the kernel reports them.
QStringList CreatedFolders(int inotify)
{
    // Reads until the non-blocking descriptor has nothing left, when read returns -1. The queue is
    // drained by that, so a second call reports only what was created since the first.
    QStringList names;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t length = read(inotify, buffer, sizeof(buffer));
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if ((event->mask & IN_CREATE) && (event->mask & IN_ISDIR))
                names << QString::fromUtf8(event->name);
            // Records have no fixed size: the header is followed by len bytes that hold the name
            // and its padding.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return names;
}

TEST_F(SettingsFolders, CreatedInTheirOrderAfterTheApplicationFolder)
{
    // Built directly, since MakeStore would create the application folder itself and leave no
    // event for it.
    const Settings store(Root().toStdWString(), Root().toStdWString());
    const int inotify = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(inotify, 0);
    // A watch covers the direct children of its folder only, so the data folders made one level
    // deeper do not show up in this first check.
    ASSERT_GE(inotify_add_watch(inotify, QFile::encodeName(Root()).constData(), IN_CREATE), 0);
    store.CreateFolders();
    EXPECT_EQ(CreatedFolders(inotify), QStringList{QStringLiteral("Velistra3D")});

    // The application folder now exists; watch it and let the data folders be made again.
    for (const QString& name : kDataFolders)
        ASSERT_TRUE(QDir(ApplicationFolder()).rmdir(name));
    // Added to the same descriptor once the folders are removed. The watch on the root stays
    // active but has nothing to report, as the application folder is already there.
    ASSERT_GE(inotify_add_watch(inotify, QFile::encodeName(ApplicationFolder()).constData(), IN_CREATE), 0);
    store.CreateFolders();
    EXPECT_EQ(CreatedFolders(inotify), kDataFolders);
    close(inotify);
}

TEST_F(SettingsFolders, ExistingFoldersAndTheirFilesStay)
{
    const Settings store(Root().toStdWString(), Root().toStdWString());
    store.CreateFolders();
    QFile kept(ApplicationFolder() + QStringLiteral("/studies/a.t3s"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("x");
    kept.close();
    store.CreateFolders();
    EXPECT_TRUE(QFile::exists(kept.fileName()));
    // Ten is the length of kDataFolders: the second call adds no further folder.
    EXPECT_EQ(QDir(ApplicationFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 10);
}

} // namespace
