// The STLX scene job against an independent decoder (decode_stlx.py).
#include "tests/geometry/SceneFixture.h"
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/exporters/GeometryJobToBuffer.h"
#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/utils/SharedValues.h"

#include <QJsonArray>

namespace Tovo::Test {
namespace {

using Geometry::GeometryJobToBuffer;
using Geometry::Exporters::StlxFormat;

// Gives 32 lowercase hex digits, two per byte in array order, the form in which the decoder script
// receives the key on its command line.
QString KeyHex(const std::array<std::uint8_t, 16>& key)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.data()), 16).toHex());
}

// The settings key, the identification text and the history are process-wide, so each test sets
// them up and puts them back here. The buffer and its size are the output locations handed to
// every export job; a test may export several times, and the last buffer is left for TearDown.
class StlxExportTest : public ExportersFixture {
protected:
    void SetUp() override
    {
        ExportersFixture::SetUp();
        History::HistoryManager::GetInstance()->ClearHistory();
        savedKey = ApplicationSettings::Settings::Instance().StlxScrambleKey;
        savedIdentification = Utils::IdentificationText();
        // IdentificationText() returns a reference, so this changes the shared text; the first
        // test expects to find it in the file as text2.
        Utils::IdentificationText() = "Clinic 42";
    }
    void TearDown() override
    {
        // Frees the buffer of the last run, or does nothing when no job ran and the pointer is
        // still null.
        delete[] buffer;
        ApplicationSettings::Settings::Instance().StlxScrambleKey = savedKey;
        Utils::IdentificationText() = savedIdentification;
        History::HistoryManager::GetInstance()->ClearHistory();
        ExportersFixture::TearDown();
    }

    // Every mesh has 4 vertices and 4 faces, so the face counts in the tests are multiples of 4.
    // The id decides how a selection mode treats the mesh: 0 and 0x10000 are taken as jaws,
    // 0x20001 is not.
    Geometry::GeometryObject* AddTetrahedron(int id, const Math::Point& corner)
    {
        Geometry::GeometryObject* object = scene.AddGeometryObject(id, L"mesh");
        MakeTetrahedron(object, corner, 2.0f);
        return object;
    }

    // Runs the job, writes its buffer to a file and decodes it with the given key.
    QJsonObject ExportAndDecode(int partKind, int mode, const std::array<std::uint8_t, 16>& key, int* exitCode = nullptr)
    {
        GeometryJobToBuffer job(&scene);
        // The job gets the addresses of the members, not their values, so that it can replace the
        // buffer and report the new length. The key parameter is not passed on here: it goes to
        // the decoder, while the exporter takes its own from the settings.
        job.SetParameters(&buffer, &size, partKind, mode);
        job.Run(nullptr, L"export");
        EXPECT_TRUE(job.GetResult());
        QFile file(Path("out.stlx"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(buffer), size);
        // Closed before the decoder starts, so that buffered bytes have been written out when the
        // other process reads the file.
        file.close();
        const QStringList arguments{file.fileName(), KeyHex(key), QString::number(StlxFormat::SizeMask)};
        // A caller that passes exitCode allows for a decoder that fails; it gets the exit code and
        // an empty object, which says nothing about the file.
        if (exitCode) {
            *exitCode = RunProgram(SystemPython(),
                                   QStringList{SourceDir() + "/tests/geometry/exporters/decode_stlx.py"} + arguments);
            return QJsonObject();
        }
        return RunTool("decode_stlx.py", arguments);
    }

    Geometry::Geometry scene;
    unsigned char* buffer = nullptr;
    unsigned size = 0;
    std::array<std::uint8_t, 16> savedKey{};
    std::string savedIdentification;
};

TEST_F(StlxExportTest, DecodesBackToTheVisibleMeshesInWorldCoordinates)
{
    scene.GetParameters().sceneMatrix.SetIdentity();
    scene.GetParameters().sceneMatrix.Translate(0.0f, 0.0f, 5.0f);
    Geometry::GeometryObject* jaw = AddTetrahedron(0x10000, Math::Point(0, 0, 0));
    jaw->GetParameters()->objectMatrix.SetIdentity();
    // A flag on a single face shows that flags stay with their own face: below, f == 2 is the one
    // expected to carry 1.
    jaw->GetFaces()[2].flags |= Geometry::Face::SmoothFlag;
    Geometry::GeometryObject* extra = AddTetrahedron(0x20001, Math::Point(1, 1, 1));
    extra->GetParameters()->objectMatrix.SetIdentity();
    // Local corner (1, 1, 1) goes to (11, 1, 1) through this translation and to (11, 1, 6) through
    // the scene matrix.
    extra->GetParameters()->objectMatrix.Translate(10.0f, 0.0f, 0.0f);
    AddTetrahedron(0x20002, Math::Point(3, 3, 3))->GetParameters()->visible = false;
    // A group id that names no group does not hide the mesh.
    extra->GetParameters()->groupId = 77;
    scene.OrderObjects();

    const QJsonObject decoded = ExportAndDecode(3, GeometryJobToBuffer::SelectAllVisible,
                                                ApplicationSettings::Settings::Instance().StlxScrambleKey);
    const QJsonArray vertices = decoded["vertices"].toArray();
    const QJsonArray faces = decoded["faces"].toArray();
    ASSERT_EQ(vertices.size(), 8);
    ASSERT_EQ(faces.size(), 8);
    // World = scene matrix (z + 5) x object matrix; the tetrahedra have edge 2.
    const float expected[8][3] = {{0, 0, 5}, {2, 0, 5}, {0, 2, 5}, {0, 0, 7},
                                  {11, 1, 6}, {13, 1, 6}, {11, 3, 6}, {11, 1, 8}};
    for (int v = 0; v < 8; ++v) {
        SCOPED_TRACE(v);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(static_cast<float>(vertices[v].toArray()[axis].toDouble()), expected[v][axis]);
    }
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        const QJsonArray face = faces[f].toArray();
        const Geometry::GeometryObject* source = f < 4 ? jaw : extra;
        // The vertices of both meshes share one list, so the indices of the second start at 4: its
        // local corner 2 must appear as 6.
        const int base = f < 4 ? 0 : 4;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(face[c].toInt(), source->GetFaces()[f % 4].corners[c] + base);
        EXPECT_EQ(face[3].toInt(), source->GetObjectId());
        EXPECT_EQ(face[4].toInt(), f == 2 ? 1 : 0);
    }
    EXPECT_EQ(decoded["part_kind"].toInt(), 3);
    EXPECT_EQ(decoded["text2"].toString(), "Clinic 42");
    EXPECT_EQ(decoded["product"].toString().toStdWString(), ApplicationSettings::Settings::GetProductName());
    EXPECT_EQ(decoded["version"].toString(), "2.4.0.2020");
    EXPECT_EQ(decoded["compressed_size"].toInt() + 8, static_cast<int>(size));
}

