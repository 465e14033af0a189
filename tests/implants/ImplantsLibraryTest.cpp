// The implants library file: first start and conversion, the XML written and read back, imports
// by mode from archives and plain files, meshes loaded on demand, damaged files and entries, the
// size neighbours and the removal of shared meshes.
#include "LibraryTestSupport.h"

#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/implants/LibraryArchive.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFileInfo>

#include <memory>

namespace Tovo::Test {
namespace {

using Implants::ImplantSettings;
using Implants::ImplantsLibrary;

// A record of producer, line and name whose body is length long with the radius width.
std::unique_ptr<ImplantSettings> Model(const wchar_t* name, double length = 10.0, double width = 2.0,
                                       const wchar_t* producer = L"Maker", const wchar_t* line = L"Line")
{
    // The width argument is a radius, not a diameter. The body has one segment, so it takes one
    // height and two radii: Model(L"A") gives heights {10}, radii {2, 1.5} and offset -10. Layers
    // other than 0 stay as the constructor left them, so a test that needs more sets them on the
    // returned record.
    auto record = std::make_unique<ImplantSettings>();
    record->SetName(name);
    record->SetProducer(producer);
    record->SetLine(line);
    record->GetLayer(0)->SetHeights({length});
    record->GetLayer(0)->SetRadii({width, width * 0.75});
    record->GetLayer(0)->SetOffset(-length);
    return record;
}

// The records go into the root element unescaped, so the caller passes finished markup. The root's
// exact spelling matters to the import, as RefusedImportsLeaveTheLibraryAsItWas shows.
QByteArray ImplantsXml(const QString& records)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Implants>" + records.toUtf8() + "</Implants>";
}

// Names come in index order, so comparing the result with a list checks the order of the records
// as well as which ones are present.
std::vector<std::wstring> Names(const ImplantsLibrary& library)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < library.GetCount(); ++i)
        names.push_back(library.GetRecord(i)->GetName());
    return names;
}

using ImplantsLibraryTest = LibraryFixture;

TEST_F(ImplantsLibraryTest, FirstStartCreatesAnEmptyLibraryFile)
{
    // Constructing the library is enough to write its file; no record has to be added first.
    ImplantsLibrary library(Folder());
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_EQ(Files("*.il"), QStringList{"Velistra3DImplants.il"});
    Studies::ArchiveFile archive;
    EXPECT_TRUE(archive.IsArchiveFile(Path("Velistra3DImplants.il")));
}

TEST_F(ImplantsLibraryTest, OlderPlainFileIsConvertedOnce)
{
    // The plain file has to lie in the folder before the library is constructed, because the
    // conversion happens in the constructor.
    WriteFile("Velistra3DImplants.xml", ImplantsXml("<Implant Name=\"Old\" Producer=\"P\" Line=\"L\"/>"));
    {
        // The inner scope ends this library before the folder is looked at and opened again, so
        // the checks below depend only on what reached the disk.
        ImplantsLibrary library(Folder());
        ASSERT_EQ(library.GetCount(), 1);
        EXPECT_EQ(library.GetRecord(0)->GetName(), L"Old");
    }
    EXPECT_TRUE(Files("Velistra3DImplants.xml").isEmpty());
    // The 2 in the pattern keeps the plain name itself from matching: the old file must be present
    // under a longer name, not deleted.
    ASSERT_EQ(Files("Velistra3DImplants2*.xml").size(), 1);
    // A second start must find the one record in the converted library, neither lost nor taken
    // over twice.
    ImplantsLibrary reopened(Folder());
    EXPECT_EQ(reopened.GetCount(), 1);
}

