// The sample data of scripts/make-sample-data.sh as a newcomer takes it in: the CT series opens as
// the study's volume, and the jaw scan, imported as the mandible (centred or not), is one closed
// surface in the scene's winding that lies on the series' gum and teeth: air just outside it,
// tissue just inside, enamel under its crowns, fewer of them on the patient's left, where a molar
// is missing. VTK checks that the surface is closed.
#include "tests/studies/StudyTestSupport.h"
#include "tests/support/MeshCheck.h"
#include "tests/support/TestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace Tovo::Studies::Test {
namespace {

using Geometry::GeometryObject;
using Math::Point;

class SampleData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        const QString script = Tovo::Test::SourceDir() + "/scripts/make-sample-data.sh";
        written = folder->isValid() && Tovo::Test::RunProgram(script, {folder->path()}) == 0;
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(written) << "python3-pydicom, python3-meshio and python3-numpy are needed"; }

    static std::wstring PathOf(const QString& name) { return folder->filePath(name).toStdWString(); }

    // Hounsfield units of the voxel holding a point of the volume (stored samples are offset by
    // 32768), or nothing outside it.
    static std::optional<int> UnitsAt(const Layers::LayerContainer& volume, const Point& point)
    {
        int column = 0, row = 0, layer = 0;
        volume.GetVoxelIndices(point, column, row, layer);
        std::uint16_t value = 0;
        if (column < 0 || row < 0 || layer < 0 ||
            !volume.GetVoxelValue(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row),
                                  static_cast<std::size_t>(layer), value))
            return std::nullopt;
        return int(value) - 32768;
    }

    static QTemporaryDir* folder;
    static bool written;
};

QTemporaryDir* SampleData::folder = nullptr;
bool SampleData::written = false;

TEST_F(SampleData, TheJawImportedAsMandibleLiesOnTheGumAndTeethOfTheSeries)
{
    Study study(true);
    ClearHistoryOnExit clearHistory;
    study.SetDicomFolderToLoad(PathOf("ct/s000.dcm"), nullptr);
    ASSERT_TRUE(study.Load(nullptr));
    const Layers::LayerContainer& volume = study.GetLayerContainer();
    // 180 x 180 x 96 voxels of 0.5 mm, as the script and the README say; air in a corner,
    // which the face does not reach.
    std::uint32_t w = 0, h = 0, n = 0;
    ASSERT_TRUE(volume.GetVolumeDimensions(0, w, h, n));
    EXPECT_EQ(w, 180u);
    EXPECT_EQ(h, 180u);
    EXPECT_EQ(n, 96u);
    Math::BoundingBox box;
    volume.GetBoundingBox(box, Math::Matrix());
    EXPECT_NEAR(box.max.x - box.min.x, 90.0f, 1e-3f);
    EXPECT_NEAR(box.max.z - box.min.z, 48.0f, 1e-3f);
    EXPECT_EQ(UnitsAt(volume, Point(box.max.x - 0.3f, box.min.y + 0.3f, box.max.z - 0.3f)), -1000);

    for (const bool centred : {true, false}) {
        SCOPED_TRACE(centred ? "centred" : "as in the file");
        Geometry::Importers::ImportParameters options;
        options.centre = centred;
        study.SetMandibleMeshToImport(PathOf("jaw.stl"), options, nullptr);
        ASSERT_TRUE(study.Load(nullptr));
        Geometry::Geometry* scene = study.GetCurrentGeometry();
        ASSERT_NE(scene, nullptr);
        const GeometryObject* jaw =
            scene->GetGeometryObject(Geometry::GeometryObjectTypes::GetMandibleFirstObjectId());
        ASSERT_NE(jaw, nullptr);
        ASSERT_EQ(scene->GetObjects().size(), 1u);

        const double signedVolume = Geometry::SignedVolume(jaw->GetVertices(), jaw->GetFaces(), jaw->GetFaceCount());
        EXPECT_TRUE(Geometry::HasSceneOrientation(signedVolume)) << signedVolume;
        const Tovo::Test::VtkMeshReport report = Tovo::Test::CheckMeshWithVtk(Tovo::Test::StlTriangles(*jaw));
        ASSERT_TRUE(report.ran);
        EXPECT_EQ(report.boundaryEdges, 0);
        EXPECT_EQ(report.nonManifoldEdges, 0);
        EXPECT_NEAR(report.volume, -signedVolume, 1e-3 * report.volume);

        // Every vertex of the upper surface (its outward normal upwards; the scene's normals
        // point inwards), where the scene places it in the volume's millimetres, looked at 0.75 mm
        // outside and inside along its normal. Where the gum meets a crown the look outwards
        // can land on the crown, and at the crowns' edges the scanner's blur lingers.
        const Math::Matrix placement = jaw->GetWorldMatrix();
        int upper = 0, airOutside = 0, tissueInside = 0, enamelLeft = 0, enamelRight = 0;
        for (int v = 0; v < jaw->GetVertexCount(); ++v) {
            const Geometry::Vertex& vertex = jaw->GetVertices()[v];
            Math::Vector inward(vertex.normal);
            if (inward.Length() < 0.5f || inward.z > -0.5f * inward.Length())
                continue;
            inward.Normalize();
            const Point p = vertex.position.Transform(placement);
            const std::optional<int> outside = UnitsAt(volume, p + inward * -0.75f);
            const std::optional<int> inside = UnitsAt(volume, p + inward * 0.75f);
            ASSERT_TRUE(outside && inside) << "vertex " << v << " lies outside the series";
            ++upper;
            airOutside += *outside < -500;
            tissueInside += *inside > -200;
            // x runs to the patient's right.
            (p.x < 0.0f ? enamelLeft : enamelRight) += *inside > 1800;
        }
        ASSERT_GT(upper, 1000);
        EXPECT_GT(airOutside, 0.93 * upper);
        EXPECT_GT(tissueInside, 0.97 * upper);
        // The crowns take much of the upper surface, less on the left, where the first molar is
        // missing.
        EXPECT_GT(enamelLeft + enamelRight, 0.25 * upper);
        EXPECT_LT(enamelLeft, 0.9 * enamelRight);
    }
}

} // namespace
} // namespace Tovo::Studies::Test
