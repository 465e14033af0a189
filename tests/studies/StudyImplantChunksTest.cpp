// IMPLANT chunks: implants saved with their own definition, read by the independent reader
// (tests/studies/scene_chunks.py) and loaded back; hand-made chunks of the older and the
// current version, short, long and damaged.

#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/utils/Compression.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Tovo::Studies::Test {
namespace {

// Builds implants in memory or as raw bytes, sends them through a file on disk and compares what a
// fresh Study reads with what went in. One path runs from Entry through CreateImplant and
// SaveStudyFile to both Dump and LoadInto, so a mistake shared by the program's writer and loader
// still shows in the script's output. The other path skips the writer: Head9 and BodyLayer append
// fields to a Payload, StudyWith frames it as a file, and LoadInto has to accept or refuse it. The
// order and types of the Put calls are therefore the file layout itself.
class StudyImplantChunksTest : public StudyFileFixture {
protected:
    // A failed script run is recorded but does not stop the test. Output that is not JSON parses
    // to a null document, whose object is empty, so a caller needs its own size check before it
    // indexes into the result.
    static QJsonObject Dump(const std::wstring& path)
    {
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/scene_chunks.py");
        QByteArray out;
        EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {script, "dump", QString::fromStdWString(path)},
                                         &out),
                  0)
            << out.constData();
        return QJsonDocument::fromJson(out).object();
    }
};

// The raw mesh form of a single triangle: u32 V, V points, u32 F, F index triples.
std::vector<std::uint8_t> RawTriangle()
{
    // The result has 56 bytes: 4 for the vertex count, 36 for nine floats, 4 for the face count
    // and 12 for one index triple.
    std::vector<std::uint8_t> bytes;
    const auto put = [&bytes](const void* data, size_t n) {
        bytes.insert(bytes.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + n);
    };
    const std::uint32_t three = 3, one = 1;
    const float points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::uint32_t face[3] = {0, 1, 2};
    put(&three, 4);
    put(points, sizeof points);
    put(&one, 4);
    put(face, sizeof face);
    return bytes;
}

// A library entry with every stored field of the definition set.
std::unique_ptr<Implants::ImplantSettings> Entry()
{
    auto entry = std::make_unique<Implants::ImplantSettings>();
    entry->SetName(L"Tapered 4.3 \u00d8");
    entry->SetProducer(L"Maker");
    entry->SetLine(L"Line T");
    entry->SetBoneLevelOffset(0.75);
    entry->SetColor(Math::Color(0.2f, 0.4f, 0.6f, 0.5f));
    Implants::ImplantLayer* body = entry->GetLayer(0);
    // Radii belong to the ends of the segments, so there is one more radius than there are
    // heights: 1.5 and 8.5 make a body 10 long with three radii.
    body->SetHeights({1.5, 8.5});
    body->SetRadii({2.15, 2.15, 1.6});
    body->SetOverride(4.3);
    Implants::ImplantLayer* abutment = entry->GetLayer(1);
    abutment->SetHeights({3.0});
    abutment->SetRadii({1.2, 1.0});
    abutment->SetOffset(-3.0);
    abutment->SetTopSegmentAngle(15.0);
    auto* guide = dynamic_cast<Implants::GuidingLayer*>(entry->GetLayer(9));
    guide->SetDual(true);
    guide->SetCylinderDistance(17.5f);
    Implants::ImplantLayer* scanBody = entry->GetLayer(11);
    scanBody->SetFileName(L"scan body.raw");
    scanBody->SetMeshData(RawTriangle());
    return entry;
}

