// Plane cuts, prism clips and mesh thinning against CGAL's Polygon Mesh Processing on the same
// jaw-like meshes: the parts must be closed, in the scene's winding, of CGAL's volumes and shapes, and
// the thinned mesh must stay as near the original as CGAL's own decimation to the same count.
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/CgalMeshes.h"

#include "tests/geometry/MeshCutTestSupport.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Count_stop_predicate.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using Tovo::Geometry::GeometryObject;
using Tovo::Math::ClippingPlane;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = Tovo::Test::CgalKernel;
using Tovo::Test::CgalMesh;
using Tovo::Test::ToCgal;

struct Parts {
    std::vector<GeometryObject*> list;
    ~Parts()
    {
        for (GeometryObject* part : list)
            delete part;
    }
};

// Symmetric Hausdorff distance estimated from 4 samples per square unit of each surface.
double Hausdorff(const CgalMesh& a, const CgalMesh& b)
{
    return PMP::approximate_symmetric_Hausdorff_distance<CGAL::Sequential_tag>(
        a, b, CGAL::parameters::number_of_points_per_area_unit(4.0),
        CGAL::parameters::number_of_points_per_area_unit(4.0));
}

// A part (in the space matrix places it) and CGAL's answer for it: closed, in the scene's winding
// (outward once handed to CGAL), same volume and surface.
void ExpectSamePart(const GeometryObject& part, const Matrix& matrix, const CgalMesh& expected)
{
    const CgalMesh mesh = ToCgal(part, matrix);
    ASSERT_TRUE(CGAL::is_closed(expected));
    EXPECT_TRUE(CGAL::is_closed(mesh));
    EXPECT_TRUE(PMP::is_outward_oriented(mesh));
    const double volume = PMP::volume(expected);
    EXPECT_NEAR(PMP::volume(mesh), volume, 1e-4 * volume);
    EXPECT_LT(Hausdorff(mesh, expected), 1e-3);
}

} // namespace

TEST(GeometryObjectCutByPlaneAgainstCgal, PartsAreCgalsClippedHalves)
{
    struct Case {
        const char* name;
        Point origin; // the plane's point; its front side is along normal
        Point normal;
        Matrix extra;
    };
    Matrix turned;
    turned.RotateX(30.0f);
    turned.Translate(2.0f, -3.0f, 1.0f);
    const Case cases[] = {
        {"through both arms", Point(0.3f, 0, 0), Point(1, 0, 0), Matrix()},
        {"along the ring", Point(0, 0, 0.7f), Point(0, 0, 1), Matrix()},
        {"slanted through the placed object", Point(4, 1, 0), Point(0.6f, 0.2f, 0.3f), turned},
    };
    auto torus = Tovo::Test::SceneNoisyTorus(160, 40, 0.3f);
    const double volume = Tovo::Test::SignedVolume(*torus);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three points of the plane, ordered so that the normal is the front side.
        Tovo::Math::Vector n(c.normal);
        n.Normalize();
        Tovo::Math::Vector u = n.Cross(std::fabs(n.x) < 0.9f ? Tovo::Math::Vector(1, 0, 0) : Tovo::Math::Vector(0, 1, 0));
        u.Normalize();
        const Tovo::Math::Vector w = n.Cross(u);
        ClippingPlane plane;
        plane.SetPlane(c.origin, c.origin + w, c.origin + u);
        ASSERT_TRUE(plane.GetPlane().IsInFront(c.origin + n, 0.0));

        Parts parts;
        ASSERT_TRUE(torus->CutByPlane(Matrix(), c.extra, plane, parts.list));
        ASSERT_EQ(parts.list.size(), 2u);
        EXPECT_NEAR(Tovo::Test::SignedVolume(*parts.list[0]) + Tovo::Test::SignedVolume(*parts.list[1]), volume,
                    1e-4 * std::fabs(volume));

        // CGAL keeps the side opposite to the plane's normal: the back part, then with the normal
        // reversed the front part. The parts are in object space; the cut ran in placed space.
        const Kernel::Point_3 origin(c.origin.x, c.origin.y, c.origin.z);
        const Kernel::Vector_3 normal(n.x, n.y, n.z);
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "front" : "back");
            CgalMesh expected = ToCgal(*torus, c.extra);
            ASSERT_TRUE(PMP::clip(expected, Kernel::Plane_3(origin, side == 0 ? -normal : normal),
                                  CGAL::parameters::clip_volume(true)));
            ExpectSamePart(*parts.list[static_cast<size_t>(side)], c.extra, expected);
        }
    }
}

