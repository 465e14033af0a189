// The model file's picture, attached-file and regions chunks, in files written by the independent
// writer (make_model_file.py) with payloads laid out here from the format's tables.
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tovo/geometry/AttachedFile.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/images/InternalImage.h"
#include "tovo/notes/RegionNote.h"

#include <QJsonArray>
#include <QtEndian>

namespace Tovo::Test {
namespace {

QByteArray I32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray F32(float value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Counted(const QByteArray& text)
{
    return I32(text.size()) + text;
}

QJsonObject Chunk(int id, const QByteArray& payload)
{
    return QJsonObject{{"id", id}, {"hex", QString::fromLatin1(payload.toHex())}};
}

// One region record: position, 511-byte text, face entries (face number in the object's file
// order, jaw byte, index byte).
QByteArray Region(float x, const QByteArray& text, const QList<std::array<int, 3>>& faces)
{
    QByteArray record = F32(x) + F32(2.0f) + F32(3.0f) + text.leftJustified(511, '\0', true) + I32(faces.size());
    for (const auto& face : faces)
        record += I32(face[0]) + QByteArray(1, static_cast<char>(face[1])) + QByteArray(1, static_cast<char>(face[2]));
    return record;
}

// A maxilla face and two mandible faces (file order 0 and 1 of the mandible).
QJsonObject Mesh()
{
    QJsonArray vertices{JsonRow({0, 0, 0}), JsonRow({1, 0, 0}), JsonRow({0, 1, 0}), JsonRow({5, 5, 5})};
    QJsonArray faces{JsonRow({0, 1, 2, 0x00, 0}), JsonRow({0, 1, 3, 0x01, 0}), JsonRow({1, 2, 3, 0x01, 0})};
    return QJsonObject{{"mesh", QJsonObject{{"vertices", vertices}, {"faces", faces}}}};
}

class ModelFilePicturesTest : public ExportersFixture {
protected:
    bool Load(const QJsonArray& chunks)
    {
        WriteModelFile("m.t3m", {{"version", 4}, {"chunks", chunks}});
        return scene.LoadTOVOFile(Path("m.t3m").toStdWString(), nullptr);
    }
    Geometry::Geometry scene;
};

TEST_F(ModelFilePicturesTest, PicturesAttachedFilesAndRegionsAreRead)
{
    const QByteArray picture("\x89PNG not decoded here", 21);
    const QJsonArray chunks{
        Mesh(),
        Chunk(5200, Region(0.5f, "first region", {{1, 1, 0}, {7, 1, 0}, {0, 0, 0}}) + Region(-0.5f, "second", {})),
        Chunk(6100, Counted("photo") + Counted("front") + I32(picture.size()) + picture),
        Chunk(6400, Counted("plan.bin") + I32(2) + QByteArray("\xFF\x00", 2)),
    };
    ASSERT_TRUE(Load(chunks)) << Log().constData();

    ASSERT_EQ(scene.GetInternalImages().size(), 1u);
    const Images::InternalImage& stored = *scene.GetInternalImages()[0];
    EXPECT_EQ(stored.GetName(), L"photo");
    EXPECT_EQ(stored.GetDescription(), L"front");
    EXPECT_EQ(stored.GetData().bytes, std::vector<std::uint8_t>(picture.begin(), picture.end()));
    ASSERT_EQ(scene.GetAttachedFiles().size(), 1u);
    EXPECT_EQ(scene.GetAttachedFiles()[0]->GetName(), L"plan.bin");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(scene.GetAttachedFiles()[0]->GetData()), 2),
              QByteArray("\x00\xFF", 2));

    // Regions take the smallest free keys; positions are stored as read.
    ASSERT_EQ(scene.GetRegionNotes().size(), 2u);
    EXPECT_EQ(scene.GetRegionNote(0)->GetText(), L"first region");
    EXPECT_FLOAT_EQ(scene.GetRegionNote(0)->GetPosition().x, 0.5f);
    EXPECT_EQ(scene.GetRegionNote(1)->GetText(), L"second");
    // The mandible's second face in file order (corners (1,0,0), (0,1,0), (5,5,5), the first a
    // quarter turn about z in the scene) is painted with key 0; face number 7 is beyond the
    // mandible; the maxilla entry paints the maxilla's one face.
    const Geometry::GeometryObject* mandible = scene.GetGeometryObject(0x10000);
    ASSERT_TRUE(mandible);
    int painted = 0;
    for (int f = 0; f < mandible->GetFaceCount(); ++f) {
        const Geometry::Face& face = mandible->GetFaces()[f];
        if (face.flags & Geometry::Face::SegmentFlag) {
            ++painted;
            EXPECT_EQ(face.flags >> 8, 0);
            EXPECT_EQ(mandible->GetVertices()[face.corners[0]].position, Math::Point(0.0f, 1.0f, 0.0f));
        }
    }
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(scene.GetGeometryObject(0)->GetFaces()[0].flags & Geometry::Face::SegmentFlag);
}

TEST_F(ModelFilePicturesTest, RecordsLongerThanTheirChunkFailTheLoadWithTheirLine)
{
    struct Row {
        QJsonObject chunk;
        const char* line;
    };
    const Row rows[] = {
        {Chunk(6100, Counted("photo") + Counted("") + I32(100) + QByteArray("abc")),
         "Geometry::LoadTOVOImageData read error (3)"},
        {Chunk(6100, Counted("photo")), "Geometry::LoadTOVOImageData read image description error"},
        {Chunk(6400, Counted("f") + I32(9) + QByteArray("ab")), "Geometry::LoadTOVOAttachedFile read error (3)"},
        {Chunk(6400, Counted("f") + I32(-1)), "Geometry::LoadTOVOAttachedFile read error (1)"},
        {Chunk(5200, Region(0.0f, "r", {{0, 1, 0}}).left(530)), "Geometry::LoadTOVORegions read error (3)"},
        {Chunk(5200, QByteArray(20, '\0')), "Geometry::LoadTOVORegions read error (1)"},
    };
    for (const Row& row : rows) {
        Geometry::Geometry fresh;
        WriteModelFile("bad.t3m", {{"version", 4}, {"chunks", QJsonArray{Mesh(), row.chunk}}});
        EXPECT_FALSE(fresh.LoadTOVOFile(Path("bad.t3m").toStdWString(), nullptr)) << row.line;
        EXPECT_EQ(LastLogMessage(), row.line);
        EXPECT_TRUE(fresh.GetInternalImages().empty());
        EXPECT_TRUE(fresh.GetAttachedFiles().empty());
    }
}

} // namespace
} // namespace Tovo::Test