TEST_F(ImplantsLibraryTest, RecordsRoundTripThroughTheFile)
{
    {
        ImplantsLibrary library(Folder());
        auto record = Model(L"Tapered 4.3");
        record->SetColor(Math::Color(1.0f, 0.5f, 0.0f, 1.0f));
        record->GetLayer(0)->SetTopSegmentAngle(12.5);
        // Two segments need three radii. The offset set below is minus the sum of the heights,
        // -(4.0 + 0.5) = -4.5, just as Model uses -length for its single segment.
        record->GetLayer(1)->SetHeights({4.0, 0.5});
        record->GetLayer(1)->SetRadii({1.25, 1.0, 0.75});
        record->GetLayer(1)->SetOffset(-4.5);
        record->GetLayer(2)->SetFileName(L"insert.raw");
        record->GetLayer(2)->SetMeshData({1, 2, 3, 4, 5, 6, 7, 8, 9});
        // Derived layers are not stored.
        record->GetLayer(6)->SetHeights({3.0});
        ASSERT_TRUE(library.AddImplant(*record));
        // Added second but sorted first, so "Tapered 4.3" moves to index 1, where the reading half
        // of the test looks for it.
        ASSERT_TRUE(library.AddImplant(*Model(L"Cylinder 3.5")));
        // Sorted by name on every addition.
        EXPECT_EQ(Names(library), (std::vector<std::wstring>{L"Cylinder 3.5", L"Tapered 4.3"}));
    }
    ImplantsLibrary library(Folder());
    ASSERT_EQ(library.GetCount(), 2);
    const ImplantSettings* loaded = library.GetRecord(1);
    EXPECT_EQ(loaded->GetName(), L"Tapered 4.3");
    EXPECT_EQ(loaded->GetProducer(), L"Maker");
    EXPECT_EQ(loaded->GetLine(), L"Line");
    EXPECT_FLOAT_EQ(loaded->GetColor().r, 1.0f);
    // Only the middle channel needs a tolerance: 0.5 falls between two steps of a channel stored
    // in 1/255 units, while 0 and 1 are exact.
    EXPECT_NEAR(loaded->GetColor().g, 0.5f, 1.0f / 255.0f);
    EXPECT_EQ(loaded->GetColor().b, 0.0f);
    EXPECT_EQ(loaded->GetLayer(0)->GetHeights(), (std::vector<double>{10.0}));
    EXPECT_EQ(loaded->GetLayer(0)->GetRadii(), (std::vector<double>{2.0, 1.5}));
    EXPECT_DOUBLE_EQ(loaded->GetLayer(0)->GetOffset(), -10.0);
    EXPECT_DOUBLE_EQ(loaded->GetLayer(0)->GetTopSegmentAngle(), 12.5);
    EXPECT_EQ(loaded->GetLayer(1)->GetRadii(), (std::vector<double>{1.25, 1.0, 0.75}));
    EXPECT_TRUE(loaded->GetLayer(6)->GetHeights().empty());
    // The mesh comes with the record handed out, not before.
    EXPECT_TRUE(loaded->GetLayer(2)->GetMeshData().empty());
    // GetImplant fills in the mesh bytes that GetRecord leaves out. Code that needs the mesh must
    // therefore take the record from GetImplant.
    ImplantSettings* handed = library.GetImplant(1);
    EXPECT_EQ(handed->GetLayer(2)->GetMeshData(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // With two records the valid indexes are 0 and 1. One past the end and a negative index both
    // give null.
    EXPECT_EQ(library.GetImplant(2), nullptr);
    EXPECT_EQ(library.GetImplant(-1), nullptr);
}

TEST_F(ImplantsLibraryTest, XmlReadingFollowsTheAttributesAndSkipsWhatDoesNotFit)
{
    ImplantsLibrary library(Folder());
    QDomDocument document;
    // Two segments allow three radii and two heights. The radius items 2, (no value), 1.5, 1, 9
    // give {2, 1.5, 1}: the empty item takes up no place, and 9 comes after the three are full.
    // The lower-case radiusvector is not read, otherwise its 7 would show up. The last two layers,
    // one of type 12 and one without a type, must not stop the record from loading.
    ASSERT_TRUE(document.setContent(ImplantsXml(
        "<Implant Name=\"A\" Color=\"16711935\" BoneLevelOffset=\"-1.5\">"
        " <Layer Type=\"0\" NumberOfSegments=\"2\" Offset=\"-8\">"
        "  <RadiusVector><RadiusVectorItem Value=\"2\"/><RadiusVectorItem/><RadiusVectorItem Value=\"1.5\"/>"
        "   <RadiusVectorItem Value=\"1\"/><RadiusVectorItem Value=\"9\"/></RadiusVector>"
        "  <HeightVector><HeightVectorItem Value=\"5\"/></HeightVector>"
        "  <radiusvector><RadiusVectorItem Value=\"7\"/></radiusvector>"
        " </Layer>"
        " <Layer Type=\"12\" NumberOfSegments=\"1\"/>"
        " <Layer NumberOfSegments=\"3\"/>"
        "</Implant>")));
    std::vector<std::wstring> files;
    // The third argument collects mesh file names. It stays empty here because no layer in the
    // markup has a FileName.
    ASSERT_TRUE(library.LoadFromXml(document, 0, files));
    ASSERT_EQ(library.GetCount(), 1);
    const ImplantSettings& record = *library.GetRecord(0);
    // Items without a value are not counted; items beyond segments + 1 are ignored.
    EXPECT_EQ(record.GetLayer(0)->GetRadii(), (std::vector<double>{2.0, 1.5, 1.0}));
    // A missing item keeps 1.0.
    EXPECT_EQ(record.GetLayer(0)->GetHeights(), (std::vector<double>{5.0, 1.0}));
    EXPECT_DOUBLE_EQ(record.GetBoneLevelOffset(), -1.5);
    // The colour is a decimal number with eight bits to a channel: 16711935 = 255 * 65536 + 0 *
    // 256 + 255, so the outer channels are full and green is zero.
    EXPECT_EQ(record.GetColor().r, 1.0f);
    EXPECT_EQ(record.GetColor().g, 0.0f);
    EXPECT_EQ(record.GetColor().b, 1.0f);
    EXPECT_TRUE(record.GetLayer(1)->GetHeights().empty());
    EXPECT_TRUE(files.empty());

    // A saved library never writes the bone level in this edition.
    QByteArray saved;
    // The record in memory holds a bone level of -1.5, as checked above, so its absence from the
    // output is decided by the writing and not by an empty value.
    library.SaveToXml(saved, {});
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Implants>"));
    EXPECT_FALSE(saved.contains("BoneLevelOffset"));
    EXPECT_TRUE(saved.contains("Type=\"0\""));
    EXPECT_FALSE(saved.contains("Type=\"3\""));
}

TEST_F(ImplantsLibraryTest, ImportModesCountAndOrderTheRecords)
{
    // The incoming "B" meets a record of the same name, while "c" differs from the existing "C"
    // only in case and counts as a new record.
    const QByteArray incoming = ImplantsXml("<Implant Name=\"B\" Producer=\"P\" Line=\"L\"/>"
                                            "<Implant Name=\"c\" Producer=\"P\" Line=\"L\"/>");
    const std::wstring plain = WriteFile("incoming.xml", incoming);
    // Each case starts from A, B, C. Mode 0 replaces the whole list. Mode 1 keeps the existing B,
    // skips the incoming one and adds c; capitals sort before small letters, hence A, B, C, c.
    // Mode 2 drops the old B and puts the incoming records at the end, giving A, C, B, c; the
    // overwritten B is also counted as imported, so the counts are 2 and 1.
    const struct {
        int mode;
        std::vector<std::wstring> names;
        int imported, skipped, overwritten;
    } cases[] = {
        {0, {L"B", L"c"}, 2, 0, 0},
        {1, {L"A", L"B", L"C", L"c"}, 1, 1, 0},
        {2, {L"A", L"C", L"B", L"c"}, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The cases share one folder. Without this the library would open with the records saved
        // by the previous mode.
        QDir(dir.path()).remove(QStringLiteral("Velistra3DImplants.il"));
        ImplantsLibrary library(Folder());
        for (const wchar_t* name : {L"A", L"B", L"C"}) {
            auto record = Model(name);
            // Producer and line are set to those in incoming.xml, so that both B records agree in
            // producer, line and name.
            record->SetProducer(L"P");
            record->SetLine(L"L");
            library.AddImplant(*record);
        }
        ASSERT_TRUE(library.ImportLibrary(plain, c.mode, false));
        EXPECT_EQ(Names(library), c.names);
        EXPECT_EQ(library.GetImportedCount(), c.imported);
        EXPECT_EQ(library.GetSkippedCount(), c.skipped);
        EXPECT_EQ(library.GetOverwrittenCount(), c.overwritten);
        // A second library reads the folder while the first still exists, which shows that the
        // import itself wrote the file.
        EXPECT_EQ(ImplantsLibrary(Folder()).GetCount(), static_cast<int>(c.names.size())) << "saved";
    }
}

TEST_F(ImplantsLibraryTest, RefusedImportsLeaveTheLibraryAsItWas)
{
    ImplantsLibrary library(Folder());
    library.AddImplant(*Model(L"Kept"));
    // Well-formed, but the root is "implants" with a small i, which is not accepted as a library.
    // The next file breaks off inside a tag, and the archive after it is readable but holds its
    // list under another entry name.
    const std::wstring other = WriteFile("other.xml", "<?xml version=\"1.0\"?><implants><Implant Name=\"X\"/></implants>");
    const std::wstring broken = WriteFile("broken.xml", "<Implants><Implant Name=");
    WriteArchive("foreign.il", {Entry(1, "OtherEditionImplants.xml", ImplantsXml("<Implant Name=\"Y\"/>"))});
    for (const std::wstring& path : {other, broken, Path("foreign.il"), Path("missing.xml")}) {
        // Mode 0 would replace everything, so a list cleared before the source had been checked
        // would show at once as a lost "Kept".
        EXPECT_FALSE(library.ImportLibrary(path, 0, true)) << QString::fromStdWString(path).toStdString();
        EXPECT_EQ(Names(library), (std::vector<std::wstring>{L"Kept"}));
    }
    EXPECT_EQ(ImplantsLibrary(Folder()).GetCount(), 1);
    // Every import first copies the library aside, whatever comes of it.
    EXPECT_FALSE(Files("Velistra3DImplants2*.il").isEmpty());
}

TEST_F(ImplantsLibraryTest, ArchiveImportBringsTheMeshesAndADamagedEntryOnlyCostsItsMesh)
{
    // Each record tries one kind of mesh entry: a readable one, a damaged one, and one whose name
    // contains parent folders.
    const QByteArray xml = ImplantsXml("<Implant Name=\"Good\"><Layer Type=\"0\" FileName=\"good.raw\"/></Implant>"
                                       "<Implant Name=\"Bad\"><Layer Type=\"0\" FileName=\"bad.raw\"/></Implant>"
                                       "<Implant Name=\"Sly\"><Layer Type=\"0\" FileName=\"../../escape.raw\"/></Implant>");
    // The mesh entries use both entry types, 2 for good.raw and 1 for the name with folders, and
    // the bytes must come back from either.
    WriteArchive("import.il", {Entry(1, "Velistra3DImplants.xml", xml), Entry(2, "good.raw", "mesh bytes"),
                               Entry(1, "../../escape.raw", "outside?"),
                               // Its stream inflates to more than the size it declares.
                               QJsonObject{{"type", 2}, {"name", "bad.raw"},
                                           {"data", QString(80, QLatin1Char('7'))}, {"raw_size", 5}}});
    ImplantsLibrary library(Folder());
    ASSERT_TRUE(library.ImportLibrary(Path("import.il"), 0, true));
    ASSERT_EQ(library.GetCount(), 3);
    // Expects a record from GetImplant, since one from GetRecord may not have its mesh yet. An
    // empty string means that no mesh was loaded.
    const auto mesh = [](ImplantSettings* record) {
        const std::vector<std::uint8_t>& bytes = record->GetLayer(0)->GetMeshData();
        return std::string(bytes.begin(), bytes.end());
    };
    // The indexes follow the order of the list in the archive, Good, Bad, Sly: a mode 0 import
    // does not sort by name.
    EXPECT_EQ(mesh(library.GetImplant(0)), "mesh bytes");
    // The record with the damaged entry stays in the library with an empty mesh, and the log line
    // names the file concerned.
    EXPECT_EQ(mesh(library.GetImplant(1)), "");
    EXPECT_TRUE(Log().contains("bad.raw missing or unreadable"));
    // A name with folders stays an entry name: nothing is written beside or above the folder.
    EXPECT_EQ(mesh(library.GetImplant(2)), "outside?");
    EXPECT_FALSE(QFile::exists(dir.filePath("../../escape.raw")));
    EXPECT_FALSE(QFile::exists(dir.filePath("../escape.raw")));

    // The library survives a restart with the same content.
    ImplantsLibrary reopened(Folder());
    // The meshes now come from the library's own file, so the import must have copied them there
    // and not just remembered import.il.
    EXPECT_EQ(mesh(reopened.GetImplant(0)), "mesh bytes");
    EXPECT_EQ(reopened.GetRecord(2)->GetLayer(0)->GetFileName(), L"../../escape.raw");
}

TEST_F(ImplantsLibraryTest, UnreadableLibraryFileIsSetAsideAndReported)
{
    // The explicit lengths are needed because the first literal contains a zero byte, at which a
    // conversion from a plain C string would stop.
    WriteFile("Velistra3DImplants.il", QByteArray("KPX\0", 4) + QByteArray("\x01\xff\xff\xff\x7f", 5));
    ImplantsLibrary library(Folder());
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_EQ(Files("Velistra3DImplants*.damaged.il").size(), 1);
    EXPECT_TRUE(Log().contains("set aside as"));
    // With the unreadable file moved out of the way, the library is usable again under its normal
    // name, and the new record survives a reopening.
    ASSERT_TRUE(library.AddImplant(*Model(L"New")));
    EXPECT_EQ(ImplantsLibrary(Folder()).GetCount(), 1);
}

TEST_F(ImplantsLibraryTest, DamagedListIsKeptForTheUser)
{
    // Here the archive itself can be read and only the list inside it is cut short. The result
    // must match that of an unreadable archive: an empty library, with the old file kept under a
    // .damaged.il name.
    WriteArchive("Velistra3DImplants.il", {Entry(1, "Velistra3DImplants.xml", "<Implants><Implant")});
    ImplantsLibrary library(Folder());
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_EQ(Files("Velistra3DImplants*.damaged.il").size(), 1);
}

TEST_F(ImplantsLibraryTest, ExportHoldsTheSelectionWithItsMeshes)
{
    ImplantsLibrary library(Folder());
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        auto record = Model(name);
        // All three records name the same mesh file, so leaving B out of the export must not take
        // the mesh away from A and C.
        record->GetLayer(0)->SetFileName(L"shared.raw");
        record->GetLayer(0)->SetMeshData({4, 5, 6});
        library.AddImplant(*record);
    }
    // The selection is shorter than the list. A is chosen and B is not, while C has no flag and
    // still goes along, so a missing flag counts as chosen.
    ASSERT_TRUE(library.ExportImplants(Path("export.il"), {true, false}));
    QTemporaryDir other;
    // A separate folder gives this library a file of its own, so it can know the records and
    // meshes only from the export.
    ImplantsLibrary fresh((other.path() + QStringLiteral("/")).toStdWString());
    ASSERT_TRUE(fresh.ImportLibrary(Path("export.il"), 0, false));
    EXPECT_EQ(Names(fresh), (std::vector<std::wstring>{L"A", L"C"}));
    EXPECT_EQ(fresh.GetImplant(1)->GetLayer(0)->GetMeshData(), (std::vector<std::uint8_t>{4, 5, 6}));

    ASSERT_TRUE(library.ExportLibrary(Path("copy.il")));
    QTemporaryDir third;
    ImplantsLibrary copy((third.path() + QStringLiteral("/")).toStdWString());
    ASSERT_TRUE(copy.ImportLibrary(Path("copy.il"), 0, false));
    EXPECT_EQ(copy.GetCount(), 3);

    // A target that cannot be written is a failure, and leaves no file behind.
    const std::wstring unwritable = Path("missing/export.il");
    EXPECT_FALSE(library.ExportImplants(unwritable, {true, false}));
    EXPECT_FALSE(library.ExportLibrary(unwritable));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(unwritable)));
}

