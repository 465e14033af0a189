// Pictures with their notes, attached files, region notes painted on a jaw and notes-tab
// attachments in the study file: a study saved, read by the independent reader
// (tests/studies/picture_chunks.py), its stored pictures decoded by Debian's djpeg, pngcheck and
// ImageMagick, loaded back and saved again; files written by that script in the forms the file
// format allows; and damaged files, which load what they can.

#include "tests/images/DebianPictureTools.h"
#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/AttachedFile.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryAttachementFile.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/images/InternalImage.h"
#include "tovo/notes/RegionNote.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>

namespace Tovo::Studies::Test {
namespace {

using Geometry::Face;
using Images::InternalImage;
using Notes::RegionNote;

// The key ties a painted face to its region note: it is the index into the scene's region notes
// and also sits in the upper byte of a face's 16-bit flags, so it has to fit in eight bits.
constexpr std::uint8_t NoteKey = 5;

// The picture size limits live in a process-wide settings object, so each test runs with fixed
// limits and hands back the earlier ones. The static helpers give access to the Python script that
// writes and reads study files without using the Study class.
class StudyPicturesTest : public StudyFileFixture {
protected:
    void SetUp() override
    {
        StudyFileFixture::SetUp();
        ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
        // The old limits have to be remembered before the two assignments below overwrite them;
        // TearDown has no other source for them.
        m_SavedLimits = {settings.MaxPicturesWidth, settings.MaxPicturesHeight};
        // Every picture made in these tests is at most 64 by 48, far below these limits.
        settings.MaxPicturesWidth = 1920;
        settings.MaxPicturesHeight = 1080;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the limits go back first, then the base fixture is
        // torn down. Without this, later tests in the same process would run with 1920 by 1080.
        ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
        settings.MaxPicturesWidth = m_SavedLimits.first;
        settings.MaxPicturesHeight = m_SavedLimits.second;
        StudyFileFixture::TearDown();
    }
    // Returns the program's exit code, which callers compare with 0. What the script prints is
    // collected only when out is given.
    static int RunScript(const QStringList& arguments, QByteArray* out = nullptr)
    {
        // The path is built from the source directory compiled in as a string literal, so the
        // working directory of the test run does not matter.
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/picture_chunks.py");
        return Tovo::Test::RunProgram(Tovo::Test::SystemPython(), QStringList{script} + arguments, out);
    }
    static QJsonObject Dump(const std::wstring& path)
    {
        QByteArray out;
        // This has to be EXPECT, since the ASSERT macros return without a value and do not compile
        // in a function that returns an object. Output that is not valid JSON gives an empty
        // object.
        EXPECT_EQ(RunScript({"dump", QString::fromStdWString(path)}, &out), 0) << out.constData();
        return QJsonDocument::fromJson(out).object();
    }
    // A picture file made by ImageMagick.
    std::wstring MadeByImageMagick(const char* name, const char* size, const char* gradient)
    {
        const std::wstring path = PathOf(name);
        // ImageMagick picks the format to write from the file name's extension, so "photo.jpg"
        // becomes a JPEG and "xray.png" a PNG. The size has to come before the gradient, because
        // it sets the dimensions of the generated image that follows.
        EXPECT_TRUE(Tovo::Test::RunConvert({"-size", size, gradient, QString::fromStdWString(path)}));
        return path;
    }
    bool Save(Study& study, const char* name)
    {
        // The path is set before saving, and callers read it back through GetSavePath. Each save
        // uses a new name, so the file loaded earlier stays on disk for comparison.
        study.SetSavePath(PathOf(name), nullptr, true);
        return study.SaveStudyFile();
    }

