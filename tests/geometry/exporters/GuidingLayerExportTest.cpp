// The guiding sleeve's STLX payload against the independent decoder (decode_stlx.py): one or two
// cylinders, turned by the layer's rotation and placed by the export matrix.
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/implants/GuidingLayer.h"

#include <QJsonArray>

#include <cmath>

namespace Tovo::Test {
namespace {

using Geometry::Exporters::StlxFormat;

// Builds a sleeve mesh, exports it to memory, writes the bytes to a temporary file and compares
// what the Python decoder reads there with the mesh still held by the layer. A test sets up the
// sleeve and, where needed, the export matrix before it calls ExportAndDecode. The exported buffer
// belongs to the fixture, so it is released even when a failed assertion leaves the test early.
class GuidingLayerExportTest : public ExportersFixture {
protected:
    void TearDown() override
    {
        // Still null if the test never exported, and delete[] accepts that.
        delete[] buffer;
        ExportersFixture::TearDown();
    }

    // The default sleeve of an implant: 6 mm high, radius 1.1 with a wall at 1.3.
    void MakeSleeve(bool dual)
    {
        guide.SetHeights({6.0});
        guide.SetRadii({1.1, 1.1});
        guide.SetWallRadius(1.3);
        guide.SetDual(dual);
        // A failure here returns only from this helper; the size assertions in the calling test
        // then stop it before it indexes the mesh.
        ASSERT_TRUE(guide.Generate());
    }

    QJsonObject ExportAndDecode()
    {
        EXPECT_TRUE(guide.ExportToBuffer(&buffer, &size));
        QFile file(Path("guide.stlx"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(buffer), size);
        // Closing flushes the data, so the decoder, a separate process, reads the whole file.
        file.close();
        const auto& key = ApplicationSettings::Settings::Instance().StlxScrambleKey;
        return RunTool("decode_stlx.py",
                       {file.fileName(),
                        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.data()), 16).toHex()),
                        QString::number(StlxFormat::SizeMask)});
    }

    Implants::GuidingLayer guide;
    unsigned char* buffer = nullptr;
    uint32_t size = 0;
};

TEST_F(GuidingLayerExportTest, SingleSleeveLeavesOnceTurnedAgain)
{
    MakeSleeve(false);
    ASSERT_EQ(guide.GetVertexCount(), 160);
    ASSERT_EQ(guide.GetFaceCount(), 320);
    Math::Matrix placement;
    placement.Translate(1.0f, 2.0f, 3.0f);
    guide.SetExportMatrix(placement);
    const QJsonObject decoded = ExportAndDecode();
    const QJsonArray vertices = decoded["vertices"].toArray();
    ASSERT_EQ(vertices.size(), 160);
    ASSERT_EQ(decoded["faces"].toArray().size(), 320);
    for (int v = 0; v < 160; ++v) {
        SCOPED_TRACE(v);
        // The stored vertex turned once more by 90 degrees about z, then moved.
        const Math::Point stored = guide.GetVertices()[v].position;
        const QJsonArray out = vertices[v].toArray();
        // The turn comes before the move: a stored (1.1, 0, 0) leaves at (1, 3.1, 3). Moving first
        // would give (-2, 2.1, 3).
        EXPECT_NEAR(out[0].toDouble(), -stored.y + 1.0, 1e-4);
        EXPECT_NEAR(out[1].toDouble(), stored.x + 2.0, 1e-4);
        EXPECT_NEAR(out[2].toDouble(), stored.z + 3.0, 1e-4);
    }
    EXPECT_EQ(decoded["part_kind"].toInt(), 0);
}

TEST_F(GuidingLayerExportTest, DualSleeveLeavesAsTwoCylindersAcrossTheAxis)
{
    MakeSleeve(true);
    const QJsonObject decoded = ExportAndDecode();
    const QJsonArray vertices = decoded["vertices"].toArray();
    const QJsonArray faces = decoded["faces"].toArray();
    ASSERT_EQ(vertices.size(), 320);
    ASSERT_EQ(faces.size(), 640);
    // The x shift acts in the turned frame: the copies stand at y = +7.25 and y = -7.25.
    for (int copy = 0; copy < 2; ++copy) {
        double sumX = 0.0;
        double sumY = 0.0;
        // Copy 0 owns vertices 0 to 159 and copy 1 owns 160 to 319; the mean of each block is its
        // cylinder's centre.
        for (int v = 0; v < 160; ++v) {
            sumX += vertices[copy * 160 + v].toArray()[0].toDouble();
            sumY += vertices[copy * 160 + v].toArray()[1].toDouble();
        }
        EXPECT_NEAR(sumX / 160.0, 0.0, 1e-3);
        EXPECT_NEAR(sumY / 160.0, copy == 0 ? 7.25 : -7.25, 1e-3);
    }
    for (int f = 0; f < 320; ++f) {
        SCOPED_TRACE(f);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(faces[f].toArray()[c].toInt(), static_cast<int>(guide.GetFaces()[f].corners[c]));
            // The second copy's corners must point into its own vertex block, so corner 5 becomes
            // 165.
            EXPECT_EQ(faces[320 + f].toArray()[c].toInt(), static_cast<int>(guide.GetFaces()[f].corners[c]) + 160);
        }
    }
}

TEST_F(GuidingLayerExportTest, LayerWithoutMeshGivesAnEmptyPayload)
{
    // Generate is not called, so there is no mesh to double.
    guide.SetDual(true);
    const QJsonObject decoded = ExportAndDecode();
    // A missing array would count as 0 too, but RunExportersTool reports a decoder that fails.
    EXPECT_EQ(decoded["vertices"].toArray().size(), 0);
    EXPECT_EQ(decoded["faces"].toArray().size(), 0);
}

} // namespace
} // namespace Tovo::Test