TEST_F(ImplantsLibraryTest, RemovingKeepsMeshesOthersStillUse)
{
    ImplantsLibrary library(Folder());
    for (const wchar_t* name : {L"A", L"B"}) {
        auto record = Model(name);
        record->GetLayer(0)->SetFileName(L"shared.raw");
        record->GetLayer(0)->SetMeshData({7});
        // Each record has one mesh in common with the other and one of its own, own_A and own_B,
        // so removal can be checked for both kinds.
        record->GetLayer(1)->SetFileName(std::wstring(L"own_") + name);
        record->GetLayer(1)->SetMeshData({8});
        library.AddImplant(*record);
    }
    // An index past the end is ignored and both records stay.
    library.RemoveImplant(5);
    EXPECT_EQ(library.GetCount(), 2);
    // Removing A drops own_A from the file, but shared.raw has to stay because B still names it.
    library.RemoveImplant(0);
    EXPECT_EQ(Names(library), (std::vector<std::wstring>{L"B"}));
    ImplantsLibrary reopened(Folder());
    EXPECT_EQ(reopened.GetImplant(0)->GetLayer(0)->GetMeshData(), (std::vector<std::uint8_t>{7}));
    Studies::ArchiveFile archive;
    ASSERT_TRUE(archive.OpenForRead(Path("Velistra3DImplants.il")));
    std::uint32_t length = 0;
    // The archive is read directly, since the library offers no view of entries that no record
    // uses. A null buffer means that there is no such entry.
    EXPECT_EQ(archive.GetFileBuffer(L"own_A", length), nullptr);
    std::uint8_t* own = archive.GetFileBuffer(L"own_B", length);
    EXPECT_NE(own, nullptr);
    // The buffer belongs to the caller and is given back through ArchiveFile's own function.
    Studies::ArchiveFile::FreeBuffer(own);

    // Replacing also writes the file at once, as the last check shows. One record is left, so
    // index 1 is past the end and is refused.
    ASSERT_TRUE(library.ReplaceImplant(0, *Model(L"Z", 12.0)));
    EXPECT_FALSE(library.ReplaceImplant(1, *Model(L"Y")));
    EXPECT_EQ(ImplantsLibrary(Folder()).GetRecord(0)->GetName(), L"Z");
}

