// The surgical wafer between two facing jaws against CGAL's Polygon Mesh Processing: a closed,
// outward (once handed over in CGAL's winding) surface without self-intersections that reaches
// both jaws' occlusal sides and crosses neither jaw once the jaws are moved 0.01 mm apart.

#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = Tovo::Test::CgalKernel;
using Tovo::Test::CgalMesh;
using Tovo::Test::ToCgal;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, CGAL::AABB_face_graph_triangle_primitive<CgalMesh>>>;

// Moves each vertex up by lift and draws it towards the z axis by shrink (a factor).
auto Moved(float lift, float shrink)
{
    return [=](const Point& p) { return Point(p.x * shrink, p.y * shrink, p.z + lift); };
}

// Smallest distance from a vertex of a to the surface of b.
double NearestDistance(const CgalMesh& a, const CgalMesh& b)
{
    Tree tree(faces(b).first, faces(b).second, b);
    tree.accelerate_distance_queries();
    double nearest = 1e30;
    for (CgalMesh::Vertex_index v : a.vertices())
        nearest = std::min(nearest, std::sqrt(CGAL::to_double(tree.squared_distance(a.point(v)))));
    return nearest;
}

TEST(WaferAgainstCgal, ClosedWithoutSelfIntersectionsBetweenTheJaws)
{
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    auto scene = std::make_unique<Tovo::Geometry::Geometry>();
    // World and jaw coordinates agree, so that the wafer's vertices (world) meet the jaws'.
    scene->GetParameters().sceneMatrix = Matrix();
    const auto slab = [](bool upper) {
        Tovo::Test::JawSlab jaw;
        jaw.columns = 41;
        jaw.rows = 25;
        jaw.spacing = 0.5f;
        jaw.originX = -10.0f;
        jaw.originY = -6.0f;
        jaw.thickness = 10.0f;
        jaw.upper = upper;
        jaw.height = upper ? [](float x, float y) { return 1.0f + 0.5f * std::sin(0.4f * x) * std::cos(0.3f * y); }
                           : [](float x, float y) { return -1.0f - 0.5f * std::cos(0.3f * x) * std::sin(0.4f * y); };
        return jaw;
    };
    GeometryObject* upper = scene->AddGeometryObject(0, L"Maxilla");
    GeometryObject* lower = scene->AddGeometryObject(0x10000, L"Mandible");
    ASSERT_TRUE(Tovo::Test::BuildJawSlab(*upper, slab(true)));
    ASSERT_TRUE(Tovo::Test::BuildJawSlab(*lower, slab(false)));
    scene->OrderObjects();
    scene->GetParameters().planePoints = {Point(0, 0, 0), Point(0, 1, 0), Point(1, 0, 0)};
    scene->CalculateWaferPlaneOutline();
    ASSERT_TRUE(scene->CreateWafer(false, false, false, L"Wafer"));
    const GeometryObject* wafer = scene->GetGeometryObject(0x1F400);
    ASSERT_NE(wafer, nullptr);

    const CgalMesh mesh = ToCgal(*wafer);
    ASSERT_TRUE(CGAL::is_closed(mesh));
    EXPECT_TRUE(PMP::is_outward_oriented(mesh));
    EXPECT_GT(PMP::volume(mesh), 0.0);
    EXPECT_FALSE(PMP::does_self_intersect(mesh));

    // It reaches both occlusal sides ...
    const CgalMesh upperMesh = ToCgal(*upper);
    const CgalMesh lowerMesh = ToCgal(*lower);
    EXPECT_LT(NearestDistance(mesh, upperMesh), 1e-3);
    EXPECT_LT(NearestDistance(mesh, lowerMesh), 1e-3);
    // ... and lies between them: moved 0.01 mm apart (and drawn in from the side walls that the
    // wafer's room shares with them), neither jaw crosses it.
    EXPECT_FALSE(PMP::do_intersect(mesh, ToCgal(*upper, Moved(0.01f, 0.999f))));
    EXPECT_FALSE(PMP::do_intersect(mesh, ToCgal(*lower, Moved(-0.01f, 0.999f))));
    // The check itself sees a jaw pushed into the wafer.
    EXPECT_TRUE(PMP::do_intersect(mesh, ToCgal(*upper, Moved(-0.2f, 1.0f))));

    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

} // namespace