TEST(GeometryObjectClipByPrismAgainstCgal, PartsAreCgalsIntersectionAndDifferenceWithTheBox)
{
    struct Case {
        const char* name;
        float cx;
        float cy;
        float halfWidth;
    };
    // Through one arm of the arch, and across its ring where the box holds a stretch of it.
    const Case cases[] = {{"arm", 25.0f, 0.0f, 3.0f}, {"off-axis", 17.0f, 17.0f, 4.5f}};
    auto torus = Tovo::Test::SceneNoisyTorus(160, 40, 0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float h = c.halfWidth;
        const std::vector<Point> square{Point(c.cx - h, c.cy - h, -10), Point(c.cx + h, c.cy - h, -10),
                                        Point(c.cx + h, c.cy + h, -10), Point(c.cx - h, c.cy + h, -10)};
        ASSERT_TRUE(torus->CanClipByPrism(Matrix(), Matrix(), square, Point(0, 0, 20)));
        Parts parts;
        bool closed = false;
        ASSERT_TRUE(torus->ClipByPrism(Matrix(), Matrix(), square, Point(0, 0, 20), parts.list, true, -1, &closed));
        EXPECT_TRUE(closed);
        ASSERT_EQ(parts.list.size(), 2u);

        GeometryObject box(nullptr, false);
        ASSERT_TRUE(box.CreateBox(Point(c.cx - h, c.cy - h, -10), Tovo::Math::Vector(2 * h, 0, 0),
                                  Tovo::Math::Vector(0, 2 * h, 0), Tovo::Math::Vector(0, 0, 20)));
        CgalMesh clipper = ToCgal(box);
        if (!PMP::is_outward_oriented(clipper))
            PMP::reverse_face_orientations(clipper);
        CgalMesh inside = ToCgal(*torus);
        CgalMesh clipperCopy = clipper;
        ASSERT_TRUE(PMP::clip(inside, clipperCopy, CGAL::parameters::clip_volume(true)));
        CgalMesh source = ToCgal(*torus);
        CgalMesh outside;
        clipperCopy = clipper;
        ASSERT_TRUE(PMP::corefine_and_compute_difference(source, clipperCopy, outside));
        {
            SCOPED_TRACE("inside");
            ExpectSamePart(*parts.list[0], Matrix(), inside);
        }
        {
            SCOPED_TRACE("outside");
            ExpectSamePart(*parts.list[1], Matrix(), outside);
        }
    }
}

TEST(GeometryObjectOptimizeTrianglesAgainstCgal, StaysAsNearTheSurfaceAsCgalDecimationToTheSameCount)
{
    // A dense, slightly rough arch (edges about 0.5 mm) thinned with 1 mm and 5 degrees, and
    // CGAL's edge collapse (Lindstrom-Turk) stopped at the same number of edges.
    auto original = Tovo::Test::SceneNoisyTorus(300, 60, 0.05f);
    auto thinned = Tovo::Test::SceneNoisyTorus(300, 60, 0.05f);
    ASSERT_TRUE(thinned->OptimizeTriangles(1.0f, 5.0f, nullptr));
    const CgalMesh source = ToCgal(*original);
    const CgalMesh ours = ToCgal(*thinned);
    ASSERT_LT(thinned->GetFaceCount(), original->GetFaceCount() / 2);
    EXPECT_TRUE(CGAL::is_closed(ours));
    EXPECT_TRUE(PMP::is_outward_oriented(ours));

    CgalMesh theirs = source;
    const size_t edges = static_cast<size_t>(thinned->GetFaceCount()) * 3 / 2;
    CGAL::Surface_mesh_simplification::Count_stop_predicate<CgalMesh> stop(edges);
    CGAL::Surface_mesh_simplification::edge_collapse(theirs, stop);
    ASSERT_TRUE(CGAL::is_closed(theirs));
    EXPECT_NEAR(static_cast<double>(theirs.number_of_faces()), thinned->GetFaceCount(), 4.0);

    const double ourDistance = Hausdorff(ours, source);
    const double theirDistance = Hausdorff(theirs, source);
    RecordProperty("HausdorffOurs", std::to_string(ourDistance));
    RecordProperty("HausdorffCgal", std::to_string(theirDistance));
    // Collapses to edge midpoints move the surface by well under the length threshold.
    EXPECT_LT(ourDistance, 0.5);
    EXPECT_LT(ourDistance, 4.0 * theirDistance + 0.05);
    const double volume = PMP::volume(source);
    EXPECT_NEAR(PMP::volume(ours), volume, 0.02 * volume);
}