TEST_F(ImplantsLibraryTest, FindAndSizeNeighbours)
{
    ImplantsLibrary library(Folder());
    // The leading letters fix the order in the list. The 13 long record comes before the 11.5 one,
    // so taking the first longer record would give the wrong answer; the nearest size is wanted.
    // Steps in length keep the width, and steps in width keep the length.
    library.AddImplant(*Model(L"a 2.0x10", 10.0, 2.0));
    library.AddImplant(*Model(L"b 2.0x8", 8.0, 2.0));
    library.AddImplant(*Model(L"c 2.0x13", 13.0, 2.0));
    library.AddImplant(*Model(L"d 2.0x11.5", 11.5, 2.0));
    library.AddImplant(*Model(L"e 2.5x10", 10.0, 2.5));
    library.AddImplant(*Model(L"f 1.75x10", 10.0, 1.75));
    library.AddImplant(*Model(L"g 3.0x10", 10.0, 3.0));
    library.AddImplant(*Model(L"h other line", 12.0, 2.0, L"Maker", L"Other"));
    library.AddImplant(*Model(L"i other maker", 12.0, 2.0, L"Someone", L"Line"));
    // FindImplant returns an index, and the number of records when nothing matches, so the pointer
    // is checked before it is used.
    const ImplantSettings* reference = library.GetRecord(library.FindImplant(L"Maker", L"Line", L"a 2.0x10"));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(library.GetLongerImplant(*reference)->GetName(), L"d 2.0x11.5");
    EXPECT_EQ(library.GetShorterImplant(*reference)->GetName(), L"b 2.0x8");
    EXPECT_EQ(library.GetWiderImplant(*reference)->GetName(), L"e 2.5x10");
    EXPECT_EQ(library.GetNarrowerImplant(*reference)->GetName(), L"f 1.75x10");
    const ImplantSettings* longest = library.GetRecord(library.FindImplant(L"Maker", L"Line", L"c 2.0x13"));
    // Nothing in the same line is longer than 13, and the end of the range is reported as null.
    EXPECT_EQ(library.GetLongerImplant(*longest), nullptr);

    // Producer and line match existing records, so only the lack of a body to measure can lead to
    // null here.
    ImplantSettings bodiless;
    bodiless.ClearLayers();
    bodiless.SetProducer(L"Maker");
    bodiless.SetLine(L"Line");
    EXPECT_EQ(library.GetLongerImplant(bodiless), nullptr);

    // "A" against the stored "a" finds nothing: names are compared with their case, and so is the
    // producer two lines below.
    EXPECT_EQ(library.FindImplant(L"Maker", L"Line", L"A 2.0x10"), library.GetCount());
    EXPECT_TRUE(library.ContainsImplant(L"Someone", L"Line", L"i other maker"));
    EXPECT_FALSE(library.ContainsImplant(L"someone", L"Line", L"i other maker"));
}

