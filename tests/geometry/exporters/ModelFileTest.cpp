// The model file reader against files written by an independent writer (make_model_file.py).
#include "tests/geometry/MeshCutTestSupport.h"
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include <QJsonArray>

#include <cmath>
#include <fstream>

namespace Tovo::Test {
namespace {

using Geometry::GeometryObject;

// Seven vertices; vertex 6 is used by no face. Faces of the current layout: (a, b, c, jaw, index).
QJsonObject SampleMesh()
{
    // Faces below share vertices 0 to 4 across different objects, which forces the reader to give
    // each object its own copies.
    QJsonArray vertices{JsonRow({1, 2, 3}),   JsonRow({4, 5, 6}),   JsonRow({7, 8, 9}),    JsonRow({10, 11, 12}),
                        JsonRow({-1, -2, -3}), JsonRow({20, 0, 0}), JsonRow({99, 99, 99})};
    QJsonArray faces{
        JsonRow({0, 1, 2, 0x00, 0}),   // code 0: maxilla
        JsonRow({3, 4, 5, 0x81, 0}),   // code 256, smooth: mandible
        JsonRow({0, 2, 3, 0x01, 41}),  // code 297: lower tooth 41 (shares vertices with the others)
        JsonRow({1, 2, 3, 0x80, 7}),   // code 7: maxilla gum, smooth
        JsonRow({2, 3, 4, 0x01, 0}),   // code 256
    };
    return QJsonObject{{"vertices", vertices}, {"faces", faces}};
}

// The optional argument lets a test replace the geometry or add fields that make the writer
// produce a damaged mesh chunk.
QJsonObject MeshChunk(QJsonObject mesh = SampleMesh())
{
    return QJsonObject{{"mesh", mesh}};
}

// The payload is described by a record count instead of bytes, for tests that need a chunk of
// whole records but do not look at its values.
QJsonObject Records(int id, int count, int seed = 1)
{
    return QJsonObject{{"id", id}, {"records", count}, {"seed", seed}};
}

// Spelling out the payload allows sizes that are not a whole record, and ids that the reader does
// not know.
QJsonObject Hex(int id, const char* hex)
{
    return QJsonObject{{"id", id}, {"hex", hex}};
}

// The scene position of a file point: a quarter turn about z.
Math::Point ScenePoint(float x, float y, float z)
{
    // For example, file point (1, 2, 3) is expected at (-2, 1, 3). Lengths and orientation are
    // unchanged, so windings and volumes carry over.
    return Math::Point(-y, x, z);
}

void ExpectNear(const Math::Point& actual, const Math::Point& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Whether the object has a face with these corner positions (in this cyclic order).
bool HasFace(const GeometryObject& object, const Math::Point& a, const Math::Point& b, const Math::Point& c)
{
    // Corner 0 is compared with a, 1 with b and 2 with c, so pass the corners starting from the
    // one the file lists first. Positions must be equal exactly, without a tolerance.
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const Geometry::Face& face = object.GetFaces()[f];
        const Geometry::Vertex* v = object.GetVertices();
        if (v[face.corners[0]].position == a && v[face.corners[1]].position == b && v[face.corners[2]].position == c)
            return true;
    }
    return false;
}

class ModelFileTest : public ExportersFixture {
protected:
    bool Load(const QString& name) { return scene.LoadTOVOFile(Path(name).toStdWString(), nullptr); }

    // Patches one byte of a written file.
    void FlipByte(const QString& name, qint64 offset)
    {
        // The byte is read first and the position set back, since reading moves it on by one. XOR
        // with 0x10 always gives a different value, so the change cannot be lost by chance. The
        // file is closed when the object goes out of scope, before the test loads it.
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(offset);
        char byte = 0;
        file.getChar(&byte);
        file.seek(offset);
        file.putChar(static_cast<char>(byte ^ 0x10));
    }

