/*
 * Pins down the file helpers in two ways: path functions are run as pure text through tables, and
 * disk operations run in a temporary folder that each test gets anew. Files are mostly set up and
 * inspected through Qt rather than through the helpers, so a helper's mistake is not hidden by its
 * counterpart. Paths may use either slash. The last part covers the choice of the data root, first
 * with made-up inputs and then for the running program.
 */
#include "tovo/utils/Files.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unistd.h>

namespace {

namespace FilesTestCases {

using namespace Tovo::Utils;

// One row of the table: the function is picked by its text in Apply, so a new function needs a
// branch there as well as rows.
struct PathCase
{
    const char* function;
    std::wstring input;
    std::wstring expected;
};

std::wstring Apply(const PathCase& c)
{
    const std::string f = c.function;
    if (f == "WithTrailingSeparator") return WithTrailingSeparator(c.input);
    if (f == "GetFileExtension") return GetFileExtension(c.input);
    if (f == "GetFileName") return GetFileName(c.input);
    if (f == "GetFolder") return GetFolder(c.input);
    if (f == "ChangeFileExtension.t3m") return ChangeFileExtension(c.input, L".t3m");
    if (f == "ToSafeFileName") return ToSafeFileName(c.input);
    // A mistyped name in the table yields this text, which matches no expected value, so the row
    // fails instead of passing unnoticed.
    return L"<unknown function>";
}

TEST(PathTexts, TableOfCasesWithBothSeparators)
{
    const PathCase cases[] = {
        {"WithTrailingSeparator", L"/data", L"/data/"},
        {"WithTrailingSeparator", L"C:\\data", L"C:\\data/"},
        {"WithTrailingSeparator", L"C:/data/", L"C:/data/"},
        {"WithTrailingSeparator", L"C:\\data\\", L"C:\\data\\"},
        {"WithTrailingSeparator", L"", L""},
        {"GetFileExtension", L"C:\\my.folder\\file", L".folder\\file"},
        {"GetFileExtension", L"/home/a/scan.tar.gz", L".gz"},
        {"GetFileExtension", L"noext", L""},
        {"GetFileName", L"a/b\\c.txt", L"c.txt"},
        {"GetFileName", L"a\\b/c.txt", L"c.txt"},
        {"GetFileName", L"/x/y/", L""},
        {"GetFileName", L"bare.stl", L"bare.stl"},
        {"GetFolder", L"a/b\\c.txt", L"a/b\\"},
        {"GetFolder", L"/home/ann/scan.stl", L"/home/ann/"},
        {"GetFolder", L"bare.stl", L""},
        {"ChangeFileExtension.t3m", L"C:\\my.folder\\scan", L"C:\\my.t3m"},
        {"ChangeFileExtension.t3m", L"scan.stl", L"scan.t3m"},
        {"ChangeFileExtension.t3m", L"scan", L"scan.t3m"},
        {"ChangeFileExtension.t3m", L"/d/scan.old.stl", L"/d/scan.old.t3m"},
        {"ToSafeFileName", L"Jan Kowal-ski", L"Jan_Kowal_ski"},
        {"ToSafeFileName", L"\u00c9va\u0142.09", L"_va__09"},
        {"ToSafeFileName", L"AZaz09", L"AZaz09"},
    };
    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.function) + " of " + QString::fromStdWString(c.input).toStdString());
        EXPECT_EQ(Apply(c), c.expected);
    }
}

TEST(PathTexts, TimeStampIsUnpaddedFieldsEachFollowedByUnderscore)
{
    const QString stamp = QString::fromStdWString(GetTimeStamp());
    // Month, day, hour, minute and second must have no leading zero: March is "3_", and "03_" is
    // rejected. The underscore after the seconds is part of the form, so a name can be appended
    // directly.
    const QRegularExpression form(
        "^[0-9]{4}_([1-9]|1[0-2])_([1-9]|[12][0-9]|3[01])_([0-9]|1[0-9]|2[0-3])_([0-9]|[1-5][0-9])_([0-9]|[1-5][0-9])_$");
    EXPECT_TRUE(form.match(stamp).hasMatch()) << stamp.toStdString();
}

