// The segmentation job's clipping of a jaw of two dome crowns, checked by CGAL's Polygon Mesh
// Processing: the gum that replaces the jaw model is a closed, manifold surface, outward once
// handed over in CGAL's winding and free of self-intersections, with CGAL's volume equal to
// ours; each clipped crown is a valid open surface without self-intersections whose single
// border runs along its ring contour.

#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/CrownJawScene.h"

#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/manifoldness.h>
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

// A clipped crown: a valid open surface without non-manifold vertices or self-intersections.
void ExpectCleanCrown(const CgalMesh& crown)
{
    EXPECT_TRUE(crown.is_valid());
    EXPECT_FALSE(HasNonManifoldVertex(crown));
    EXPECT_EQ(SelfIntersections(crown), 0u);
}

TEST_F(JawClipping, CgalFindsAClosedGumAndCleanCrowns)
{
    ASSERT_TRUE(Clip());

    const Geometry::GeometryObject* gum = scene.GetGeometryObject(0x700);
    ASSERT_NE(gum, nullptr);
    const CgalMesh gumMesh = ToCgal(*gum);
    ExpectClosedCleanSurface(gumMesh);
    EXPECT_NEAR(PMP::volume(gumMesh), -SignedVolume(MakeWorkMesh(*gum)), 1e-6 * PMP::volume(gumMesh));

    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const Geometry::GeometryObject* tooth = scene.GetGeometryObject((11 + t) << 8);
        ASSERT_NE(tooth, nullptr);
        const CgalMesh crown = ToCgal(*tooth);
        ExpectCleanCrown(crown);
        std::vector<CgalMesh::Halfedge_index> borders;
        PMP::extract_boundary_cycles(crown, std::back_inserter(borders));
        ASSERT_EQ(borders.size(), 1u);
        for (CgalMesh::Halfedge_index h : CGAL::halfedges_around_face(borders.front(), crown)) {
            const auto& p = crown.point(crown.source(h));
            EXPECT_NEAR(std::hypot(p.x() - centres[static_cast<size_t>(t)], p.y() - 5.0), Ring, 0.1);
        }
    }
}

// Two crowns whose ring contours come within GetParam() of each other: the jaw between the teeth
// goes with both cuts, so the holes they leave meet and are closed as one.
class CloseCrowns : public JawClipping, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        centres = {{7.0f, 7.0f + 2.0f * Ring + GetParam()}};
        BuildScene();
    }
};

TEST_P(CloseCrowns, TheGumClosedBetweenThemIsFreeOfSelfIntersections)
{
    ASSERT_TRUE(Clip());

    const Geometry::GeometryObject* gum = scene.GetGeometryObject(0x700);
    ASSERT_NE(gum, nullptr);
    ExpectClosedCleanSurface(ToCgal(*gum));
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const Geometry::GeometryObject* tooth = scene.GetGeometryObject((11 + t) << 8);
        ASSERT_NE(tooth, nullptr);
        ExpectCleanCrown(ToCgal(*tooth));
    }
}

INSTANTIATE_TEST_SUITE_P(RingGaps, CloseCrowns, ::testing::Values(1.0f, 0.3f, 0.0f));

} // namespace
} // namespace Tovo::Test::CrownJaw