TEST_F(StudyImplantChunksTest, ImplantsAreWrittenWithTheirDefinitionAndLoadBack)
{
    Study study(true);
    Geometry::Geometry* scene = study.GetGeometry(0);
    const auto entry = Entry();
    Math::Matrix first;
    first.Translate(10.0f, -4.0f, 3.0f);
    first.RotateX(12.0f);
    Math::Matrix second;
    second.Translate(-9.0f, 2.0f, 0.0f);
    ASSERT_TRUE(scene->CreateImplant(entry.get(), first));
    ASSERT_TRUE(scene->CreateImplant(entry.get(), second));
    Implants::Implant* implant = scene->GetImplants()[0];
    Implants::ImplantParameters& state = implant->GetImplantParameters();
    implant->SetName(L"Implant 36");
    state.toothNumber = 36;
    state.leadingImplant = true;
    state.mandibular = 1;
    state.locked = true;
    state.color = Math::Color(1.0f, 0.0f, 0.2f, 0.3f);
    // A pivot the user moved away from the box centre.
    const Math::Point pivot(11.5f, -6.25f, 9.0f);
    state.manipulatorPoints[0] = pivot;
    // Hiding the second implant covers the visible flag and also the choice of the current
    // implant: if hidden ones counted, the index after loading would be 1 instead of 0.
    scene->GetImplants()[1]->GetParameters()->visible = false;
    study.SetSavePath(PathOf("implants"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());

    // The bytes as the independent reader sees them (it checks every chunk's length).
    const QJsonArray chunks = Dump(study.GetSavePath())["scenes"].toArray()[0].toObject()["implants"].toArray();
    ASSERT_EQ(chunks.size(), 2);
    const QJsonObject written = chunks[0].toObject();
    EXPECT_EQ(written["name"].toString(), QStringLiteral("Implant 36"));
    EXPECT_EQ(written["tooth"].toInt(), 36);
    EXPECT_EQ(written["jaw"].toInt(), 1);
    EXPECT_EQ(written["leading"].toInt(), 1);
    EXPECT_EQ(written["locked"].toInt(), 1);
    EXPECT_EQ(written["producer"].toString(), QStringLiteral("Maker"));
    EXPECT_EQ(written["bone_level"].toDouble(), 0.75);
    EXPECT_EQ(written["matrix"].toArray()[12].toDouble(), implant->GetMatrix().m[12]);
    // The library's layers are written, the ones derived by the program (the safety zone 6, the
    // channel 7 and the insert 8 among them) are not.
    QJsonObject byIndex;
    // Keyed by the stored index, because with layers 6, 7 and 8 left out the later positions in
    // the array no longer match the layer numbers.
    for (const QJsonValue& layer : written["layers"].toArray())
        byIndex[QString::number(layer.toObject()["index"].toInt())] = layer.toObject();
    for (int index : {0, 1, 2, 9, 10, 11})
        EXPECT_TRUE(byIndex.contains(QString::number(index))) << index;
    for (int index : {6, 7, 8})
        EXPECT_FALSE(byIndex.contains(QString::number(index))) << index;
    const QJsonObject guide = byIndex["9"].toObject();
    // 17.5 has an exact float form, so the layer's float can be compared with the JSON double
    // without a tolerance.
    EXPECT_EQ(guide["guide"].toArray(), (QJsonArray{17.5, 1}));
    const QJsonObject scan = byIndex["11"].toObject();
    EXPECT_EQ(scan["file"].toString(), QStringLiteral("scan body.raw"));
    const std::vector<std::uint8_t> raw = RawTriangle();
    EXPECT_EQ(scan["mesh"].toString().toStdString(),
              QByteArray(reinterpret_cast<const char*>(raw.data()), static_cast<int>(raw.size())).toHex().toStdString());
    // 4.3 has no exact binary form, so this equality needs the value to stay a double all the way;
    // a float in between would give about 4.3000002. It also relies on the body being the first
    // layer in the file.
    EXPECT_EQ(written["layers"].toArray()[0].toObject()["override"].toArray(), (QJsonArray{1, 4.3}));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath()));
    const std::vector<Implants::Implant*>& back = loaded.GetGeometry(0)->GetImplants();
    ASSERT_EQ(back.size(), 2u);
    const Implants::Implant& a = *back[0];
    const Implants::ImplantParameters& s = const_cast<Implants::Implant&>(a).GetImplantParameters();
    EXPECT_EQ(a.GetName(), L"Implant 36");
    EXPECT_EQ(s.toothNumber, 36);
    EXPECT_TRUE(s.leadingImplant && s.locked && s.visible);
    EXPECT_EQ(s.mandibular, 1);
    // Compared without a tolerance: the matrix has to come back as it was, not rounded or rebuilt
    // from angles.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.GetMatrix().m[i], implant->GetMatrix().m[i]) << i;
    EXPECT_EQ(a.GetActiveManipulatorPoint().x, pivot.x);
    EXPECT_EQ(a.GetActiveManipulatorPoint().y, pivot.y);
    EXPECT_EQ(a.GetActiveManipulatorPoint().z, pivot.z);
    // Colours come back in r, g and b: the implant keeps its alpha, the definition gets 1.
    EXPECT_NEAR(s.color.b, 0.2f, 1.0f / 255);
    EXPECT_EQ(s.color.a, 1.0f);
    const Implants::ImplantSettings* d = a.GetDefinition();
    EXPECT_EQ(d->GetName(), L"Tapered 4.3 \u00d8");
    EXPECT_EQ(d->GetLine(), L"Line T");
    EXPECT_EQ(d->GetBoneLevelOffset(), 0.75);
    EXPECT_NEAR(d->GetColor().g, 0.4f, 1.0f / 255);
    EXPECT_EQ(d->GetColor().a, 1.0f);
    EXPECT_EQ(d->GetLayer(0)->GetRadii(), (std::vector<double>{2.15, 2.15, 1.6}));
    EXPECT_EQ(d->GetLayer(0)->GetOverride(), 4.3);
    EXPECT_EQ(d->GetLayer(1)->GetTopSegmentAngle(), 15.0);
    EXPECT_EQ(d->GetLayer(1)->GetOffset(), -3.0);
    EXPECT_EQ(d->GetLayer(11)->GetMeshData(), raw);
    EXPECT_EQ(dynamic_cast<const Implants::GuidingLayer*>(d->GetLayer(9))->GetCylinderDistance(), 17.5f);
    // The meshes are built again, derived layers included.
    EXPECT_EQ(d->GetLayer(0)->GetFaceCount(), implant->GetDefinition()->GetLayer(0)->GetFaceCount());
    // Layer 6 was shown above to be absent from the file, so an equal face count means that
    // loading derived it again.
    EXPECT_EQ(d->GetLayer(6)->GetFaceCount(), implant->GetDefinition()->GetLayer(6)->GetFaceCount());
    // The last shown implant read is the current one.
    EXPECT_EQ(loaded.GetGeometry(0)->GetParameters().currentImplantIndex, 0);
    EXPECT_FALSE(const_cast<Implants::Implant*>(back[1])->IsVisible());
}