    // Width first, height second, in the order SetUp fills the pair and TearDown reads it.
    std::pair<unsigned, unsigned> m_SavedLimits;
};

// Copies the encoded bytes the picture holds, not its decoded pixels, so comparing two results
// shows whether the stored JPEG or PNG data itself changed.
QByteArray Bytes(const InternalImage& picture)
{
    return QByteArray(reinterpret_cast<const char*>(picture.GetData().bytes.data()),
                      static_cast<int>(picture.GetByteCount()));
}

QByteArray Bytes(const Geometry::AttachedFile& file)
{
    // The length is passed explicitly because attached files may contain zero bytes, at which a
    // plain C string would end.
    return QByteArray(reinterpret_cast<const char*>(file.GetData()), static_cast<int>(file.GetLength()));
}

// Only the texts, year, colour and x coordinate vary. The other date and time parts are fixed and
// all different, so swapped fields show: year 2021 must come back as 2021, 2, 3, 4, 5, 6.
RegionNote PictureNote(const wchar_t* title, const wchar_t* text, int year, std::uint32_t rgb, float x)
{
    RegionNote note(nullptr);
    note.SetTitle(title);
    note.SetStoredText(text);
    note.SetStoredDate(year, 2, 3);
    note.SetStoredTime(4, 5, 6);
    Math::Color color(0.0f, 0.0f, 0.0f, 1.0f);
    color.SetRGB(rgb);
    note.SetStoredColor(color);
    note.SetStoredPosition(Math::Point(x, 2.0f, 3.0f));
    note.SetStoredVisible(true);
    return note;
}

// A jaw of two faces; the first painted with the note's key.
void PaintedJaw(Geometry::Geometry& scene)
{
    // The ASSERT macros need a void function, so the jaw is not returned; tests find it again as
    // object 0 of the scene.
    Geometry::GeometryObject* jaw = scene.AddGeometryObject(0, L"Maxilla");
    ASSERT_TRUE(jaw);
    ASSERT_TRUE(jaw->CreateVertices(4));
    ASSERT_TRUE(jaw->CreateFaces(2));
    const Math::Point corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    for (int i = 0; i < 4; ++i)
        jaw->GetVertices()[i].position = corners[i];
    jaw->GetFaces()[0] = Face(0, 1, 2);
    // Both faces share the edge between vertices 1 and 2. The first runs along it from 1 to 2,
    // this one from 2 to 1, so their winding agrees.
    jaw->GetFaces()[1] = Face(1, 3, 2);
    // The shift binds tighter than the bitwise or: key 5 becomes 0x0500, and the segment flag is
    // then added in the low byte. The second face stays unpainted for contrast.
    jaw->GetFaces()[0].flags = static_cast<std::uint16_t>(Face::SegmentFlag | NoteKey << 8);
}

// Colours are compared without their alpha, so a test that cares about transparency has to check
// it separately.
void ExpectSameNote(const RegionNote& a, const RegionNote& b)
{
    EXPECT_EQ(a.GetTitle(), b.GetTitle());
    EXPECT_EQ(a.GetText(), b.GetText());
    // Slots 0 to 2 take year, month and day, slots 3 to 5 hour, minute and second. The arrays go
    // through std::equal because comparing them with == would compare addresses.
    int da[6], db[6];
    a.GetDate(da[0], da[1], da[2]);
    a.GetTime(da[3], da[4], da[5]);
    b.GetDate(db[0], db[1], db[2]);
    b.GetTime(db[3], db[4], db[5]);
    EXPECT_TRUE(std::equal(da, da + 6, db));
    EXPECT_EQ(a.GetColor().ToRGB(), b.GetColor().ToRGB());
    EXPECT_EQ(a.GetPosition(), b.GetPosition());
    EXPECT_EQ(a.IsVisible(), b.IsVisible());
}

// The saved file is checked from two sides: first through the script's dump and outside decoders,
// then by loading it into a second study. A fault that saving and loading share would cancel out
// in the second check but not in the first.
TEST_F(StudyPicturesTest, PicturesNotesAttachedFilesAndRegionNotesRoundTrip)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    PaintedJaw(scene);

