// The scan-body library file: imports by mode from archives and plain files, equality of entries,
// the meshes handed out, and a damaged mesh entry.
#include "LibraryTestSupport.h"

#include "tovo/implants/ScanBodiesLibrary.h"

namespace Tovo::Test {
namespace {

using Implants::ScanBodiesLibrary;

// The entries go in unescaped, so a caller can put any XML between them, such as the comment that
// one test below uses.
QByteArray ScanBodiesXml(const QString& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScanBodies>" + entries.toUtf8() + "</ScanBodies>";
}

QString Body(const char* name, const char* file, const char* description = "d")
{
    return QStringLiteral("<ScanBody Supplier=\"S\" Type=\"T\" Name=\"%1\" Description=\"%2\" FileName=\"%3\"/>")
        .arg(QLatin1String(name), QLatin1String(description), QLatin1String(file));
}

// Joins each entry as name:file in library order, so one comparison checks both content and order;
// an entry with neither text reads as a lone colon.
std::vector<std::wstring> Names(const ScanBodiesLibrary& library)
{
    std::vector<std::wstring> names;
    for (const Implants::ScanBody& entry : library.GetScanBodies())
        names.push_back(entry.name + L":" + entry.fileName);
    return names;
}

using ScanBodiesLibraryTest = LibraryFixture;

TEST_F(ScanBodiesLibraryTest, ImportModesCountAndOrderTheEntries)
{
    WriteArchive("first.sbl", {Entry(1, "Velistra3DScanBodies.xml", ScanBodiesXml(Body("A", "a.raw") + Body("B", "b.raw"))),
                               Entry(2, "a.raw", "mesh a"), Entry(2, "b.raw", "mesh b")});
    const std::wstring second = WriteFile("second.sbl", ScanBodiesXml(Body("A", "other.raw")));
    // Each case imports a second A over A:a.raw and B:b.raw. Mode 0 leaves just the new entry,
    // mode 1 keeps the old A and counts a skip, and mode 2 drops the old A and appends the new
    // one, which is why B comes first.
    const struct {
        int mode;
        std::vector<std::wstring> names;
        int imported, skipped, overwritten;
    } cases[] = {
        {0, {L"A:other.raw"}, 1, 0, 0},
        {1, {L"A:a.raw", L"B:b.raw"}, 0, 1, 0},
        {2, {L"B:b.raw", L"A:other.raw"}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A new library reads the saved list, so the list of the previous case is removed first;
        // the last check of the loop then sees just what this case saved.
        QDir(dir.path()).remove(QStringLiteral("Velistra3DScanBodies.sb"));
        ScanBodiesLibrary library(Folder());
        ASSERT_TRUE(library.ImportLibrary(Path("first.sbl"), 0, true));
        EXPECT_EQ(library.GetImportedCount(), 2);
        ASSERT_TRUE(library.ImportLibrary(second, c.mode, true));
        EXPECT_EQ(Names(library), c.names);
        EXPECT_EQ(library.GetImportedCount(), c.imported);
        EXPECT_EQ(library.GetSkippedCount(), c.skipped);
        EXPECT_EQ(library.GetOverwrittenCount(), c.overwritten);
        // The meshes came with the archive; the plain file brings none.
        EXPECT_EQ(library.GetFile(L"a.raw"), (std::vector<std::uint8_t>{'m', 'e', 's', 'h', ' ', 'a'}));
        EXPECT_TRUE(library.GetFile(L"other.raw").empty());
        EXPECT_EQ(Names(ScanBodiesLibrary(Folder())), c.names) << "saved";
    }
    // The loop removes the exact file name alone, so files whose name goes on with a 2 outlive it
    // and can be found here.
    EXPECT_FALSE(Files("Velistra3DScanBodies2*.sb").isEmpty());
}

TEST_F(ScanBodiesLibraryTest, EntriesOfOneFileCommentsAndEmptyNames)
{
    ScanBodiesLibrary library(Folder());
    const std::wstring path = WriteFile(
        "twice.xml", ScanBodiesXml(Body("A", "1.raw") + "<!-- note -->" + Body("A", "2.raw") + Body("E", "")));
    ASSERT_TRUE(library.ImportLibrary(path, 0, true));
    // The comment gives an entry of five empty texts; the repeated A replaces the first.
    EXPECT_EQ(Names(library), (std::vector<std::wstring>{L":", L"A:2.raw", L"E:"}));
    // The four elements read are all counted, the two As and the comment's entry included, though
    // three remain: the count is not the size of the list.
    EXPECT_EQ(library.GetImportedCount(), 4);
    EXPECT_EQ(library.GetOverwrittenCount(), 1);
    EXPECT_TRUE(library.GetFile(L"").empty());
}

TEST_F(ScanBodiesLibraryTest, RefusedImportsAndADamagedMeshEntry)
{
    // The b.raw entry is put together by hand to hold unusable data. The import still succeeds,
    // and the damage shows when the mesh is asked for, as an empty result.
    WriteArchive("good.sbl", {Entry(1, "Velistra3DScanBodies.xml", ScanBodiesXml(Body("A", "a.raw") + Body("B", "b.raw"))),
                              Entry(2, "a.raw", "mesh a"),
                              QJsonObject{{"type", 2}, {"name", "b.raw"},
                                          {"data", QString(80, QLatin1Char('7'))}, {"raw_size", 5}}});
    ScanBodiesLibrary library(Folder());
    ASSERT_TRUE(library.ImportLibrary(Path("good.sbl"), 0, true));
    EXPECT_EQ(library.GetFile(L"a.raw").size(), 6u);
    EXPECT_TRUE(library.GetFile(L"b.raw").empty());

    const std::wstring wrongRoot = WriteFile("wrong.sbl", "<Implants><ScanBody Name=\"X\"/></Implants>");
    WriteArchive("foreign.sbl", {Entry(1, "OtherScanBodies.xml", ScanBodiesXml(Body("Y", "y.raw")))});
    // Mode 0 replaces the list on success, so the size staying at 2 shows that a refusal comes
    // before the old entries are dropped.
    for (const std::wstring& path : {wrongRoot, Path("foreign.sbl"), Path("missing.sbl")}) {
        EXPECT_FALSE(library.ImportLibrary(path, 0, true));
        EXPECT_EQ(library.GetScanBodies().size(), 2u);
    }
    EXPECT_EQ(ScanBodiesLibrary(Folder()).GetScanBodies().size(), 2u);
}

} // namespace
} // namespace Tovo::Test