// Bytes of a hand-made chunk payload.
struct Payload {
    std::vector<std::uint8_t> bytes;
    // Appends the value's own bytes in the machine's order, so the argument's type fixes the field
    // width: Put(0.0) adds 8 bytes, Put(1.0f) adds 4 and Put(std::uint8_t(0)) adds 1. Integer
    // literals are cast for this reason; a changed type shifts the fields behind it. T must be a
    // plain value without pointers or padding.
    template <typename T>
    Payload& Put(T value)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
        return *this;
    }
    // Stores the character count, then four bytes for each wchar_t and no terminator, so the
    // platform's width of wchar_t does not show in the file. "Short" takes 4 + 5 * 4 = 24 bytes.
    Payload& Text(const std::wstring& text)
    {
        Put(static_cast<std::uint32_t>(text.size()));
        for (wchar_t c : text)
            Put(static_cast<std::uint32_t>(c));
        return *this;
    }
    Payload& Identity()
    {
        // The diagonal of a 4x4 matrix sits at 0, 5, 10 and 15, the multiples of 5. The literals
        // are doubles, so the matrix takes 128 bytes.
        for (int i = 0; i < 16; ++i)
            Put(i % 5 == 0 ? 1.0 : 0.0);
        return *this;
    }
};

// A study file of one scene holding the chunk.
QByteArray StudyWith(std::uint32_t id, const Payload& payload)
{
    Payload file;
    // 'T' fills the lowest byte, so on a little-endian machine the file starts with 'T', '3', 'S'
    // and 2 in that order.
    file.Put(static_cast<std::uint32_t>('T' | '3' << 8 | 'S' << 16 | 2 << 24));
    Payload start;
    start.Text(L"Scene").Text(L"");
    file.Put(std::uint32_t{0x1871}).Put(static_cast<std::uint32_t>(start.bytes.size()));
    file.bytes.insert(file.bytes.end(), start.bytes.begin(), start.bytes.end());
    // The length counts the payload without the 8 bytes of id and length. It is taken from the
    // payload as given, so a shortened payload becomes a record that ends early inside a correctly
    // framed chunk.
    file.Put(id).Put(static_cast<std::uint32_t>(payload.bytes.size()));
    file.bytes.insert(file.bytes.end(), payload.bytes.begin(), payload.bytes.end());
    return QByteArray(reinterpret_cast<const char*>(file.bytes.data()), static_cast<int>(file.bytes.size()));
}