    Geometry::Geometry scene;
};

// ---- Versions: every object of the mesh chunk, named, coloured and placed by its code ----

TEST_F(ModelFileTest, CurrentLayoutSplitsFacesIntoOneObjectPerCode)
{
    // Both versions use the same five-value faces and must give identical scenes.
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        Geometry::Geometry fresh;
        // The mesh chunk stands between other chunks, one of them with the unknown id 4242, so the
        // reader must step over each by its size to find the next.
        WriteModelFile("v.t3m", {{"version", version},
                                 {"chunks", QJsonArray{Records(770, 2), MeshChunk(), Records(1100, 3),
                                                       Hex(4242, "00112233"), Records(2000, 1)}}});
        ASSERT_TRUE(fresh.LoadTOVOFile(Path("v.t3m").toStdWString(), nullptr));

        const std::vector<GeometryObject*>& objects = fresh.GetObjects();
        ASSERT_EQ(objects.size(), 4u);
        // Ids are the codes 0, 7, 256 and 297 shifted left by 8 bits, in ascending order; 297 << 8
        // is 0x12900. The order in which the faces first appear in the file, 0, 256, 297, 7, is
        // not kept.
        const int ids[] = {0, 7 << 8, 0x10000, 0x12900};
        const wchar_t* names[] = {L"Maxilla", L"Maxilla", L"Mandible", L"Tooth: 41"};
        const int faces[] = {1, 1, 2, 1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(objects[i]->GetObjectId(), ids[i]);
            EXPECT_EQ(objects[i]->GetName(), names[i]);
            EXPECT_EQ(objects[i]->GetFaceCount(), faces[i]);
            // Ids from 0x10000 up belong to the lower jaw, so the mandible and tooth 41 move with
            // the articulator and the upper objects do not.
            EXPECT_EQ(objects[i]->GetParameters()->movesWithArticulator, ids[i] >= 0x10000);
        }
        // Gum colour for code 7; the default elsewhere.
        EXPECT_FLOAT_EQ(objects[1]->GetParameters()->color.r, 233.0f / 255.0f);
        EXPECT_FLOAT_EQ(objects[1]->GetParameters()->color.g, 188.0f / 255.0f);
        EXPECT_FLOAT_EQ(objects[0]->GetParameters()->color.r, Geometry::GeometryObjectParameters().color.r);
        // Only used vertices, each object with its own copies; the unused vertex is dropped.
        EXPECT_EQ(objects[2]->GetVertexCount(), 4);
        // File faces 1 and 4 have jaw bytes 0x81 and 0x01 yet share one object, as bit 7 only
        // marks a smooth face. Together they use vertices 2, 3, 4 and 5, which gives the count of
        // four.
        EXPECT_TRUE(HasFace(*objects[2], ScenePoint(10, 11, 12), ScenePoint(-1, -2, -3), ScenePoint(20, 0, 0)));
        EXPECT_TRUE(HasFace(*objects[2], ScenePoint(7, 8, 9), ScenePoint(10, 11, 12), ScenePoint(-1, -2, -3)));
        EXPECT_TRUE(HasFace(*objects[3], ScenePoint(1, 2, 3), ScenePoint(7, 8, 9), ScenePoint(10, 11, 12)));
        // The flag comes from bit 7 of each face's jaw byte: 0x00 for the maxilla face, 0x80 for
        // the gum face.
        EXPECT_EQ(objects[0]->GetFaces()[0].flags & Geometry::Face::SmoothFlag, 0);
        EXPECT_EQ(objects[1]->GetFaces()[0].flags & Geometry::Face::SmoothFlag, Geometry::Face::SmoothFlag);
        // A tooth object finishes the segmentation; the digest matched, so the model is original.
        EXPECT_EQ(fresh.GetParameters().segmentationStage, 5);
        EXPECT_TRUE(fresh.IsModelOriginal());
        EXPECT_EQ(fresh.GetModelFileName(), L"v.t3m");
        // The face tables live only while the file loads.
        EXPECT_TRUE(fresh.GetModelFileFaceIndices().empty());
        EXPECT_EQ(fresh.GetModelFileFaceOrder(0), nullptr);
    }
}

// In this layout a face ends with its jaw byte and has no index, so faces can be divided by jaw
// but not by tooth.
TEST_F(ModelFileTest, VersionOneReadsOnlyTheMeshWithJawCodes)
{
    QJsonObject mesh = SampleMesh();
    QJsonArray faces;
    for (const QJsonValue face : mesh["faces"].toArray()) {
        QJsonArray oldFace = face.toArray();
        // Dropping the index turns (0, 2, 3, 0x01, 41) into (0, 2, 3, 0x01), a plain mandible
        // face.
        oldFace.removeLast();
        faces.append(oldFace);
    }
    mesh["faces"] = faces;
    // Chunk 9998 would be read in the current versions; here it is skipped, yet digested chunks
    // still take part in the integrity digest.
    WriteModelFile("v1.t3m", {{"version", 1},
                              {"chunks", QJsonArray{MeshChunk(mesh), Hex(9998, "05000000"), Records(1400, 2),
                                                    Records(1410, 1), Records(1000, 1)}}});
    ASSERT_TRUE(Load("v1.t3m"));
    ASSERT_EQ(scene.GetObjects().size(), 2u);
    EXPECT_EQ(scene.GetObjects()[0]->GetObjectId(), 0);
    // The former gum face joins the maxilla, giving 2 faces, and the former tooth face joins the
    // mandible, giving 3.
    EXPECT_EQ(scene.GetObjects()[0]->GetFaceCount(), 2);
    EXPECT_EQ(scene.GetObjects()[1]->GetObjectId(), 0x10000);
    EXPECT_EQ(scene.GetObjects()[1]->GetFaceCount(), 3);
    // With no index there is no tooth object, so the segmentation stage stays at its start.
    EXPECT_EQ(scene.GetParameters().segmentationStage, 0);
    EXPECT_TRUE(scene.IsModelOriginal());
}

// A file without chunks is still valid. Without a stored digest to compare with, the scene does
// not count as original.
TEST_F(ModelFileTest, HeaderOnlyFileGivesAnEmptySceneThatIsNotOriginal)
{
    WriteModelFile("empty.t3m", {{"version", 4}, {"digest", "none"}});
    ASSERT_TRUE(Load("empty.t3m"));
    EXPECT_TRUE(scene.GetObjects().empty());
    EXPECT_FALSE(scene.IsModelOriginal());
}

// ---- The integrity digest ----

TEST_F(ModelFileTest, DigestDecidesWhetherTheModelIsOriginal)
{
    // One file per row: the writer stores a matching digest for "good", a differing one for "bad"
    // and no digest chunk for "none".
    struct Case {
        const char* name;
        QJsonArray chunks;
        const char* digest;
        int flipChunk;      // index of the chunk whose payload gets one byte changed, -1 none
        bool original;
    };
    // A changed byte matters when its chunk takes part in the digest, as in chunk 1000, and not
    // when the chunk is skipped, as in chunk 4242. A chunk 1100 of four bytes is too short for a
    // record and is left out of the digest, so the model stays original.
    const Case cases[] = {
        {"all digested kinds", {MeshChunk(), Records(770, 1), Records(1000, 2), Records(1100, 2), Records(1400, 1),
                                Records(1410, 3), Records(2000, 1)}, "good", -1, true},
        {"several chunks of one kind", {Records(1100, 1, 1), MeshChunk(), Records(1100, 2, 2)}, "good", -1, true},
        {"empty digested chunk", {MeshChunk(), Records(1400, 0)}, "good", -1, true},
        {"partial record is not digested", {MeshChunk(), Hex(1100, "01020304")}, "good", -1, true},
        {"stored digest differs", {MeshChunk(), Records(770, 1)}, "bad", -1, false},
        {"no digest chunk", {MeshChunk(), Records(770, 1)}, "none", -1, false},
        {"byte of a digested chunk changed", {MeshChunk(), Records(1000, 1)}, "good", 1, false},
        {"byte of a skipped chunk changed", {MeshChunk(), Hex(4242, "0102030405")}, "good", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry::Geometry fresh;
        // The writer returns a table of the chunks with their offsets, which is how the byte to
        // change is found.
        const QJsonObject table = WriteModelFile("d.t3m", {{"chunks", c.chunks}, {"digest", c.digest}});
        // The offset points at the chunk's 8-byte header, id and size; adding 8 + 2 reaches the
        // third byte of the payload, so the header stays intact and the chunk is still found.
        if (c.flipChunk >= 0)
            FlipByte("d.t3m", table["chunks"].toArray()[c.flipChunk].toObject()["offset"].toInt() + 8 + 2);
        ASSERT_TRUE(fresh.LoadTOVOFile(Path("d.t3m").toStdWString(), nullptr));
        // A digest that does not match changes the original mark but does not fail the load or
        // drop objects.
        EXPECT_EQ(fresh.GetObjects().size(), 4u);
        EXPECT_EQ(fresh.IsModelOriginal(), c.original);
    }
}

TEST_F(ModelFileTest, ModelStopsBeingOriginalWhenTheSceneChanges)
{
    WriteModelFile("m.t3m", {{"chunks", QJsonArray{MeshChunk()}}});
    ASSERT_TRUE(Load("m.t3m"));
    // The mark must be true first, otherwise the false answer after the change would prove
    // nothing.
    ASSERT_TRUE(scene.IsModelOriginal());
    // The coordinate is written straight into the vertex array after a first answer was given, so
    // the second call must not simply repeat that answer.
    scene.GetObjects()[0]->GetVertices()[0].position.x += 1.0f;
    EXPECT_FALSE(scene.IsModelOriginal());
}

TEST_F(ModelFileTest, LongRunsOfEmptyAndUnknownChunksAroundTheReadOnes)
{
    // Thousands of empty and odd-sized chunks without a reader (a damaged or half-zeroed file)
    // run across many read-ahead blocks, with the read and digested chunks between them.
    const auto run = [](QJsonArray& chunks, int count) {
        // Six chunks of every seven are bare 8-byte headers and one carries five more bytes, 61
        // bytes per seven chunks. Headers therefore drift across block boundaries instead of
        // staying aligned. The first run of 20000 chunks takes 174285 bytes, 2857 of its chunks
        // having a payload.
        for (int k = 0; k < count; ++k)
            chunks.append(k % 7 == 3 ? Hex(4242, "0102030405") : Hex(0, ""));
    };
    QJsonArray chunks;
    run(chunks, 20000);
    chunks.append(QJsonObject{{"text", QJsonObject{{"id", 6200}, {"text", "after the zeros"}}}});
    run(chunks, 9001);
    chunks.append(MeshChunk());
    run(chunks, 12345);
    chunks.append(Records(1000, 2));
    run(chunks, 777);
    WriteModelFile("runs.t3m", {{"chunks", chunks}, {"digest", "good"}});
    ASSERT_TRUE(Load("runs.t3m"));
    // Four objects, the text and a matching digest show that no chunk was lost or read twice
    // between the runs.
    EXPECT_EQ(scene.GetObjects().size(), 4u);
    EXPECT_EQ(scene.GetModelInfoText(), L"after the zeros");
    EXPECT_TRUE(scene.IsModelOriginal());

    // The same runs ending in a chunk whose size reaches past the file's end.
    chunks.append(QJsonObject{{"id", 0}, {"hex", ""}, {"size", 64}});
    // With no digest chunk behind it, the last chunk claims 64 bytes and none follow, so the size
    // check must fail even after a long run of good headers.
    WriteModelFile("runs-cut.t3m", {{"chunks", chunks}, {"digest", "none"}});
    Geometry::Geometry second;
    EXPECT_FALSE(second.LoadTOVOFile(Path("runs-cut.t3m").toStdWString(), nullptr));
    EXPECT_EQ(LastLogMessage(), "Geometry::LoadTOVOFile chunk size error (2)");
}

// ---- Files that are not model files, truncated files and forged sizes ----

TEST_F(ModelFileTest, UnknownHeaderIsRejected)
{
    // Versions 1, 3 and 4 load in the other tests; the neighbours 0, 2 and 5 must not be taken for
    // any of them.
    const std::pair<const char*, QJsonObject> cases[] = {
        {"other magic", {{"magic", "T3X"}, {"version", 3}}},
        {"version 2", {{"version", 2}}},
        {"version 5", {{"version", 5}}},
        {"version 0", {{"version", 0}}},
    };
    for (const auto& [name, description] : cases) {
        SCOPED_TRACE(name);
        QJsonObject withMesh = description;
        // A sound mesh is added to every case, so the header is the one thing that can cause the
        // rejection.
        withMesh["chunks"] = QJsonArray{MeshChunk()};
        WriteModelFile("h.t3m", withMesh);
        EXPECT_FALSE(Load("h.t3m"));
        EXPECT_EQ(LastLogMessage(), "Unknown Tovo model file");
        EXPECT_TRUE(scene.GetObjects().empty());
    }
    QFile shortFile(Path("short.t3m"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // Two bytes are fewer than the three-letter magic, and the file gets the same message as a
    // wrong magic.
    shortFile.write("T3");
    shortFile.close();
    EXPECT_FALSE(Load("short.t3m"));
    EXPECT_EQ(LastLogMessage(), "Unknown Tovo model file");
}

TEST_F(ModelFileTest, MissingOrEmptyFileFailsWithoutLogLine)
{
    QFile empty(Path("empty.t3m"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(Load("empty.t3m"));
    EXPECT_FALSE(Load("missing.t3m"));
    // Not even the "Loading Tovo model from" line is written, so both failures come before the
    // first log message.
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(ModelFileTest, DamagedMeshChunkFailsWithItsReadError)
{
    // Starts from the sample mesh and overrides single fields, so that each case has one kind of
    // damage and the rest of the chunk stays valid.
    const auto mesh = [](std::initializer_list<std::pair<const char*, QJsonValue>> changes) {
        QJsonObject m = SampleMesh();
        for (const auto& [key, value] : changes)
            m[key] = value;
        return m;
    };
    QJsonObject badIndex = SampleMesh();
    QJsonArray faces = badIndex["faces"].toArray();
    // The sample has seven vertices, numbered 0 to 6, which makes 7 the first corner number out of
    // range.
    faces.append(JsonRow({0, 1, 7, 0, 0}));
    badIndex["faces"] = faces;

    struct Case {
        const char* name;
        QJsonArray chunks;
        // Length in bytes at which the written file is cut; 0 leaves it whole. The first case
        // keeps the 16 bytes before the first chunk, its 8-byte header and 10 bytes of payload.
        int truncate;
        const char* message;
    };
    // A size of -8 would take the reader back to the start of the same 8-byte header, so negative
    // sizes must be refused before moving on. The sample's block is 7 * 12 + 5 * 14 = 154 bytes:
    // dropping 14 leaves 140, one face too few for the counts, while a claimed 200 is more than
    // the data inflates to. A claim of 0x7FFFFFFF must end in the same error.
    const Case cases[] = {
        {"file ends inside the mesh chunk", {MeshChunk()}, 16 + 8 + 10, "Geometry::LoadTOVOFile chunk size error (2)"},
        {"negative chunk size", {QJsonObject{{"id", 4242}, {"hex", "00"}, {"size", -8}}, MeshChunk()}, 0,
         "Geometry::LoadTOVOFile chunk size error (1)"},
        {"chunk longer than the file", {QJsonObject{{"id", 4242}, {"hex", "00"}, {"size", 0x7FFFFFF0}}}, 0,
         "Geometry::LoadTOVOFile chunk size error (2)"},
        {"payload too short for the counts", {QJsonObject{{"mesh", SampleMesh()}, {"size", 10}}}, 0,
         "Geometry::LoadCompressedTOVOData read error (3)"},
        {"compressed size beyond the payload", {MeshChunk(mesh({{"compressed_size", 100000}}))}, 0,
         "Geometry::LoadCompressedTOVOData read error (5)"},
        {"negative block size", {MeshChunk(mesh({{"uncompressed_size", -5}}))}, 0,
         "Geometry::LoadCompressedTOVOData read error (6)"},
        {"block too small for the counts", {MeshChunk(mesh({{"drop_block_bytes", 14}, {"uncompressed_size", 140}}))},
         0, "Geometry::LoadCompressedTOVOData read error (6)"},
        {"corner names no vertex", {MeshChunk(badIndex)}, 0, "Geometry::LoadCompressedTOVOData read error (7)"},
        {"block inflates shorter than said", {MeshChunk(mesh({{"uncompressed_size", 200}}))}, 0,
         "Geometry::LoadCompressedTOVOData uncompress error (2)"},
        {"forged huge block size", {MeshChunk(mesh({{"uncompressed_size", 0x7FFFFFFF}}))}, 0,
         "Geometry::LoadCompressedTOVOData uncompress error (2)"},
        {"zlib stream cut short", {MeshChunk(mesh({{"compressed_size", 20}}))}, 0,
         "Geometry::LoadCompressedTOVOData uncompress error "},
        {"second mesh chunk", {MeshChunk(), MeshChunk()}, 0, "Geometry::LoadCompressedTOVOData read error (8)"},
        {"digested chunk 2000 of the wrong size", {MeshChunk(), Hex(2000, "0000")}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry::Geometry fresh;
        // A digest chunk at the end keeps the file from ending inside the damaged chunk.
        WriteModelFile("bad.t3m", {{"chunks", c.chunks}, {"truncate", c.truncate}, {"digest", "good"}});
        // The log is removed after writing the file and before loading it, so the last message
        // read below cannot come from an earlier case.
        QFile::remove(QString::fromStdWString(Utils::GetLogFileName()));
        EXPECT_FALSE(fresh.LoadTOVOFile(Path("bad.t3m").toStdWString(), nullptr));
        // An empty message stands for a failure without a line of its own; the last line is then
        // the one written when the load began.
        if (*c.message)
            EXPECT_EQ(LastLogMessage(), c.message);
        else
            EXPECT_EQ(LastLogMessage(), "Loading Tovo model from '" + Path("bad.t3m").toStdString() + "'");
    }
}

TEST_F(ModelFileTest, EndOfFileInsideAChunkHeader)
{
    // Leaving out the digest makes the mesh the last chunk, so the bytes appended below begin
    // exactly where the next chunk id would.
    WriteModelFile("tail.t3m", {{"chunks", QJsonArray{MeshChunk()}}, {"digest", "none"}});
    QFile file(Path("tail.t3m"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\x01\x02", 2);
    file.close();
    // Fewer than four bytes of an id end the chunk stream normally.
    EXPECT_TRUE(Load("tail.t3m"));
    // The two stray bytes do not spoil what was read before them.
    EXPECT_EQ(scene.GetObjects().size(), 4u);

    ASSERT_TRUE(file.open(QIODevice::Append));
    // Appended after the earlier two, these make five bytes: a full four-byte id and one byte of
    // the size.
    file.write("\x03\x04\x05", 3);
    file.close();
    // An id without its size is a cut-off chunk.
    Geometry::Geometry second;
    EXPECT_FALSE(second.LoadTOVOFile(Path("tail.t3m").toStdWString(), nullptr));
    EXPECT_EQ(LastLogMessage(), "Geometry::LoadTOVOFile read error (1)");
}

// ---- A closed model mesh as the scene gets it ----

TEST_F(ModelFileTest, ClosedMeshKeepsTheSceneWindingAndCutsIntoClosedParts)
{
    // A model file holds the scene's meshes: a closed jaw-like mesh in the scene's winding,
    // written at the file positions that the reader's quarter turn brings back.
    const auto source = SceneNoisyTorus(120, 24, 0.3f);
    // Vertices and faces are copied in their own order, so corner numbers stay valid and each face
    // keeps its winding.
    QJsonArray vertices, faces;
    for (int v = 0; v < source->GetVertexCount(); ++v) {
        const Math::Point& p = source->GetVertices()[v].position;
        // This is the reverse of the reader's turn: scene point (1, 2, 3) is written as (2, -1,
        // 3), which the reader brings back to (1, 2, 3).
        vertices.append(JsonRow({p.y, -p.x, p.z}));
    }
    for (int f = 0; f < source->GetFaceCount(); ++f) {
        const auto& c = source->GetFaces()[f].corners;
        // Jaw byte 1 and index 0 put every face into the mandible, so the closed mesh is not split
        // into open pieces.
        faces.append(JsonRow({double(c[0]), double(c[1]), double(c[2]), 0x01, 0}));
    }
    WriteModelFile("jaw.t3m", {{"chunks", QJsonArray{MeshChunk(QJsonObject{{"vertices", vertices}, {"faces", faces}})}}});
    ASSERT_TRUE(Load("jaw.t3m"));
    ASSERT_EQ(scene.GetObjects().size(), 1u);
    GeometryObject& jaw = *scene.GetObjects().front();
    ASSERT_EQ(jaw.GetFaceCount(), source->GetFaceCount());
    // The volume is signed, so a reversed winding would change its sign and fail here; the
    // tolerance is relative, to allow for float rounding whatever the size of the mesh.
    EXPECT_NEAR(jaw.GetSignedVolume(), source->GetSignedVolume(), 1e-5 * std::fabs(source->GetSignedVolume()));
    ExpectPlaneCutsClosed(jaw, 24);
}

// ---- The face tables that later chunks address faces through ----

TEST_F(ModelFileTest, FaceTablesAddressEveryFileFaceAfterSorting)
{
    // A strip of faces at growing distances, written far-to-near and interleaved between two
    // objects, so the sort reorders both objects.
    QJsonArray vertices;
    QJsonArray faces;
    const int count = 24;
    for (int i = 0; i < count; ++i) {
        // Runs from 100 for the first face down to 8 for the last, so the file order is the
        // reverse of the nearest-first order.
        const double d = 100.0 - 4.0 * i;
        vertices.append(JsonRow({d, 0, 0}));
        vertices.append(JsonRow({d + 1, 1, 0}));
        vertices.append(JsonRow({d, 1, 1}));
        // The jaw depends on i modulo 3 and the index on its parity, so neighbouring faces go to
        // different objects: i = 0, 1, 2, 3 give the codes 261, 0, 5 and 256. Each face has three
        // vertices of its own, numbered 3i to 3i + 2.
        faces.append(JsonRow({3.0 * i, 3.0 * i + 1, 3.0 * i + 2, i % 3 == 0 ? 1.0 : 0.0, i % 2 == 0 ? 5.0 : 0.0}));
    }
    const QJsonObject table = WriteModelFile(
        "tables.t3m", {{"chunks", QJsonArray{MeshChunk({{"vertices", vertices}, {"faces", faces}})}}});
    const QJsonObject chunk = table["chunks"].toArray()[0].toObject();

    std::ifstream stream(Path("tables.t3m").toStdString(), std::ios::binary);
    // The mesh loader expects the stream at the payload, past the 8-byte chunk header. It is
    // called directly here because a full LoadTOVOFile clears the face tables before it returns.
    stream.seekg(chunk["offset"].toInt() + 8);
    ASSERT_TRUE(scene.LoadCompressedTOVOData(stream, chunk["size"].toInt(), chunk["offset"].toInt(), nullptr, false));

    // Both tables are indexed by the face's number in the file: one gives the object id, the other
    // the face's place in that object after sorting.
    const std::vector<int>& indices = scene.GetModelFileFaceIndices();
    const std::vector<int>& objects = scene.GetModelFileFaceObjects();
    ASSERT_EQ(indices.size(), static_cast<size_t>(count));
    ASSERT_EQ(objects.size(), static_cast<size_t>(count));
    // Counts, for each object, how many of its faces have been met so far in file order.
    std::map<int, int> fileOrderPosition;
    for (int f = 0; f < count; ++f) {
        SCOPED_TRACE(f);
        const GeometryObject* object = scene.GetGeometryObject(objects[f]);
        ASSERT_NE(object, nullptr);
        // These range checks must stop the test before the index is used on the object's face
        // array.
        ASSERT_GE(indices[f], 0);
        ASSERT_LT(indices[f], object->GetFaceCount());
        const Geometry::Face& face = object->GetFaces()[indices[f]];
        const double d = 100.0 - 4.0 * f;
        // Each face has its own distance d, so matching corners prove that the table leads to file
        // face f and not to another face of the same object.
        ExpectNear(object->GetVertices()[face.corners[0]].position, ScenePoint(static_cast<float>(d), 0, 0));
        ExpectNear(object->GetVertices()[face.corners[2]].position, ScenePoint(static_cast<float>(d), 1, 1));
        // The object's own file-order table agrees with the scene's table.
        const std::vector<int>* order = scene.GetModelFileFaceOrder(objects[f]);
        ASSERT_NE(order, nullptr);
        // The counter starts at 0 for an object met for the first time and moves on after use.
        // Object 0 has file faces 1, 5, 7 and so on, which must match entries 0, 1 and 2 of its
        // own table.
        EXPECT_EQ((*order)[static_cast<size_t>(fileOrderPosition[objects[f]]++)], indices[f]);
    }
    // Nearest face first in every object.
    for (const GeometryObject* object : scene.GetObjects()) {
        // The file's x, which holds the distance, becomes the scene's y after the quarter turn, so
        // y of the first corner is compared.
        const Geometry::Vertex* v = object->GetVertices();
        for (int f = 1; f < object->GetFaceCount(); ++f)
            EXPECT_LE(std::fabs(v[object->GetFaces()[f - 1].corners[0]].position.y),
                      std::fabs(v[object->GetFaces()[f].corners[0]].position.y));
    }
}

} // namespace
} // namespace Tovo::Test
