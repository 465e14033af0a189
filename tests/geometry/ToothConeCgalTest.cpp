// The segmentation job's root cones on a jaw of two dome crowns, checked by CGAL's Polygon Mesh
// Processing: each tooth comes out as one closed, manifold surface free of self-intersections
// whose part above the cut holds the crown (its volume against the dome's integral), with the
// root tip below it on the root axis; the whole run is one undo step.

#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/CrownJawScene.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/LogCapture.h"

#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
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
    ASSERT_TRUE(Clip(nullptr, true)) << log.Lines().join('\n').toStdString();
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
        ExpectClosedCleanSurface(mesh);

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

TEST_F(RootCones, TheBandMovesEachCrownBorderVertexInFourEqualStepsTowardTheRing)
{
    LogCapture log;
    ASSERT_TRUE(Clip()) << log.Lines().join('\n').toStdString();
    const Geometry::GeometryObject* crown = scene.GetGeometryObject(11 << 8);
    ToothContour* contour = scene.GetToothContour(0);
    ASSERT_NE(crown, nullptr);
    ASSERT_NE(contour, nullptr);
    WorkMesh mesh = Faces(*crown);
    std::vector<Math::MeshEdge> border;
    ASSERT_TRUE(contour->FindLongestBorderLoop(mesh.faces, mesh.vertices, border, false));
    const std::size_t first = mesh.vertices.size();
    ASSERT_TRUE(contour->MergeToothAndCone(mesh.faces, mesh.vertices, scene.GetTooth(0), 0));
    // After the tip's 73 vertices come the band's four rings, each a copy of the border in its
    // order; every vertex goes one fifth of its way to the ring per layer.
    const std::size_t k = border.size();
    const std::size_t band = first + 73;
    ASSERT_GE(mesh.vertices.size(), band + 4 * k);
    for (std::size_t i = 0; i < k; ++i) {
        SCOPED_TRACE(i);
        const Math::VectorD start = mesh.vertices[static_cast<std::size_t>(border[i].firstVertex)].position;
        const Math::VectorD step = mesh.vertices[band + i].position - start;
        for (std::size_t layer = 1; layer < 4; ++layer) {
            const Math::VectorD taken = mesh.vertices[band + layer * k + i].position -
                                        mesh.vertices[band + (layer - 1) * k + i].position;
            EXPECT_NEAR((taken - step).Length(), 0.0, 1e-9) << "layer " << layer;
        }
    }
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
    EXPECT_FALSE(log.Lines().contains(QStringLiteral("GeometryJobContour::AddCones() failed")));
    EXPECT_EQ(scene.GetObjects(), objects);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 3);
    EXPECT_EQ(scene.GetToothContours().size(), 2u);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(RootCones, AutomaticSegmentationClipsAndAddsConesAsOneStep)
{
    const std::vector<Geometry::GeometryObject*> objects = scene.GetObjects();
    LogCapture log;
    ASSERT_TRUE(scene.SegmentTeethAutomatically(nullptr)) << log.Lines().join('\n').toStdString();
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

// Two crowns 4 apart whose domes merge into a valley between them. Each contour is the ring of
// the other tests cut back to a straight stretch along the valley, Clearance short of the plane
// halfway between the crowns: that stretch climbs from the ring's height to the valley's top, so
// the border the cut leaves toward the neighbour bows far out of the plane through its ends and
// the crown's centre, and the cone step walls each side in toward the plane between the crowns.
class ValleyRootCones : public RootCones {
protected:
    static constexpr float Apart = 4.0f;
    static constexpr float Clearance = 0.1f;

    void SetUp() override
    {
        centres = {{7.0f, 7.0f + Apart}};
        RootCones::SetUp();
        for (int t = 0; t < 2; ++t) {
            std::vector<Math::GeometryObjectPoint>& points = scene.GetToothContour(t)->GetPoints();
            points.clear();
            for (int k = 0; k < RingPoints; ++k) {
                const double a = 2.0 * M_PI * k / RingPoints;
                const float x = centres[static_cast<size_t>(t)] + Ring * static_cast<float>(std::cos(a));
                const float kept = t == 0 ? std::min(x, Between() - Clearance) : std::max(x, Between() + Clearance);
                points.push_back(PointOnTop(*jaw, shape, kept, 5.0f + Ring * static_cast<float>(std::sin(a))));
            }
        }
    }

    float Between() const { return 0.5f * (centres[0] + centres[1]); }

    // The dome's volume above height cut over the crown's part of its contour's disc (the side
    // toward the neighbour cut back at the valley), by the midpoint rule on a fine grid.
    double CrownVolumeAbove(int t, double cut) const
    {
        const double cx = centres[static_cast<size_t>(t)];
        const double side = t == 0 ? 1.0 : -1.0;
        const int n = 1200;
        const double step = 2.0 * Ring / n;
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const double dx = -Ring + (i + 0.5) * step;
                const double dy = -Ring + (j + 0.5) * step;
                const double r = std::hypot(dx, dy);
                if (r >= Ring || side * (cx + dx - Between()) > -Clearance)
                    continue;
                const double c = std::cos(M_PI * 0.5 * r / 3.5);
                sum += std::max(0.0, 4.0 * c * c - cut);
            }
        }
        return sum * step * step;
    }
};

TEST_F(ValleyRootCones, WalledTeethStayApartClosedAndHoldTheirCrownsAsOneUndoStep)
{
    const std::vector<Geometry::GeometryObject*> objects = scene.GetObjects();
    LogCapture log;
    ASSERT_TRUE(Clip(nullptr, true)) << log.Lines().join('\n').toStdString();
    EXPECT_FALSE(log.Lines().join('\n').contains("FillToothSide")) << log.Lines().join('\n').toStdString();

    const double cutHeight = 4.0 * std::pow(std::cos(M_PI * 0.5 * Ring / 3.5), 2.0);
    std::vector<CgalMesh> teeth;
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const Geometry::GeometryObject* tooth = scene.GetGeometryObject((11 + t) << 8);
        ASSERT_NE(tooth, nullptr);
        teeth.push_back(ToCgal(*tooth));
        ExpectClosedCleanSurface(teeth.back());

        // The part above the ring's height is the crown.
        CgalMesh crown = teeth.back();
        if (CGAL::is_closed(crown) && SelfIntersections(crown) == 0) {
            PMP::clip(crown, CgalKernel::Plane_3(0.0, 0.0, -1.0, cutHeight), PMP::parameters::clip_volume(true));
            const double expected = CrownVolumeAbove(t, cutHeight);
            EXPECT_NEAR(PMP::volume(crown), expected, 0.05 * expected);
        }
    }
    // The walls meet the plane between the teeth from either side: the teeth do not overlap.
    EXPECT_FALSE(PMP::do_intersect(teeth[0], teeth[1]));

    const Geometry::GeometryObject* gum = scene.GetGeometryObject(0x700);
    ASSERT_NE(gum, nullptr);
    ExpectClosedCleanSurface(ToCgal(*gum));

    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene.GetObjects(), objects);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 3);
    EXPECT_EQ(scene.GetToothContours().size(), 2u);
}

} // namespace
} // namespace Tovo::Test::CrownJaw