TEST(PathTexts, ExecutablePathNamesThisProgram)
{
    const std::wstring path = GetExecutablePath();
    // Tied to the name of the test executable; renaming the build target means changing this text.
    EXPECT_EQ(GetFileName(path), L"UtilsTest");
    EXPECT_TRUE(FileExists(path));
}

// A fresh folder for file operations.
class FileOperations : public testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test works on an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }
    // An empty name gives the folder itself with a trailing slash, which the listing tests use.
    std::wstring Path(const QString& name) const { return (m_Folder.path() + "/" + name).toStdWString(); }
    // Creates or truncates the file, but not its parent folders, which must exist already. A
    // failed open ends this helper only; the calling test goes on. The file is flushed and closed
    // when the QFile goes out of scope.
    void Write(const QString& name, const QByteArray& content) const
    {
        QFile file(m_Folder.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Deleted with its content when the fixture is destroyed, so tests share no files.
    QTemporaryDir m_Folder;
};

TEST_F(FileOperations, CopyRenameDeleteAndSize)
{
    Write("a.stl", "12345");
    EXPECT_EQ(GetFileSize(Path("a.stl")), 5);
    // A size of 0 therefore does not tell a missing file from an empty one; callers who care need
    // FileExists.
    EXPECT_EQ(GetFileSize(Path("missing.stl")), 0);

    EXPECT_TRUE(CopyFile(Path("a.stl"), Path("b.stl")));
    EXPECT_FALSE(CopyFile(Path("a.stl"), Path("b.stl"))) << "copy never overwrites";
    EXPECT_TRUE(RenameFile(Path("b.stl"), Path("c.stl")));
    EXPECT_FALSE(FileExists(Path("b.stl")));
    EXPECT_TRUE(FileExists(Path("c.stl")));
    EXPECT_TRUE(DeleteFile(Path("c.stl")));
    EXPECT_FALSE(DeleteFile(Path("c.stl")));
    EXPECT_FALSE(FileExists(Path("c.stl")));
}

TEST_F(FileOperations, BackslashesInInputReachTheRightFile)
{
    Write("a.stl", "1");
    // Every slash is replaced, the leading one included. On Linux a backslash is an ordinary
    // character in a file name, so without conversion inside the helpers this path would name
    // nothing.
    const std::wstring windowsStyle = QString::fromStdWString(Path("a.stl")).replace('/', '\\').toStdWString();
    EXPECT_TRUE(FileExists(windowsStyle));
    EXPECT_EQ(GetFileSize(windowsStyle), 1);
}

TEST_F(FileOperations, MakeFolderCreatesOneLevelOnly)
{
    EXPECT_TRUE(MakeFolder(Path("one")));
    EXPECT_FALSE(MakeFolder(Path("one"))) << "an existing folder is reported";
    // Fails because the parent "two" does not exist; the helper does not create it.
    EXPECT_FALSE(MakeFolder(Path("two/three")));
    EXPECT_TRUE(MakeFolder(Path("one\\sub")));
    // Proves that the backslash was taken as a separator and did not end up inside a folder name.
    EXPECT_TRUE(QDir(m_Folder.path() + "/one/sub").exists());
}

TEST_F(FileOperations, ListFolderFiltersByPatternsAndKind)
{
    Write("a.stl", "");
    Write("b.ply", "");
    Write("c.obj", "");
    ASSERT_TRUE(MakeFolder(Path("d.stl")));

    // The old entry must vanish: ListFolder replaces the list, unlike ListFolderFiles, which adds
    // to it.
    std::vector<std::wstring> names = {L"stale"};
    // The two flags ask for files and for folders. "d.stl" fits the pattern but is a folder, so it
    // stays out here.
    ListFolder(names, Path(""), L"*.stl,*.ply", true, false);
    // Sorted because the order of a listing is not part of what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a.stl", L"b.ply"}));

    ListFolder(names, Path(""), L"*", false, true);
    std::sort(names.begin(), names.end());
    // The folder listing includes "." and "..", so code that walks down a tree with it has to skip
    // them.
    EXPECT_EQ(names, (std::vector<std::wstring>{L".", L"..", L"d.stl"}));

    ListFolder(names, Path(""), L"*", false, false);
    EXPECT_TRUE(names.empty());
}

TEST_F(FileOperations, ListFolderFilesAppendsSiblingsOfAFilePath)
{
    Write("a.stl", "");
    Write("b.ply", "");
    ASSERT_TRUE(MakeFolder(Path("sub")));
    std::vector<std::wstring> names = {L"kept"};
    // The argument is a file, and its folder is what gets listed. The file itself is included, the
    // subfolder is not.
    ListFolderFiles(names, Path("a.stl"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a.stl", L"b.ply", L"kept"}));
}

TEST_F(FileOperations, RemoveFolderRemovesTreeAndMissingFolderIsSuccess)
{
    ASSERT_TRUE(QDir().mkpath(m_Folder.path() + "/tree/x/y"));
    Write("tree/x/y/f.bin", "1");
    // A listing that passes over dot files would leave this one behind, and the folder could then
    // not be removed.
    Write("tree/.hidden", "2");
    EXPECT_TRUE(RemoveFolder(Path("tree")));
    EXPECT_FALSE(QFileInfo::exists(m_Folder.path() + "/tree"));
    // The tree is already gone, so a repeated clean-up counts as success.
    EXPECT_TRUE(RemoveFolder(Path("tree")));
}

TEST_F(FileOperations, RemoveFolderRemovesLinksWithoutFollowingThem)
{
    ASSERT_TRUE(QDir().mkpath(m_Folder.path() + "/outside/deep"));
    Write("outside/deep/keep.txt", "precious");
    Write("outside/keep2.txt", "precious");
    ASSERT_TRUE(QDir().mkpath(m_Folder.path() + "/tree/sub"));
    // Covers a link to a folder, a link to a file, a link to nothing, and a link given as the
    // argument itself. In each case the link has to go and its target has to stay.
    ASSERT_TRUE(QFile::link(m_Folder.path() + "/outside", m_Folder.path() + "/tree/sub/dirlink"));
    ASSERT_TRUE(QFile::link(m_Folder.path() + "/outside/keep2.txt", m_Folder.path() + "/tree/filelink"));
    ASSERT_TRUE(QFile::link(m_Folder.path() + "/nowhere", m_Folder.path() + "/tree/broken"));
    ASSERT_TRUE(QFile::link(m_Folder.path() + "/outside", m_Folder.path() + "/toplink"));

    EXPECT_TRUE(RemoveFolder(Path("tree")));
    EXPECT_FALSE(QFileInfo(m_Folder.path() + "/tree").exists());
    EXPECT_TRUE(RemoveFolder(Path("toplink")));
    // Asks about the link itself, since exists() follows a link and would answer for its target.
    EXPECT_FALSE(QFileInfo(m_Folder.path() + "/toplink").isSymLink());

    EXPECT_TRUE(QFile::exists(m_Folder.path() + "/outside/deep/keep.txt"));
    EXPECT_TRUE(QFile::exists(m_Folder.path() + "/outside/keep2.txt"));
}

TEST_F(FileOperations, RemoveFolderStopsAtAnEntryItCannotRemove)
{
    ASSERT_TRUE(QDir().mkpath(m_Folder.path() + "/tree/locked"));
    Write("tree/a_first", "1");
    Write("tree/locked/file", "1");
    const QString locked = m_Folder.path() + "/tree/locked";
    // A file in a folder without write permission cannot be removed; the superuser ignores
    // permissions, so there the file is made immutable instead.
    const bool root = geteuid() == 0;
    // Returns whether the change worked. Without write permission the folder can still be listed
    // and entered, but its entries cannot be deleted.
    const auto lock = [&](bool on) {
        if (root)
            return Tovo::Test::RunProgram("chattr", {on ? "+i" : "-i", locked + "/file"}) == 0;
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
        return QFile::setPermissions(locked, on ? readOnly : readOnly | QFile::WriteOwner);
    };
    if (!lock(true))
        GTEST_SKIP() << "cannot make an entry unremovable here";
    const bool removed = RemoveFolder(Path("tree"));
    // Unlocked before the checks, as the temporary folder could not be deleted at the end
    // otherwise.
    lock(false);
    EXPECT_FALSE(removed);
    // What happens to "a_first" is left open; the locked file and the folders above it must
    // survive.
    EXPECT_TRUE(QFile::exists(locked + "/file"));
    EXPECT_TRUE(QDir(m_Folder.path() + "/tree").exists());
}

// One row for ChooseDataRootFrom: the content of the switch file, the two texts passed in, and the
// choice expected.
struct RootCase
{
    const char* name;
    const char* usersFile; // nullptr: no file
    std::wstring documents;
    std::wstring userName;
    std::wstring expectedRoot;
    bool expectedUserRoot;
};

TEST_F(FileOperations, DataRootChoiceTable)
{
    // The switch counts only when the file holds exactly "1"; a line break after it already turns
    // it off. When on, each path component equal to the user name becomes "Public", so
    // "/srv/ann/ann/Docs" gives "/srv/Public/Public/Docs", while "annex" and "Ann" stay as they
    // are.
    const RootCase cases[] = {
        {"no switch file", nullptr, L"/home/ann/Documents", L"ann", L"/home/ann/Documents", true},
        {"switch on", "1", L"/home/ann/Documents", L"ann", L"/home/Public/Documents", false},
        {"every whole component", "1", L"/srv/ann/ann/Docs", L"ann", L"/srv/Public/Public/Docs", false},
        {"switch with line break", "1\n", L"/home/ann/Documents", L"ann", L"/home/ann/Documents", true},
        {"other content", "0", L"/home/ann/Documents", L"ann", L"/home/ann/Documents", true},
        // The switch puts the user's root out of force even when the path does not name the user.
        {"name only inside a folder name", "1", L"/home/annex/Documents", L"ann", L"/home/annex/Documents", false},
        {"case differs", "1", L"/home/Ann/Documents", L"ann", L"/home/Ann/Documents", false},
        {"empty user name", "1", L"/home/ann/Documents", L"", L"/home/ann/Documents", false},
    };
    for (const RootCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The folder is shared by all rows, so a switch file from the row before would otherwise
        // still count in a row that has none.
        QFile::remove(m_Folder.path() + "/users");
        if (c.usersFile)
            Write("users", c.usersFile);
        const DataRootChoice choice = ChooseDataRootFrom(c.documents, m_Folder.path().toStdWString(), c.userName);
        EXPECT_EQ(choice.dataRoot, c.expectedRoot);
        // The user's own root is reported unchanged, whether or not it is the one in force.
        EXPECT_EQ(choice.userDataRoot, c.documents);
        EXPECT_EQ(choice.userRootInForce, c.expectedUserRoot);
    }
}

TEST(DataRoot, IsTheUsersDocumentsFolderWithoutSwitchFile)
{
    // A "users" file beside the test executable could change the outcome, so its absence is
    // checked first.
    ASSERT_FALSE(FileExists(GetFolder(GetExecutablePath()) + L"users"));
    const std::wstring root = GetDataRoot();
    EXPECT_FALSE(root.empty());
    EXPECT_EQ(root, GetUserDataRoot());
    EXPECT_TRUE(IsUserDataRoot());
    EXPECT_TRUE(QDir(QString::fromStdWString(root)).exists());
}

} // namespace

}  // namespace FilesTestCases
