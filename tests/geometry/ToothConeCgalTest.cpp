// The segmentation job's root cones on a jaw of two dome crowns, checked by CGAL's Polygon Mesh
// Processing: each tooth comes out as one closed, manifold surface free of self-intersections
// whose part above the cut holds the crown (its volume against the dome's integral), with the
// root tip below it on the root axis; the whole run is one undo step.

#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/CrownJawScene.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/utils/LogCapture.h"

#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/manifoldness.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace Tovo::Test::CrownJaw {
namespace {

namespace PMP = CGAL::Polygon_mesh_processing;

// Volume of the dome (radius 3.5, height 4, cos^2 profile) above the height it has at radius
// ring: the integral of (h(r) - h(ring)) 2 pi r dr over [0, ring] by Simpson's rule.
double DomeCapVolume(double ring)
{
    auto h = [](double r) {
        const double c = std::cos(M_PI * 0.5 * r / 3.5);
        return 4.0 * c * c;
    };
    const int n = 2000;
    const double step = ring / n;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double r = i * step;
        const double weight = i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        sum += weight * (h(r) - h(ring)) * 2.0 * M_PI * r;
    }
    return sum * step / 3.0;
}

class RootCones : public JawClipping {
protected:
    void SetUp() override
    {
        JawClipping::SetUp();
        // The root axes run from below the jaw up out of the crowns, as the contours place them.
        for (int t = 0; t < 2; ++t) {
            const float x = centres[static_cast<size_t>(t)];
            Brackets::BracketTooth* tooth = scene.GetTooth(t);
            tooth->SetConeAxisPoint(0, Math::Point(x, 5.0f, -10.0f));
            tooth->SetConeAxisPoint(1, Math::Point(x, 5.0f, 4.0f));
        }
    }
};

TEST_F(RootCones, EachCrownBecomesAClosedToothWithItsRootAsOneUndoStep)
{
    const std::vector<Geometry::GeometryObject*> objects = scene.GetObjects();
    LogCapture log;
    ASSERT_TRUE(Clip(nullptr, true)) << log.Messages().join('\n').toStdString();
    EXPECT_EQ(scene.GetParameters().segmentationStage, 5);
    EXPECT_TRUE(scene.GetToothContours().empty());

    const double cutHeight = 4.0 * std::pow(std::cos(M_PI * 0.5 * Ring / 3.5), 2.0);
    const double crownVolume = DomeCapVolume(Ring);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const Geometry::GeometryObject* tooth = scene.GetGeometryObject((11 + t) << 8);
        ASSERT_NE(tooth, nullptr);
        EXPECT_EQ(tooth->GetName(), t == 0 ? L"Tooth: 11" : L"Tooth: 12");
        CgalMesh mesh = ToCgal(*tooth);
        ASSERT_TRUE(mesh.is_valid());
        EXPECT_TRUE(CGAL::is_closed(mesh));
        EXPECT_FALSE(HasNonManifoldVertex(mesh));
        EXPECT_EQ(SelfIntersections(mesh), 0u);
        EXPECT_TRUE(PMP::is_outward_oriented(mesh));

        // The root tip: a cylinder of height 1 ending the crown's cone size (3) past the cut.
        double lowest = 1e9;
        for (CgalMesh::Vertex_index v : mesh.vertices())
            lowest = std::min(lowest, mesh.point(v).z());
        EXPECT_NEAR(lowest, cutHeight - 3.0 - 1.0, 0.5);

        // The part above the cut is the crown.
        if (CGAL::is_closed(mesh) && SelfIntersections(mesh) == 0) {
            PMP::clip(mesh, CgalKernel::Plane_3(0.0, 0.0, -1.0, cutHeight), PMP::parameters::clip_volume(true));
            EXPECT_NEAR(PMP::volume(mesh), crownVolume, 0.05 * crownVolume);
        }
    }
    // The crowns as they were cut stay in the scene, hidden, merged into one object.
    const Geometry::GeometryObject* cut = scene.GetGeometryObject(0x600);
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(cut->GetParameters()->visible);

    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene.GetObjects(), objects);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 3);
    ASSERT_EQ(scene.GetToothContours().size(), 2u);
    EXPECT_EQ(scene.GetToothContour(1)->GetPoints().size(), static_cast<size_t>(RingPoints));
}

TEST_F(RootCones, AFailedClippingAddsNoConesAndLeavesTheScene)
{
    for (Math::GeometryObjectPoint& point : scene.GetToothContour(1)->GetPoints())
        point.objectId = JawId + 5;
    const std::vector<Geometry::GeometryObject*> objects = scene.GetObjects();
    LogCapture log;
    std::vector<int> failed;
    EXPECT_FALSE(Clip(&failed, true));
    EXPECT_EQ(failed, std::vector<int>{1});
    EXPECT_FALSE(log.Messages().contains(QByteArray("GeometryJobContour::AddCones() failed")));
    EXPECT_EQ(scene.GetObjects(), objects);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 3);
    EXPECT_EQ(scene.GetToothContours().size(), 2u);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(RootCones, AutomaticSegmentationClipsAndAddsConesAsOneStep)
{
    const std::vector<Geometry::GeometryObject*> objects = scene.GetObjects();
    LogCapture log;
    ASSERT_TRUE(scene.SegmentTeethAutomatically(nullptr)) << log.Messages().join('\n').toStdString();
    EXPECT_EQ(scene.GetParameters().segmentationStage, 5);
    EXPECT_EQ(scene.GetParameters().contourView, 7);
    EXPECT_EQ(scene.GetGeometryObject(JawId), nullptr);
    ASSERT_NE(scene.GetGeometryObject(0x700), nullptr);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const Geometry::GeometryObject* tooth = scene.GetGeometryObject((11 + t) << 8);
        ASSERT_NE(tooth, nullptr);
        const CgalMesh mesh = ToCgal(*tooth);
        EXPECT_TRUE(CGAL::is_closed(mesh));
        EXPECT_EQ(SelfIntersections(mesh), 0u);
    }

    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene.GetObjects(), objects);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 3);
    EXPECT_EQ(scene.GetToothContours().size(), 2u);
}

TEST_F(RootCones, AutomaticSegmentationThatFailsOpensTheFailedToothForANewContour)
{
    for (Math::GeometryObjectPoint& point : scene.GetToothContour(1)->GetPoints())
        point.objectId = JawId + 5;
    const std::vector<Geometry::GeometryObject*> objects = scene.GetObjects();
    EXPECT_FALSE(scene.SegmentTeethAutomatically(nullptr));
    EXPECT_EQ(scene.GetObjects(), objects);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 2);
    EXPECT_EQ(scene.GetParameters().contourView, 3);
    EXPECT_TRUE(scene.GetToothContour(1)->GetPoints().empty());
    EXPECT_EQ(scene.GetParameters().contourEditTooth, 1);
    EXPECT_EQ(scene.GetParameters().currentToothIndex, 1);
    ASSERT_EQ(scene.GetToothContour(0)->GetPoints().size(), static_cast<size_t>(RingPoints));

    // Opening the tooth is its own step; undoing it brings the contour's points back.
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene.GetToothContour(1)->GetPoints().size(), static_cast<size_t>(RingPoints));
    EXPECT_EQ(scene.GetParameters().segmentationStage, 3);
}

} // namespace
} // namespace Tovo::Test::CrownJaw