    // The scene keeps this very object, so the pointer is used again further down to compare the
    // original with the stored and loaded pictures. The test does not delete it.
    auto* photo = new InternalImage(&scene);
    ASSERT_TRUE(photo->LoadFromFile(MadeByImageMagick("photo.jpg", "40x30", "gradient:red-blue"), L"Photo \u0141",
                                    L"front"));
    photo->SetCalibrated(true);
    // Both notes go in at index 0, so the one inserted last ends up in front: the list reads
    // "first", "second", and the dump must show that order.
    photo->InsertRegionNote(PictureNote(L"second", L"note two", 2021, 0x654321, 4.0f), 0);
    photo->InsertRegionNote(PictureNote(L"first", L"note one", 2020, 0x332211, 1.0f), 0);
    scene.AddInternalImage(photo, nullptr, false);
    auto* xray = new InternalImage(&scene);
    ASSERT_TRUE(xray->LoadFromFile(MadeByImageMagick("xray.png", "17x9", "gradient:green-yellow"), L"X-ray", L""));
    xray->SetCephalometryPicture(true);
    scene.AddInternalImage(xray, nullptr, false);

    // Holds each byte value from 0 to 255 once, so a zero byte ending the data early or a value
    // altered on the way shows up.
    QByteArray every(256, '\0');
    for (int i = 0; i < 256; ++i)
        every[i] = static_cast<char>(i);
    // The second file has length 0. It has to survive as a record with its name and no bytes
    // rather than vanish.
    for (const auto& [name, bytes] : {std::make_pair(L"all bytes.bin", every), std::make_pair(L"empty", QByteArray())}) {
        auto* file = new Geometry::AttachedFile();
        ASSERT_TRUE(file->Allocate(static_cast<std::uint32_t>(bytes.size()), name));
        std::memcpy(file->GetData(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
        scene.GetAttachedFiles().push_back(file);
    }
    auto* note = new RegionNote(&scene);
    *note = PictureNote(L"caries", L"watch 16", 2022, 0x0000FF, 0.25f);
    // Replaces the colour set by PictureNote with a half transparent red, to see what becomes of
    // alpha: 0.5 * 255 is 127.5, which is stored as 127.
    note->SetStoredColor(Math::Color(1.0f, 0.0f, 0.0f, 0.5f));
    // Stored under the same key the first jaw face carries; the face's flags and this entry are
    // checked separately after loading.
    scene.GetRegionNotes()[NoteKey] = note;
    scene.GetAttachementFiles().push_back(new Geometry::GeometryAttachementFile("%PDF-1.4", L"scan.pdf", L"2nd"));

    ASSERT_TRUE(Save(study, "first.t3s"));
    // The attached file in memory keeps its plain bytes after the save.
    EXPECT_EQ(Bytes(*scene.GetAttachedFiles()[0]), every);

    const QJsonObject dump = Dump(study.GetSavePath());
    const QJsonObject stored = dump["scenes"].toArray()[0].toObject();
    const QJsonArray pictures = stored["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0]["name"].toString(), QString::fromWCharArray(L"Photo \u0141"));
    EXPECT_EQ(pictures[0]["version"].toInt(), 0x603);
    EXPECT_EQ(pictures[0]["id"].toInt(), -1);
    EXPECT_EQ(pictures[0]["calibrated"].toInt(), 1);
    EXPECT_EQ(pictures[1]["cephalometry"].toInt(), 1);
    const QJsonArray photoNotes = pictures[0]["notes"].toArray();
    ASSERT_EQ(photoNotes.size(), 2);
    EXPECT_EQ(photoNotes[0]["title"].toString(), "first");
    EXPECT_EQ(photoNotes[0]["place"].toInt(), 0);
    EXPECT_EQ(photoNotes[1]["colour"].toInt(), 0x654321);
    EXPECT_EQ(photoNotes[1]["when"].toArray(), (QJsonArray{2021, 2, 3, 4, 5, 6}));
    const QJsonArray attached = stored["attached"].toArray();
    ASSERT_EQ(attached.size(), 2);
    // The dump carries raw bytes as base64, since JSON text cannot hold arbitrary bytes.
    EXPECT_EQ(QByteArray::fromBase64(attached[0]["bytes"].toString().toLatin1()), every);
    const QJsonArray regionNotes = stored["regionnotes"].toArray();
    ASSERT_EQ(regionNotes.size(), 1);
    EXPECT_EQ(regionNotes[0]["key"].toInt(), NoteKey);
    // Alpha 127 is 0x7F in the top byte and red 0xFF is in the lowest. The number is read as a
    // double because that holds any unsigned 32-bit value exactly, while an opaque alpha would not
    // fit a signed int.
    EXPECT_EQ(regionNotes[0]["colour"].toDouble(), double(0x7F0000FFu));
    EXPECT_EQ(regionNotes[0]["title"].toString(), "caries");
    EXPECT_EQ(stored["attachements"].toArray()[0].toObject()["second"].toString(), "2nd");

    // The stored bytes are the pictures' own, and Debian's decoders see the program's pixels.
    const struct {
        const char* file;
        InternalImage* picture;
    } decoded[] = {{"stored0.jpg", photo}, {"stored1.png", xray}};
    for (int i = 0; i < 2; ++i) {
        const QByteArray bytes = QByteArray::fromBase64(pictures[i]["bytes"].toString().toLatin1());
        EXPECT_EQ(bytes, Bytes(*decoded[i].picture));
        const QString path = QString::fromStdWString(WriteFile(decoded[i].file, bytes));
        // Only index 1 is a PNG; pngcheck does not accept a JPEG.
        if (i == 1) {
            EXPECT_TRUE(Tovo::Test::PngCheckAccepts(path));
        }
        const QImage theirs = Tovo::Test::DecodeWithTool(path);
        ASSERT_FALSE(theirs.isNull());
        // One step per channel is allowed because JPEG decoders may round differently. The
        // program's image is converted to RGB32 first so that its pixel format does not affect the
        // comparison.
        EXPECT_LE(Tovo::Test::LargestChannelDifference(
                      theirs, decoded[i].picture->GetImage()->convertToFormat(QImage::Format_RGB32)),
                  1)
            << decoded[i].file;
    }

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    Geometry::Geometry& back = *loaded.GetGeometry(0);
    ASSERT_EQ(back.GetInternalImages().size(), 2u);
    const InternalImage& photoBack = *back.GetInternalImages()[0];
    EXPECT_EQ(Bytes(photoBack), Bytes(*photo));
    EXPECT_EQ(photoBack.GetName(), photo->GetName());
    EXPECT_EQ(photoBack.GetDescription(), L"front");
    EXPECT_TRUE(photoBack.IsCalibrated());
    EXPECT_FALSE(photoBack.IsCephalometryPicture());
    EXPECT_TRUE(back.GetInternalImages()[1]->IsCephalometryPicture());
    EXPECT_EQ(Bytes(*back.GetInternalImages()[1]), Bytes(*xray));
    // The count is asserted before the loop indexes both lists.
    ASSERT_EQ(photoBack.GetRegionNotes().size(), 2u);
    for (int i = 0; i < 2; ++i)
        ExpectSameNote(photoBack.GetRegionNotes()[i], photo->GetRegionNotes()[i]);
    ASSERT_EQ(back.GetAttachedFiles().size(), 2u);
    EXPECT_EQ(Bytes(*back.GetAttachedFiles()[0]), every);
    EXPECT_EQ(back.GetAttachedFiles()[1]->GetLength(), 0u);
    EXPECT_EQ(back.GetAttachedFiles()[1]->GetName(), L"empty");
    ASSERT_TRUE(back.GetRegionNote(NoteKey));
    ExpectSameNote(*back.GetRegionNote(NoteKey), *note);
    // ExpectSameNote leaves alpha out, so it is checked here: the stored 127 comes back as 127 /
    // 255, about 0.498, and not as the original 0.5.
    EXPECT_FLOAT_EQ(back.GetRegionNote(NoteKey)->GetColor().a, 127.0f / 255.0f);
    ASSERT_EQ(back.GetAttachementFiles().size(), 1u);
    EXPECT_EQ(back.GetAttachementFiles()[0]->GetData(), QByteArray("%PDF-1.4"));
    const Geometry::GeometryObject* jaw = back.GetGeometryObject(0);
    ASSERT_TRUE(jaw);
    // The mask keeps the key byte and bit 0x02; the other low bits may differ after loading
    // without failing the test.
    EXPECT_EQ(jaw->GetFaces()[0].flags & 0xFF02, Face::SegmentFlag | NoteKey << 8);
    EXPECT_EQ(jaw->GetFaces()[1].flags & 0xFF02, 0);

    // Saved again, the same records in the same places.
    ASSERT_TRUE(Save(loaded, "second.t3s"));
    // Whole JSON arrays are compared, so the order and number of records count as well as their
    // fields.
    const QJsonObject again = Dump(loaded.GetSavePath())["scenes"].toArray()[0].toObject();
    for (const char* key : {"pictures", "attached", "regionnotes", "attachements"})
        EXPECT_EQ(again[key], stored[key]) << key;
}

TEST_F(StudyPicturesTest, FileInTheFormatsLayoutIsReadAsWrittenAndSavedBackInPlace)
{
    const std::wstring picture = MadeByImageMagick("photo.jpg", "8x8", "gradient:white-black");
    const std::wstring path = PathOf("layout.t3s");
    // The script builds the study file itself, with the picture made above as its image data, so
    // loading is tested on input that Study did not write.
    ASSERT_EQ(RunScript({"write", "layout", QString::fromStdWString(path), QString::fromStdWString(picture)}), 0);
    Study study(false);
    ASSERT_TRUE(LoadInto(study, path)) << NewLog().constData();

    // FIRSTNAME is the patient-name part before the comma, LASTNAME the part after it.
    EXPECT_EQ(study.GetLayerContainer().GetPatientLastName(), "Doe");
    EXPECT_EQ(study.GetLayerContainer().GetPatientFirstName(), "Jane");
    Geometry::Geometry& scene = *study.GetGeometry(0);
    EXPECT_EQ(scene.GetNote(), L"scene note");
    EXPECT_EQ(scene.GetNotesText(), L"notes tab text");

    ASSERT_EQ(scene.GetInternalImages().size(), 2u);
    const InternalImage& old = *scene.GetInternalImages()[0];
    // This record stores no flags, so both must read as false.
    EXPECT_FALSE(old.IsCalibrated());
    EXPECT_FALSE(old.IsCephalometryPicture());
    EXPECT_EQ(old.GetDescription(), L"no id, no flags");
    const InternalImage& flagged = *scene.GetInternalImages()[1];
    EXPECT_TRUE(flagged.IsCalibrated());
    EXPECT_TRUE(flagged.IsCephalometryPicture());
    ASSERT_EQ(flagged.GetRegionNotes().size(), 2u);
    EXPECT_EQ(flagged.GetRegionNotes()[0].GetTitle(), L"first");
    EXPECT_EQ(flagged.GetRegionNotes()[1].GetText(), L"note two");
    EXPECT_FLOAT_EQ(flagged.GetRegionNotes()[0].GetColor().a, 1.0f);
    EXPECT_EQ(flagged.GetRegionNotes()[0].GetColor().ToRGB(), 0x332211u);

    ASSERT_EQ(scene.GetAttachedFiles().size(), 1u);
    // The explicit length 3 is needed: the first byte is zero, and without a length the expected
    // value would be empty.
    EXPECT_EQ(Bytes(*scene.GetAttachedFiles()[0]), QByteArray("\x00\x41\xFF", 3));

    // The later of two notes under one key stays; older versions keep the constructor's values.
    ASSERT_EQ(scene.GetRegionNotes().size(), 3u);
    EXPECT_EQ(scene.GetRegionNote(9)->GetText(), L"later under 9");
    EXPECT_EQ(scene.GetRegionNote(9)->GetColor().ToRGBA(), 0xFF0000FFu);
    int year = 0, month = 0, day = 0;
    // Note 3 brings no date, so the constructor's current date stays. Note 4 does bring the year
    // 2019, but its title is empty like that of note 3.
    scene.GetRegionNote(3)->GetDate(year, month, day);
    EXPECT_EQ(QDate(year, month, day), QDate::currentDate());
    EXPECT_EQ(scene.GetRegionNote(3)->GetTitle(), L"");
    scene.GetRegionNote(4)->GetDate(year, month, day);
    EXPECT_EQ(year, 2019);
    EXPECT_EQ(scene.GetRegionNote(4)->GetTitle(), L"");
    EXPECT_FALSE(scene.GetRegionNote(3)->IsVisible());

    ASSERT_EQ(scene.GetAttachementFiles().size(), 1u);
    EXPECT_EQ(scene.GetAttachementFiles()[0]->GetName(), L"scan.pdf");

    ASSERT_TRUE(Save(study, "resaved.t3s"));
    const QJsonObject dump = Dump(study.GetSavePath());
    // Loading put FIRSTNAME "Doe" into the last name; saving has to cross the names back, or each
    // load and save would swap them.
    EXPECT_EQ(dump["FIRSTNAME"].toString(), "Doe");
    EXPECT_EQ(dump["LASTNAME"].toString(), "Jane");
    const QJsonObject stored = dump["scenes"].toArray()[0].toObject();
    EXPECT_EQ(stored["note"].toString(), "scene note");
    EXPECT_EQ(stored["notes"].toString(), "notes tab text");
    // The first picture was read without id and flags, yet it is written in the same form as a new
    // picture.
    EXPECT_EQ(stored["pictures"].toArray()[0].toObject()["version"].toInt(), 0x603);
    EXPECT_EQ(stored["pictures"].toArray()[1].toObject()["notes"].toArray()[1].toObject()["place"].toInt(), 1);
}

TEST_F(StudyPicturesTest, DamagedRecordsLoseOnlyThemselves)
{
    const std::wstring picture = MadeByImageMagick("photo.jpg", "64x48", "gradient:red-blue");
    QFile source(QString::fromStdWString(picture));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    const std::wstring path = PathOf("damaged.t3s");
    ASSERT_EQ(RunScript({"write", "damaged", QString::fromStdWString(path), QString::fromStdWString(picture)}), 0);

    Study study(false);
    ASSERT_TRUE(LoadInto(study, path)) << NewLog().constData();
    // The message streamed into the ASSERT above is evaluated only on failure, so the log of the
    // load is still there to be taken here.
    const QByteArray log = NewLog();
    Geometry::Geometry& scene = *study.GetGeometry(0);
    // Both pictures stay, byte for byte; the one that is no picture is reported.
    ASSERT_EQ(scene.GetInternalImages().size(), 2u);
    // The script stores only the first half of this picture. The integer division rounds down, so
    // 1001 bytes would leave 500.
    EXPECT_EQ(Bytes(*scene.GetInternalImages()[0]), whole.left(whole.size() / 2));
    EXPECT_EQ(Bytes(*scene.GetInternalImages()[1]), QByteArray("\xff\xd8\xff not a picture"));
    EXPECT_TRUE(log.contains("picture 'garbage' does not decode; kept as stored")) << log.constData();
    // The note of a picture the scene does not have and the over-long attached file are dropped.
    EXPECT_TRUE(log.contains("Study::LoadChunkINTERNALIMAGE_NOTE error (1)"));
    EXPECT_TRUE(log.contains("Study::LoadChunkATTACHEDFILES read error (4)"));
    // The over-long record comes before "sound.bin" in the file, so finding the latter shows that
    // reading goes on at the next chunk.
    ASSERT_EQ(scene.GetAttachedFiles().size(), 1u);
    EXPECT_EQ(scene.GetAttachedFiles()[0]->GetName(), L"sound.bin");
    // This note is the last record the script writes, behind all the damaged ones.
    ASSERT_TRUE(scene.GetRegionNote(1));
    EXPECT_EQ(scene.GetRegionNote(1)->GetText(), L"after the damage");

    // Saved again, the damaged pictures keep their bytes: both picture chunks come back as the
    // script wrote them (the file also holds the records kept unread, which the dump refuses).
    ASSERT_TRUE(Save(study, "resaved.t3s"));
    const std::vector<StoredChunk> before = WalkChunks(path), after = WalkChunks(study.GetSavePath());
    // Guards the indexes 3 and 4 used below, where the script's two pictures stand after two names
    // and the scene start.
    ASSERT_GE(before.size(), 5u);
    std::vector<StoredChunk> pictures;
    // The pictures are picked by chunk id, not position, as the saved file need not have the
    // script's layout.
    for (const StoredChunk& chunk : after)
        if (chunk.id == 0x603)
            pictures.push_back(chunk);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], before[3]);
    EXPECT_EQ(pictures[1], before[4]);
}

// The records the loader cannot take in (an attached file longer than its chunk, the note of a
// picture the scene does not have) are named to the user once and saved back byte for byte in
// their scene; the saved study loads as the damaged one did and saves to the same chunks.
TEST_F(StudyPicturesTest, UnreadRecordsAreToldAndSavedBackAsStored)
{
    const std::wstring picture = MadeByImageMagick("photo.jpg", "64x48", "gradient:red-blue");
    const std::wstring path = PathOf("damaged.t3s");
    ASSERT_EQ(RunScript({"write", "damaged", QString::fromStdWString(path), QString::fromStdWString(picture)}), 0);
    // The script's order: names, scene start, two pictures, the over-long file, a sound file, the
    // note of picture 5, a region note.
    const std::vector<StoredChunk> original = WalkChunks(path);
    ASSERT_EQ(original.size(), 9u);
    // Counting from 0, the names are 0 and 1, the scene start 2, the pictures 3 and 4, the
    // over-long file 5, the sound file 6, the picture note 7 and the region note 8. The id checks
    // below confirm the choice.
    const std::vector<StoredChunk> unread = {original[5], original[7]};
    ASSERT_EQ(unread[0].id, 0x610u);
    ASSERT_EQ(unread[1].id, 0x604u);

    Study study(false);
    // Declared after the study, so it is destroyed before it, also when an ASSERT leaves the test
    // early.
    ClearHistoryOnExit clear;
    ASSERT_TRUE(LoadInto(study, path)) << NewLog().constData();
    const QString told = ToldUnreadRecords(study);
    EXPECT_TRUE(told.contains("1 picture note(s), 1 attached file(s)")) << told.toStdString();

    ASSERT_TRUE(Save(study, "resaved.t3s"));
    ExpectEachStoredOnce(unread, study.GetSavePath());
    const std::vector<StoredChunk> saved = WalkChunks(study.GetSavePath());

    Study again(false);
    ASSERT_TRUE(LoadInto(again, study.GetSavePath())) << NewLog().constData();
    Geometry::Geometry& scene = *again.GetGeometry(0);
    ASSERT_EQ(scene.GetAttachedFiles().size(), 1u);
    EXPECT_EQ(scene.GetAttachedFiles()[0]->GetName(), L"sound.bin");
    ASSERT_EQ(scene.GetInternalImages().size(), 2u);
    // The kept note names picture 5, while the scene has only two pictures; it must not end up on
    // either of them.
    EXPECT_TRUE(scene.GetInternalImages()[0]->GetRegionNotes().empty());
    EXPECT_TRUE(scene.GetInternalImages()[1]->GetRegionNotes().empty());
    // The two records saved back are again unreadable on this load and have to be kept again,
    // otherwise the next save would lose them.
    EXPECT_EQ(scene.GetUnreadRecords().size(), 2u);
    // Saved again, every chunk is as the first save wrote it but the checksum's save counter.
    ASSERT_TRUE(Save(again, "saved twice.t3s"));
    // Takes the list by value, so the caller's chunks stay as they are. The checksum chunk 0xb00
    // is left out because its save counter differs between the two saves.
    const auto withoutChecksum = [](std::vector<StoredChunk> chunks) {
        chunks.erase(std::remove_if(chunks.begin(), chunks.end(), [](const StoredChunk& c) { return c.id == 0xb00; }),
                     chunks.end());
        return chunks;
    };
    // Comparing the whole lists also covers the order and number of the chunks.
    EXPECT_EQ(withoutChecksum(WalkChunks(again.GetSavePath())), withoutChecksum(saved));
}

} // namespace
} // namespace Tovo::Studies::Test