// On a first start the program's library begins with the generic models, written into the data
// folder's library file (another library of that folder reads them all): each body is as wide
// and as long as its name says, and the next-size steps walk the diameters and the lengths.
TEST(ImplantsLibraryFirstStart, TheProgramsLibraryBeginsWithTheGenericModels)
{
    // As the program starts: the data folders first.
    ApplicationSettings::Settings::Instance().CreateFolders();
    // The generic models belong to this shared library; one constructed on an empty folder starts
    // with no records. The count holds only if the application folder has no library file yet.
    ImplantsLibrary& library = ImplantsLibrary::Instance();
    ASSERT_EQ(library.GetCount(), 16);
    for (int i = 0; i < library.GetCount(); ++i) {
        const ImplantSettings* model = library.GetRecord(i);
        SCOPED_TRACE(QString::fromStdWString(model->GetName()).toStdString());
        EXPECT_EQ(model->GetProducer(), L"Generic");
        EXPECT_EQ(model->GetLine(), L"Bone level");
        const QStringList size = QString::fromStdWString(model->GetName()).split(QStringLiteral(" x "));
        ASSERT_EQ(size.size(), 2);
        // For "3.75 x 10" the name splits into 3.75 and 10: the largest radius must be 1.875, half
        // the first number, and the height 10.
        EXPECT_NEAR(2.0 * model->GetLayer(0)->GetMaxRadius(), size[0].toDouble(), 1e-9);
        EXPECT_NEAR(model->GetLayer(0)->GetHeight(), size[1].toDouble(), 1e-9);
    }
    const ImplantsLibrary reread(ApplicationSettings::Settings::Instance().GetApplicationFolder());
    EXPECT_EQ(Names(reread), Names(library));

    // The pointer is only usable if the name exists, which is why the starting model is checked
    // before the steps are taken from it.
    const auto model = [&library](const wchar_t* name) {
        return library.GetRecord(library.FindImplant(L"Generic", L"Bone level", name));
    };
    ASSERT_NE(model(L"3.75 x 10"), nullptr);
    // Each step changes one measure and keeps the other: 10 goes to 11.5 or 8 at diameter 3.75,
    // and 3.75 goes to 4.2 or 3.3 at length 10.
    EXPECT_EQ(library.GetLongerImplant(*model(L"3.75 x 10"))->GetName(), L"3.75 x 11.5");
    EXPECT_EQ(library.GetShorterImplant(*model(L"3.75 x 10"))->GetName(), L"3.75 x 8");
    EXPECT_EQ(library.GetWiderImplant(*model(L"3.75 x 10"))->GetName(), L"4.2 x 10");
    EXPECT_EQ(library.GetNarrowerImplant(*model(L"3.75 x 10"))->GetName(), L"3.3 x 10");
    EXPECT_EQ(library.GetLongerImplant(*model(L"5 x 13")), nullptr);
}

TEST(LibraryArchiveNames, TimeStampHasNoLeadingZeros)
{
    // Since nothing is padded, stamps do not sort by time as text: "2026_12_15" comes before
    // "2026_3_5".
    EXPECT_EQ(Implants::LibraryArchive::TimeStamp(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 4))),
              L"2026_3_5_9_7_4");
    // Two-digit parts stay whole, and a zero second is still written as "0", so a stamp has six
    // parts here too.
    EXPECT_EQ(Implants::LibraryArchive::TimeStamp(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 0))),
              L"2026_12_15_23_59_0");
}

} // namespace
} // namespace Tovo::Test
