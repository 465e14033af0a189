// The model file's object and scene chunks (tooth points, names and colours, states, grid, X-ray
// planes, tooth contours, texts and counters), in files written by the independent writer
// (make_model_file.py) from the chunks' record tables.
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Grid.h"
#include "tovo/geometry/Vertex.h"

#include <QJsonArray>

namespace Tovo::Test {
namespace {

// Each test describes a model file as a list of chunks, has the writer produce it on disk, loads
// it with LoadTOVOFile and checks the resulting scene. The mesh chunk matters most: it creates the
// objects and the file face numbers that the tooth, state and contour records refer to.
// Coordinates are written in file axes and expected in scene axes, a quarter turn about z apart.
// The last test feeds cut-off records and bad face numbers and expects a failed load with a
// particular log line.
constexpr int Maxilla = 0;
constexpr int Mandible = 0x10000;
// An object id is the face code shifted left by 8 bits, and the code is 256 for the lower jaw plus
// the index byte. Here 256 + 41 = 297, and 297 << 8 = 0x12900; index 0 gives the mandible's
// 0x10000.
constexpr int LowerTooth41 = (256 + 41) << 8;

QJsonObject Of(const char* key, const QJsonValue& value)
{
    return QJsonObject{{key, value}};
}

// Rows may differ in length between uses: three numbers for a plain point, four where a contour
// point also carries its file face number.
QJsonArray Points(std::initializer_list<std::initializer_list<double>> rows)
{
    QJsonArray out;
    for (const auto& row : rows)
        out.append(JsonRow(row));
    return out;
}

// File order: face 0 maxilla, faces 1 and 2 mandible, face 3 lower tooth 41 when withTooth.
QJsonObject Mesh(bool withTooth)
{
    QJsonArray vertices{JsonRow({0, 0, 0}), JsonRow({1, 0, 0}), JsonRow({0, 1, 0}), JsonRow({5, 5, 5})};
    QJsonArray faces{JsonRow({0, 1, 2, 0x00, 0}), JsonRow({0, 1, 3, 0x01, 0}), JsonRow({1, 2, 3, 0x01, 0})};
    // The tooth face is appended last, so faces 0 to 2 keep their file numbers with or without it,
    // and contour points can name the same faces in both meshes.
    if (withTooth)
        faces.append(JsonRow({0, 2, 3, 0x01, 41}));
    return Of("mesh", QJsonObject{{"vertices", vertices}, {"faces", faces}});
}

void ExpectPoint(const Math::Point& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}

class ModelFileSceneChunksTest : public ExportersFixture {
protected:
    // Version 4 is the default because version 1 files ignore the chunks after the mesh; a test
    // passes another version when that is its subject.
    bool Load(const QJsonArray& chunks, int version = 4)
    {
        WriteModelFile("m.t3m", {{"version", version}, {"chunks", chunks}});
        return scene.LoadTOVOFile(Path("m.t3m").toStdWString(), nullptr);
    }
    // A missing id is recorded as a failure, and the maxilla is returned in its place so that the
    // rest of the test can run without a null reference. This relies on the loaded mesh having a
    // maxilla face.
    const Geometry::GeometryObject& Object(int id)
    {
        const Geometry::GeometryObject* object = scene.GetGeometryObject(id);
        EXPECT_TRUE(object) << id;
        return object ? *object : *scene.GetGeometryObject(Maxilla);
    }
    Geometry::Geometry scene;
};

TEST_F(ModelFileSceneChunksTest, ObjectRecordsRefineTheirObjectsAndRecordsOfAbsentObjectsAreDropped)
{
    // The fourth point alone differs from the filler (9, 9, 9), so taking a neighbouring point of
    // the record would show in the result.
    const QJsonArray sevenPoints = Points({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {1, 2, 3}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    const QJsonArray chunks{
        Mesh(true),
        // Upper tooth 50 does not exist; the record after it is read normally.
        Of("tooth_geometry", QJsonArray{QJsonArray{0, 50, sevenPoints}, QJsonArray{1, 41, sevenPoints}}),
        // Bit 7 of the jaw byte is not part of the object code.
        Of("name_color", QJsonArray{QJsonArray{0x81, 0, "Lower jaw", JsonRow({0.1, 0.2, 0.3, 0.4})},
                                    QJsonArray{0, 77, "nobody", JsonRow({1, 1, 1, 1})}}),
        Of("object_state", QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{1, 0, 1}, QJsonArray{1, 41, 2}}),
    };
    ASSERT_TRUE(Load(chunks)) << Log().constData();

    // File point (1, 2, 3) becomes (-2, 1, 3) after the quarter turn. The maxilla keeps a zero
    // point, which shows that the record for the absent tooth 50 did not fall back to its jaw.
    ExpectPoint(Object(LowerTooth41).GetParameters()->toothPoint, -2.0f, 1.0f, 3.0f);
    ExpectPoint(Object(Maxilla).GetParameters()->toothPoint, 0.0f, 0.0f, 0.0f);

    // Jaw byte 0x81 without bit 7 is 1, so with index 0 the code is 256 and the record reaches the
    // mandible.
    const auto* mandible = Object(Mandible).GetParameters();
    EXPECT_EQ(mandible->name, L"Lower jaw");
    EXPECT_FLOAT_EQ(mandible->color.r, 0.1f);
    EXPECT_FLOAT_EQ(mandible->color.g, 0.2f);
    EXPECT_FLOAT_EQ(mandible->color.b, 0.3f);
    EXPECT_FLOAT_EQ(mandible->color.a, 0.4f);
    // Still maxilla, mandible and tooth 41: the records for indexes 50 and 77 created no objects.
    EXPECT_EQ(scene.GetObjects().size(), 3u);

    // State 1 hides; 0 and 2 change nothing; the saved visibility keeps the mesh chunk's value.
    EXPECT_TRUE(Object(Maxilla).GetParameters()->visible);
    EXPECT_FALSE(mandible->visible);
    EXPECT_TRUE(Object(Mandible).GetSavedVisible());
    EXPECT_TRUE(Object(LowerTooth41).GetParameters()->visible);
}

TEST_F(ModelFileSceneChunksTest, SceneChunksFillTheGridPlanesTextsAndCounters)
{
    const QJsonArray chunks{
        Mesh(false),
        Of("grid", QJsonObject{{"rotation", JsonRow({0, 0, 30})}, {"position", JsonRow({1, 2, 3})}}),
        Of("xray", JsonRow({1, 4.5, -2.5, 15})),
        Of("front_xray", JsonRow({0, 7, 8, 9})),
        Of("text", QJsonObject{{"id", 6200}, {"text", QStringLiteral("abc") + QChar(0) + "d"}}),
        Of("text", QJsonObject{{"id", 9990}, {"text", QStringLiteral("caf\u00e9")}}),
        Of("int32", QJsonObject{{"id", 9991}, {"value", -7}}),
        Of("int32", QJsonObject{{"id", 9998}, {"value", 12}}),
    };
    // The front picture's record has no value for Z, so a marker is set before loading, and the
    // later check proves that the load leaves it alone.
    const float frontZ = scene.GetParameters().frontXRayImagePositionZ = 3.25f;
    ASSERT_TRUE(Load(chunks)) << Log().constData();

    // The file's position turned a quarter about z; the rotation about z plus that quarter turn.
    const Geometry::GridState& grid = scene.GetGrid()->GetState();
    ExpectPoint(grid.position, -2.0f, 1.0f, 3.0f);
    EXPECT_NEAR(grid.rotation[0], 0.0f, 1e-4f);
    EXPECT_NEAR(grid.rotation[1], 0.0f, 1e-4f);
    // 30 degrees from the file plus the 90 of the quarter turn.
    EXPECT_NEAR(grid.rotation[2], 120.0f, 1e-3f);

    const Geometry::GeometryParameters& p = scene.GetParameters();
    EXPECT_EQ(p.currentImageIndex, 1);
    EXPECT_FLOAT_EQ(p.xRayImagePositionY, 4.5f);
    EXPECT_FLOAT_EQ(p.xRayImagePositionZ, -2.5f);
    EXPECT_FLOAT_EQ(p.xRayImageRotation, 15.0f);
    // The four values 0, 7, 8, 9 go to index, Y, X and rotation in that order; Y comes before X.
    EXPECT_EQ(p.currentFrontXRayImageIndex, 0);
    EXPECT_FLOAT_EQ(p.frontXRayImagePositionY, 7.0f);
    EXPECT_FLOAT_EQ(p.frontXRayImagePositionX, 8.0f);
    EXPECT_FLOAT_EQ(p.frontXRayImagePositionZ, frontZ);
    EXPECT_FLOAT_EQ(p.frontXRayImageRotation, 9.0f);

    // The text was written as "abc", a zero character and "d"; reading stops at the zero.
    EXPECT_EQ(scene.GetModelInfoText(), L"abc");
    EXPECT_EQ(scene.GetSecondModelText(), L"caf\u00e9");
    EXPECT_EQ(scene.GetIpaValue(), -7);
    EXPECT_EQ(scene.GetModificationCounter(), 12);
}

// Each contour row is x, y, z and a face number counted over the whole file, which the load turns
// into an object id and a face index within that object.
TEST_F(ModelFileSceneChunksTest, ToothContoursLandOnTheMeshFacesAndSetTheSegmentationStage)
{
    const QJsonArray chunks{
        Mesh(false),
        Of("tooth_contour", QJsonObject{{"tooth", 8}, {"points", Points({{1, 2, 3, 2}, {4, 5, 6, 0}})}}),
        Of("tooth_contour", QJsonObject{{"tooth", 9}, {"points", QJsonArray()}}),
    };
    ASSERT_TRUE(Load(chunks)) << Log().constData();

    // The contour of tooth 9 has no points and leaves no entry, while the other is found under its
    // file number 8.
    ASSERT_EQ(scene.GetToothContours().size(), 1u);
    const Contours::ToothContour* contour = scene.GetToothContours().at(8);
    EXPECT_EQ(contour->GetName(), L"Tooth: 21");
    EXPECT_TRUE(contour->IsFinished());
    ASSERT_EQ(contour->GetPoints().size(), 2u);
    ExpectPoint(contour->GetPoints()[0].point, -2.0f, 1.0f, 3.0f);
    // File face 2 is the mandible's second face: corners (1,0,0), (0,1,0), (5,5,5) in file axes.
    const Math::GeometryObjectPoint& onMandible = contour->GetPoints()[0];
    EXPECT_EQ(onMandible.objectId, Mandible);
    const Geometry::GeometryObject& mandible = Object(Mandible);
    ASSERT_LT(onMandible.index, mandible.GetFaceCount());
    const Geometry::Face& face = mandible.GetFaces()[onMandible.index];
    // The mandible's other face starts at (0, 0, 0), so this corner tells the two apart whatever
    // order the faces are stored in.
    ExpectPoint(mandible.GetVertices()[face.corners[0]].position, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(contour->GetPoints()[1].objectId, Maxilla);
    EXPECT_EQ(contour->GetPoints()[1].index, 0);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 1);

    // A scene whose teeth are segmented keeps stage 5.
    Geometry::Geometry segmented;
    // chunks[1] is the finished contour of tooth 8 again, now beside a mesh that has a tooth
    // object; the contour must not lower the stage to 1.
    WriteModelFile("t.t3m", {{"version", 4}, {"chunks", QJsonArray{Mesh(true), chunks[1]}}});
    ASSERT_TRUE(segmented.LoadTOVOFile(Path("t.t3m").toStdWString(), nullptr));
    EXPECT_EQ(segmented.GetParameters().segmentationStage, 5);
}

TEST_F(ModelFileSceneChunksTest, VersionOneFilesReadOnlyTheirMesh)
{
    ASSERT_TRUE(Load({Mesh(false), Of("int32", QJsonObject{{"id", 9991}, {"value", 5}}),
                      Of("object_state", QJsonArray{QJsonArray{0, 0, 1}})},
                     1));
    // Had the chunks after the mesh been read, the value would be 5 and state 1 would have hidden
    // the maxilla.
    EXPECT_EQ(scene.GetIpaValue(), 0);
    EXPECT_TRUE(Object(Maxilla).GetParameters()->visible);
}

TEST_F(ModelFileSceneChunksTest, ShortRecordsAndForeignFaceNumbersFailTheLoadWithTheirLine)
{
    const auto hex = [](int id, const char* bytes) { return QJsonObject{{"id", id}, {"hex", bytes}}; };
    // 24 hex digits are 12 zero bytes, the size of one point of three floats.
    const QString zeros12(24, '0');
    struct Row {
        QJsonObject chunk;
        // Placing the contour ahead of the mesh makes even face number 0 invalid, because no faces
        // have been read yet.
        bool beforeMesh;
        std::string line;
    };
    // Most payloads stop partway through a record, and the number in the message tells which read
    // failed. For chunk 2020, nine bytes hold the index, one float and a single byte of the next,
    // hence (3). The mesh has faces 0 to 2, so 3 and -1 are the nearest numbers outside the range.
    const Row rows[] = {
        {hex(770, "00"), false, "Geometry::LoadTOVOToothGeometry read error (2)"},
        {hex(770, ("0000" + zeros12).toLatin1()), false, "Geometry::LoadTOVOToothGeometry read error (4)"},
        {hex(801, "00000102"), false, "Geometry::LoadTOVOObjectNameAndColor read error (3)"},
        {hex(801, ("0000" + QString(64, 'a') + zeros12).toLatin1()), false,
         "Geometry::LoadTOVOObjectNameAndColor read error (4)"},
        {hex(1400, "00000100"), false, "Geometry::LoadTOVOObjectState read error (3)"},
        {hex(5300, ("00000000" + zeros12).toLatin1()), false, "Geometry::LoadTOVOGrid read error (2)"},
        {hex(2020, "010000000000000000"), false, "Geometry::LoadTOVOXRayImage read error (3)"},
        {hex(2021, "0100"), false, "Geometry::LoadTOVOFrontXRayImage read error (1)"},
        {Of("tooth_contour", QJsonObject{{"tooth", 1}, {"points", Points({{0, 0, 0, 0}})}}), true,
         "Geometry::LoadTOVOToothContours face error"},
        {Of("tooth_contour", QJsonObject{{"tooth", 1}, {"points", Points({{0, 0, 0, 3}})}}), false,
         "Geometry::LoadTOVOToothContours face error"},
        {Of("tooth_contour", QJsonObject{{"tooth", 1}, {"points", Points({{0, 0, 0, -1}})}}), false,
         "Geometry::LoadTOVOToothContours face error"},
        {hex(6054, "01000000ffffffff"), false, "Geometry::LoadTOVOToothContours read error (2)"},
        {hex(6054, ("0100000002000000" + zeros12 + "00000000").toLatin1()), false,
         "Geometry::LoadTOVOToothContours read error (3)"},
        {hex(9991, ""), false, "Geometry::LoadTOVOIPA read error (1)"},
        {hex(9998, "0102"), false, "Geometry::LoadTOVOModificationCounter read error"},
    };
    for (const Row& row : rows) {
        Geometry::Geometry fresh;
        const QJsonArray chunks = row.beforeMesh ? QJsonArray{row.chunk, Mesh(false)} : QJsonArray{Mesh(false), row.chunk};
        WriteModelFile("bad.t3m", {{"version", 4}, {"chunks", chunks}});
        EXPECT_FALSE(fresh.LoadTOVOFile(Path("bad.t3m").toStdWString(), nullptr)) << row.line;
        EXPECT_EQ(LastLogMessage(), row.line);
        // One row has a good first point and a missing second one; a contour read in part must not
        // stay in the scene.
        EXPECT_TRUE(fresh.GetToothContours().empty()) << row.line;
    }
}

} // namespace
} // namespace Tovo::Test