// The override value every hand-made body layer holds behind its override flag.
constexpr double OverrideValue = 3.5;

// One body layer record of version 9 (index 0, a 10 mm cylinder of radius 2) with a mesh of
// meshSize announced, the packed bytes given and the override flag byte given.
Payload& BodyLayer(Payload& p, int index = 0, std::uint32_t meshSize = 0, const std::vector<std::uint8_t>& packed = {},
                   std::uint8_t overrideFlag = 0)
{
    // Without packed bytes a record is 85 bytes long. The override value is written whatever the
    // flag says, so the flag alone decides whether the loader takes it. meshSize is not checked
    // against packed, which lets a caller announce a false length. Returning p allows chained
    // calls.
    p.Put(std::int32_t(index)).Put(std::int32_t(1)).Put(0.0);
    p.Put(std::uint32_t(2)).Put(2.0).Put(2.0).Put(std::uint32_t(1)).Put(10.0);
    p.Put(0.0).Put(0.0).Put(overrideFlag).Put(OverrideValue);
    p.Text(L"").Put(meshSize).Put(static_cast<std::uint32_t>(packed.size()));
    p.bytes.insert(p.bytes.end(), packed.begin(), packed.end());
    return p;
}

// The version-9 fields before the layers, with layerCount layers announced.
Payload Head9(std::uint32_t layerCount)
{
    // layerCount is just announced here: the caller appends the records, or leaves them incomplete
    // on purpose. The visible byte 2, tooth 21 and bone level 0.5 are checked again after loading.
    // With these texts the head takes 251 bytes.
    Payload p;
    p.Text(L"Hand made").Put(std::uint8_t(2)).Put(std::uint32_t(0x00ff0000)).Identity();
    p.Put(1.0f).Put(2.0f).Put(3.0f).Put(std::uint8_t(0)).Put(std::uint32_t(0)).Put(std::uint8_t(0));
    p.Put(std::int32_t(21)).Text(L"P").Text(L"L").Text(L"Model").Put(std::uint32_t(0xff00ff00)).Put(0.5);
    p.Put(layerCount);
    return p;
}

TEST_F(StudyImplantChunksTest, AScanBodyMeshThatDoesNotCompressIsSavedWhole)
{
    // 200,000 vertices whose coordinates are random bit patterns: zlib cannot shrink them, and
    // its output for such data is longer than the input by more than a fixed small margin.
    std::vector<std::uint8_t> raw;
    const auto put = [&raw](const void* data, size_t n) {
        raw.insert(raw.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + n);
    };
    const std::uint32_t vertices = 200000, faces = 1;
    put(&vertices, 4);
    std::mt19937 random(12345);
    for (std::uint32_t i = 0; i < 3 * vertices; ++i) {
        // Whole random words are used because floats drawn from a range share sign and exponent
        // bits, which zlib could shorten. The fixed seed gives the same bytes in each run.
        const std::uint32_t bits = random();
        put(&bits, 4);
    }
    const std::uint32_t face[3] = {0, 1, 2};
    put(&faces, 4);
    put(face, sizeof face);

    auto entry = Entry();
    entry->GetLayer(11)->SetMeshData(raw);
    Study study(true);
    ASSERT_TRUE(study.GetGeometry(0)->CreateImplant(entry.get(), Math::Matrix()));
    study.SetSavePath(PathOf("incompressible"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath()));
    ASSERT_EQ(loaded.GetGeometry(0)->GetImplants().size(), 1u);
    // Compares bytes, not coordinates: some random words are NaN patterns, and a NaN is not equal
    // even to itself. The array holds 4 + 200,000 * 12 + 4 + 12 = 2,400,020 bytes.
    EXPECT_TRUE(loaded.GetGeometry(0)->GetImplants()[0]->GetDefinition()->GetLayer(11)->GetMeshData() == raw);
}

