// The mesh boolean against CGAL's corefinement on the same operands: every result must be closed,
// free of self-intersections, wound as scene meshes are, and enclose CGAL's volume within
// surface area of CGAL's result; operands that touch (faces on faces, shared corners, coplanar
// faces) included. Where the exact result is no manifold the job refuses.
#include "tovo/geometry/GeometryJobBoolean.h"

#include "tests/geometry/BooleanShapes.h"
#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/NoisyTorusMesh.h"
#include "tovo/history/HistoryManager.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>
#include <vector>

using Tovo::Geometry::GeometryJobBoolean;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = Tovo::Test::CgalKernel;
using Tovo::Test::CgalMesh;
using Tovo::Test::ToCgal;

using Builder = std::function<bool(GeometryObject&)>;

struct Case {
    const char* name;
    Builder a;
    Builder b;
};

// Test names and listings show the case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Builder Box(Point low, Point high)
{
    return [low, high](GeometryObject& o) { return Tovo::Test::MakeBox(o, low, high); };
}
Builder Cylinder(Point base, float radius, float height, int segments)
{
    return [=](GeometryObject& o) { return Tovo::Test::MakeCylinder(o, base, radius, height, segments); };
}
Builder Sphere(Point centre, float radius, int rings, int segments)
{
    return [=](GeometryObject& o) { return Tovo::Test::MakeSphere(o, centre, radius, rings, segments); };
}
Builder Torus(int rings, int sides)
{
    return [=](GeometryObject& o) {
        Tovo::Test::NoisyTorus shape;
        shape.rings = rings;
        shape.sides = sides;
        shape.noise = 0.3f;
        return Tovo::Test::BuildNoisyTorus(o, shape);
    };
}

// A result that touches itself at a point: CGAL's mesh holds such a corner twice.
bool HasCoincidentVertices(const CgalMesh& mesh)
{
    std::vector<Kernel::Point_3> points(mesh.points().begin(), mesh.points().end());
    std::sort(points.begin(), points.end());
    return std::adjacent_find(points.begin(), points.end()) != points.end();
}

class BooleanAgainstCgal : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { scene = std::make_unique<Tovo::Geometry::Geometry>(); }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }
    std::unique_ptr<Tovo::Geometry::Geometry> scene;
};

TEST_P(BooleanAgainstCgal, UnionAndDifferencesMatchCorefinement)
{
    const Case& c = GetParam();
    GeometryObject* a = Tovo::Test::AddOperand(*scene, L"A");
    GeometryObject* b = Tovo::Test::AddOperand(*scene, L"B");
    ASSERT_TRUE(c.a(*a));
    ASSERT_TRUE(c.b(*b));
    for (int operation : {GeometryJobBoolean::Union, GeometryJobBoolean::Difference}) {
        SCOPED_TRACE(operation);
        CgalMesh first = ToCgal(*a, a->GetWorldMatrix());
        CgalMesh second = ToCgal(*b, b->GetWorldMatrix());
        CgalMesh expected;
        // CGAL answers false when the exact result is not a manifold (operands that touch along
        // an edge) and doubles a corner where the result touches itself at a point: no closed
        // scene mesh can hold such a result, and the job refuses it.
        const bool manifold = (operation == GeometryJobBoolean::Union
                                   ? PMP::corefine_and_compute_union(first, second, expected)
                                   : PMP::corefine_and_compute_difference(first, second, expected))
                              && !HasCoincidentVertices(expected);

        GeometryJobBoolean job(scene.get(), 1.1920928955078125e-7);
        job.SetOperands(a, b, operation);
        job.DoThreadJob();
        const std::unique_ptr<GeometryObject> result(job.TakeResult());
        if (!manifold) {
            EXPECT_EQ(result, nullptr);
            EXPECT_FALSE(job.GetResult());
            continue;
        }
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(job.GetResult());
        const CgalMesh mesh = ToCgal(*result, result->GetWorldMatrix());
        ASSERT_TRUE(CGAL::is_closed(mesh));
        EXPECT_FALSE(PMP::does_self_intersect(mesh));
        EXPECT_TRUE(PMP::is_outward_oriented(mesh));
        const double volume = PMP::volume(expected);
        const double area = PMP::area(expected);
        EXPECT_NEAR(PMP::volume(mesh), volume, 1e-4 * volume);
        EXPECT_NEAR(PMP::area(mesh), area, 1e-4 * area);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operands, BooleanAgainstCgal,
    ::testing::Values(
        Case{"CubesOverlapping", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(5, 3, 2), Point(15, 13, 12))},
        Case{"CubesSharingFacePlanes", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(5, 0, 0), Point(15, 10, 10))},
        // Faces facing each other: the area they share leaves the union and stays in the
        // difference, whether it lies inside a face, reaches over a face's edge or is round.
        Case{"CubesTouchingFaces", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(10, 2, 3), Point(14, 7, 8))},
        Case{"CubesTouchingFacesOverAnEdge", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(10, 6, 3), Point(14, 13, 8))},
        Case{"CylinderStandingOnACube", Box(Point(0, 0, 0), Point(10, 10, 10)), Cylinder(Point(4.3f, 5.2f, 10), 3, 6, 24)},
        Case{"CubesSharingAVertex", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(5, 5, 5), Point(10, 10, 10))},
        Case{"CubeInsideTouchingOneFace", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(2, 3, 4), Point(6, 7, 10))},
        Case{"CubeInsideTouchingTwoFaces", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(2, 3, 4), Point(10, 7, 10))},
        Case{"CubeHalfOfCube", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(0, 0, 0), Point(5, 10, 10))},
        Case{"CubesTouchingAlongAnEdge", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(10, 10, 2), Point(15, 15, 8))},
        Case{"CubesTouchingAtACorner", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(10, 10, 10), Point(15, 15, 15))},
        Case{"CubesSharingAWholeFace", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(10, 0, 0), Point(15, 10, 10))},
        // A corner edge of B pierces the top of A a few float steps beside its diagonal, far from
        // the origin: the crossings there round to one float point.
        Case{"EdgeBesideADiagonalAtFloatSpacing", Box(Point(100, 100, 0), Point(110.00001f, 103, 10)),
             Box(Point(105, 101.5f, 5), Point(108, 104, 15))},
        Case{"CubeInsideCube", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(2, 3, 4), Point(6, 7, 8))},
        Case{"CubesApart", Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(20, 0, 0), Point(25, 5, 5))},
        Case{"SpheresOverlapping", Sphere(Point(0, 0, 0), 10, 24, 48), Sphere(Point(6, 2.5f, 1.5f), 8, 20, 40)},
        Case{"SphereMinusCylinder", Sphere(Point(0, 0, 0), 10, 24, 48), Cylinder(Point(1.3f, 0.7f, -15), 2.2f, 30, 32)},
        Case{"JawMinusImplant", Torus(1000, 100), Cylinder(Point(-25.3f, 0.4f, -8), 2.1f, 12, 48)}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