TEST_F(StlxExportTest, SelectionModesPickTheirMeshes)
{
    AddTetrahedron(0, Math::Point(0, 0, 0));
    AddTetrahedron(0x10000, Math::Point(0, 0, 0));
    AddTetrahedron(0x20001, Math::Point(0, 0, 0));
    scene.OrderObjects();
    struct Case {
        int mode;
        int faces;
    };
    // 12 is three meshes of 4 faces, 8 the two jaws. The scene has no group here, and
    // SelectCurrentGroup then takes all three meshes.
    for (const Case c : {Case{GeometryJobToBuffer::SelectAllVisible, 12}, Case{GeometryJobToBuffer::SelectJawsOnly, 8},
                         Case{GeometryJobToBuffer::SelectCurrentGroup, 12}}) {
        SCOPED_TRACE(c.mode);
        // The same output locations every time: the job frees the buffer of the run before.
        const QJsonObject decoded =
            ExportAndDecode(0, c.mode, ApplicationSettings::Settings::Instance().StlxScrambleKey);
        EXPECT_EQ(decoded["faces"].toArray().size(), c.faces);
    }
}

TEST_F(StlxExportTest, TheCurrentGroupAndHiddenGroupsChooseTheMeshes)
{
    AddTetrahedron(0, Math::Point(0, 0, 0));
    AddTetrahedron(0x10000, Math::Point(0, 0, 0));
    Geometry::GeometryObject* extra = AddTetrahedron(0x20001, Math::Point(0, 0, 0));
    scene.OrderObjects();
    // The two jaws in one group; the extra mesh stays outside it.
    extra->GetParameters()->visible = false;
    // The group takes in what is visible at the time of the call, which is why the extra mesh is
    // hidden just around it; the size check below confirms two members.
    Geometry::GeometryGroup* group = scene.AddGroup(QStringLiteral("jaws"), false, true, true);
    ASSERT_NE(group, nullptr);
    extra->GetParameters()->visible = true;
    ASSERT_EQ(scene.GetCurrentGroup(), group);
    ASSERT_EQ(scene.GetGroupObjects(group->GetId()).size(), 2u);
    const auto& key = ApplicationSettings::Settings::Instance().StlxScrambleKey;

    // Only the current group's members, and every visible mesh in the other modes.
    EXPECT_EQ(ExportAndDecode(0, GeometryJobToBuffer::SelectCurrentGroup, key)["faces"].toArray().size(), 8);
    EXPECT_EQ(ExportAndDecode(0, GeometryJobToBuffer::SelectAllVisible, key)["faces"].toArray().size(), 12);
    // A hidden group hides its visible members; the extra mesh is the only one left.
    group->GetParameters()->visible = false;
    const QJsonArray faces = ExportAndDecode(0, GeometryJobToBuffer::SelectAllVisible, key)["faces"].toArray();
    ASSERT_EQ(faces.size(), 4);
    EXPECT_EQ(faces[0].toArray()[3].toInt(), 0x20001);
}

TEST_F(StlxExportTest, SceneWithoutMeshesGivesAValidFile)
{
    const QJsonObject decoded = ExportAndDecode(0, 0, ApplicationSettings::Settings::Instance().StlxScrambleKey);
    EXPECT_TRUE(decoded["vertices"].toArray().isEmpty());
    EXPECT_TRUE(decoded["faces"].toArray().isEmpty());
    EXPECT_EQ(decoded["text1"].toString(), "Velistra 3D mesh export");
}

TEST_F(StlxExportTest, ScrambleKeyComesFromTheSettings)
{
    AddTetrahedron(0, Math::Point(0, 0, 0));
    const std::array<std::uint8_t, 16> defaultKey = savedKey;
    std::array<std::uint8_t, 16> otherKey{};
    // The key bytes run 0x03, 0x14, 0x25 and so on; the last is 17 x 15 + 3 = 258, which the cast
    // wraps to 2.
    for (std::size_t i = 0; i < otherKey.size(); ++i)
        otherKey[i] = static_cast<std::uint8_t>(0x11 * i + 3);
    ApplicationSettings::Settings::Instance().StlxScrambleKey = otherKey;

    EXPECT_EQ(ExportAndDecode(0, 0, otherKey)["faces"].toArray().size(), 4);
    int exitCode = 0;
    // This run is still scrambled with otherKey, so the decoder must refuse the former key; the
    // exit code tells, as there is no JSON to compare.
    ExportAndDecode(0, 0, defaultKey, &exitCode);
    EXPECT_NE(exitCode, 0);
}

} // namespace
} // namespace Tovo::Test