TEST_F(StudyImplantChunksTest, HandMadeChunksLoadWhatTheyHoldOrFail)
{
    const std::vector<std::uint8_t> raw = RawTriangle();
    std::vector<std::uint8_t> packed(Utils::CompressBound(raw.size()));
    // Goes in as the buffer's capacity and comes out as the bytes used. Without the resize below,
    // the unused tail would count as packed data in the records.
    std::size_t packedSize = packed.size();
    ASSERT_TRUE(Utils::Compress(packed.data(), &packedSize, raw.data(), raw.size()));
    packed.resize(packedSize);

    struct Case {
        const char* what;
        std::uint32_t id;
        Payload payload;
        bool loads;
        const char* logged; // expected log text, or empty
        bool overridden = false; // the body layer takes its override value
    };
    Payload trailing = Head9(1);
    BodyLayer(trailing).Put(std::uint32_t(0xdeadbeef)).Put(std::uint32_t(7));
    Payload unknownLayer = Head9(2);
    // The inner call appends layer 0 and returns the payload, to which the outer call adds layer
    // 42. The load has to succeed with layer 0 in place and no layer 42.
    BodyLayer(BodyLayer(unknownLayer), 42);
    Payload shortChunk;
    shortChunk.Text(L"Short").Put(std::uint8_t(1)).Put(std::uint32_t(0x0000ff)).Identity();
    Payload withMesh = Head9(1);
    BodyLayer(withMesh, 0, static_cast<std::uint32_t>(RawTriangle().size()), packed);
    // The override flag counts only as 1; a 2 leaves the layer without its override.
    Payload overrideOne = Head9(1);
    BodyLayer(overrideOne, 0, 0, {}, 1);
    Payload overrideTwo = Head9(1);
    BodyLayer(overrideTwo, 0, 0, {}, 2);
    Payload hugeMesh = Head9(1);
    // Announces nearly 4 GiB for the packed triangle. Deflate expands by about 1032 to 1 at most,
    // so these few bytes cannot fill it. The case expects a read error, not the uncompress error
    // of the next one.
    BodyLayer(hugeMesh, 0, 0xfffffff0u, packed);
    Payload brokenMesh = Head9(1);
    // Keeps the length of the real packed data, so the record is framed correctly and the failure
    // has to come from inflating.
    std::vector<std::uint8_t> noise(packed.size(), 0x5a);
    BodyLayer(brokenMesh, 0, static_cast<std::uint32_t>(RawTriangle().size()), noise);
    Payload hugeTable = Head9(1);
    // 0x20000000 radii of 8 bytes need 0x100000000 bytes, which wraps to 0 in 32 bits; a length
    // check in 32-bit arithmetic would let this table through. A single radius follows the count.
    hugeTable.Put(std::int32_t(0)).Put(std::int32_t(1)).Put(0.0).Put(std::uint32_t(0x20000000)).Put(2.0);
    // Version 1: name, visible, colour, matrix, pivot, model name, layer count, layers without
    // angle, rotation, override or file fields.
    Payload version1;
    version1.Text(L"Old").Put(std::uint8_t(1)).Put(std::uint32_t(0x0000ff)).Identity();
    version1.Put(1.0f).Put(2.0f).Put(3.0f).Text(L"Old model").Put(std::uint32_t(1));
    version1.Put(std::int32_t(0)).Put(std::int32_t(1)).Put(0.0).Put(std::uint32_t(2)).Put(2.0).Put(1.5);
    version1.Put(std::uint32_t(1)).Put(6.0);
    Payload version1Cut = version1;
    // The last field is an 8-byte height, so taking off 4 bytes leaves half of it and keeps the
    // fields before it whole.
    version1Cut.bytes.resize(version1Cut.bytes.size() - 4);
    Payload unbuildable = Head9(1);
    unbuildable.Put(std::int32_t(0)).Put(std::int32_t(1)).Put(0.0).Put(std::uint32_t(2)).Put(2.0).Put(2.0);
    // A NaN is still a complete field, so the record can be read to its end and the failure comes
    // from building the mesh, hence the Generate() message instead of a read error.
    unbuildable.Put(std::uint32_t(1)).Put(std::numeric_limits<double>::quiet_NaN());
    unbuildable.Put(0.0).Put(0.0).Put(std::uint8_t(0)).Put(0.0).Text(L"").Put(std::uint32_t(0)).Put(std::uint32_t(0));

    const Case cases[] = {
        {"version 9 with bytes after the last layer", 0xf09, trailing, true, ""},
        {"version 9 with a layer the definition lacks", 0xf09, unknownLayer, true, ""},
        {"version 9 ending after the matrix", 0xf09, shortChunk, true, ""},
        {"version 9 with a packed mesh", 0xf09, withMesh, true, ""},
        {"version 9 with an override flag of 1", 0xf09, overrideOne, true, "", true},
        {"version 9 with an override flag of 2", 0xf09, overrideTwo, true, "", false},
        {"version 9 announcing a mesh its packed bytes cannot hold", 0xf09, hugeMesh, false, "read error(36)"},
        {"version 9 with a mesh that does not inflate", 0xf09, brokenMesh, false, "uncompress error"},
        {"version 9 with a radius table past the chunk", 0xf09, hugeTable, false, "read error(23)"},
        {"version 9 with a profile that cannot be built", 0xf09, unbuildable, false, "Generate() implant error"},
        {"version 1", 0xf01, version1, true, ""},
        {"version 1 cut in its last height", 0xf01, version1Cut, false, "read error(16)"},
    };
    for (const Case& c : cases) {
        // The log grows through the loop. Without this mark, a message left by an earlier case
        // could satisfy the check of a later one.
        const qint64 logStart = NewLog().size();
        Study loaded(false);
        const bool ok = LoadInto(loaded, WriteFile("hand", StudyWith(c.id, c.payload)));
        // The second branch is a temporary, so the whole expression yields a copy of the pointer
        // list, kept alive by the reference; the implants stay with loaded. The count check covers
        // a load that leaves no scene.
        const std::vector<Implants::Implant*>& implants =
            loaded.GetGeometryCount() > 0 ? loaded.GetGeometry(0)->GetImplants() : std::vector<Implants::Implant*>{};
        EXPECT_EQ(ok && implants.size() == 1, c.loads) << c.what;
        // The first character is read to see whether a message is expected, so a case without one
        // needs an empty string and not a null pointer.
        if (*c.logged) {
            EXPECT_TRUE(NewLog().mid(logStart).contains(c.logged)) << c.what << "\n" << NewLog().mid(logStart).constData();
        }
        if (!ok || implants.size() != 1)
            continue;
        const Implants::Implant& implant = *implants[0];
        Implants::ImplantParameters& state = const_cast<Implants::Implant&>(implant).GetImplantParameters();
        const Implants::ImplantSettings& d = *implant.GetDefinition();
        if (c.id == 0xf01) {
            // Fields version 1 lacks keep the values of a new implant.
            EXPECT_EQ(state.toothNumber, -1);
            EXPECT_FALSE(state.leadingImplant);
            EXPECT_EQ(d.GetProducer(), L"");
            EXPECT_EQ(d.GetName(), L"Old model");
            EXPECT_EQ(d.GetLayer(0)->GetRadii(), (std::vector<double>{2.0, 1.5}));
            continue;
        }
        // Cases are told apart by payload length. This chunk has 24 + 1 + 4 + 128 = 157 bytes and
        // the version 9 head alone has 251, so no other version 9 case matches; a new case must
        // not share the length.
        if (c.payload.bytes.size() == shortChunk.bytes.size()) {
            EXPECT_EQ(implant.GetName(), L"Short");
            EXPECT_EQ(state.toothNumber, -1);
            // The chunk stores 0x0000ff, so red is the lowest byte of a stored colour.
            EXPECT_NEAR(state.color.r, 1.0f, 1e-6f);
            continue;
        }
        // The visible byte counts as set for any non-zero value in version 9.
        EXPECT_TRUE(state.visible) << c.what;
        EXPECT_EQ(state.toothNumber, 21) << c.what;
        EXPECT_EQ(d.GetBoneLevelOffset(), 0.5) << c.what;
        EXPECT_EQ(d.GetLayer(0)->GetHeights(), std::vector<double>{10.0}) << c.what;
        EXPECT_EQ(d.GetLayer(42), nullptr) << c.what;
        EXPECT_EQ(d.GetLayer(0)->HasOverride(), c.overridden) << c.what;
        if (c.overridden) {
            EXPECT_EQ(d.GetLayer(0)->GetOverride(), OverrideValue) << c.what;
        }
        // hugeMesh and brokenMesh have this length too, but they are expected to fail and so to
        // leave the loop body earlier.
        if (c.payload.bytes.size() == withMesh.bytes.size()) {
            EXPECT_EQ(d.GetLayer(0)->GetMeshData(), RawTriangle());
        }
    }
}

} // namespace
} // namespace Tovo::Studies::Test
