// Mesh thinning (edge and flat-vertex collapses) and the concavity map of mesh objects.
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/MeshCutTestSupport.h"
#include "tovo/utils/MemoryPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;

namespace {

// A flat n × n grid of unit squares in z = 0 (two triangles each), facing +z.
std::unique_ptr<GeometryObject> Plate(int n, float step)
{
    auto object = std::make_unique<GeometryObject>(nullptr, false);
    EXPECT_TRUE(object->CreateVertices(static_cast<unsigned>((n + 1) * (n + 1))));
    EXPECT_TRUE(object->CreateFaces(static_cast<unsigned>(2 * n * n)));
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x)
            object->GetVertices()[y * (n + 1) + x].position = Point(x * step, y * step, 0.0f);
    }
    int f = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int a = y * (n + 1) + x;
            object->GetFaces()[f++] = Face(a, a + 1, a + n + 2);
            object->GetFaces()[f++] = Face(a, a + n + 2, a + n + 1);
        }
    }
    object->CalculateNormals();
    return object;
}

// Largest distance from a vertex of from to the nearest vertex of to (a coarse one-sided
// Hausdorff bound on vertex sets).
float VertexDistance(const GeometryObject& from, const GeometryObject& to)
{
    float worst = 0.0f;
    for (int v = 0; v < from.GetVertexCount(); ++v) {
        float best = 1e30f;
        for (int w = 0; w < to.GetVertexCount(); ++w)
            best = std::min(best, from.GetVertices()[v].position.Distance(to.GetVertices()[w].position));
        worst = std::max(worst, best);
    }
    return worst;
}

} // namespace

TEST(GeometryObjectOptimizeTriangles, DenseTorusThinsToAClosedSurfaceNearTheOriginal)
{
    auto dense = Tovo::Test::SceneNoisyTorus(240, 60, 0.0f); // edges about 0.65 mm around the arch, 0.52 around the tube
    auto original = Tovo::Test::SceneNoisyTorus(240, 60, 0.0f);
    const double volume = Tovo::Test::SignedVolume(*dense);
    ASSERT_TRUE(dense->OptimizeTriangles(1.0f, 5.0f, nullptr));
    EXPECT_LT(dense->GetFaceCount(), original->GetFaceCount() * 3 / 4);
    EXPECT_GT(dense->GetFaceCount(), 0);
    EXPECT_TRUE(dense->CheckEdges(false));
    EXPECT_NEAR(Tovo::Test::SignedVolume(*dense), volume, 0.03 * std::fabs(volume));
    EXPECT_LT(VertexDistance(*dense, *original), 0.5f);

    const Tovo::Test::AdmeshReport admesh = Tovo::Test::CheckMeshWithAdmesh(*dense);
    ASSERT_TRUE(admesh.ran) << "admesh is missing (scripts/install-deps.sh installs it)";
    EXPECT_EQ(admesh.facets, dense->GetFaceCount());
    EXPECT_EQ(admesh.disconnectedFacets, 0);
    EXPECT_EQ(admesh.facetsReversed, 0);
    EXPECT_EQ(admesh.parts, 1);
    const Tovo::Test::VtkMeshReport vtk = Tovo::Test::CheckMeshWithVtk(Tovo::Test::StlTriangles(*dense));
    ASSERT_TRUE(vtk.ran);
    EXPECT_EQ(vtk.boundaryEdges, 0);
    EXPECT_EQ(vtk.nonManifoldEdges, 0);
    EXPECT_NEAR(vtk.volume, std::fabs(volume), 0.03 * std::fabs(volume));
}

TEST(GeometryObjectOptimizeTriangles, TextureCoordinatesAndColoursFollowTheirFacesAndVertices)
{
    // Records left in place while faces and vertices are compacted would describe corners far
    // along the torus; kept ones are off by no more than the collapses moved their corners.
    auto dense = Tovo::Test::SceneNoisyTorus(240, 60, 0.0f);
    ASSERT_TRUE(Tovo::Test::MarkPositions(*dense));
    const int faces = dense->GetFaceCount();
    ASSERT_TRUE(dense->OptimizeTriangles(1.0f, 5.0f, nullptr));
    ASSERT_LT(dense->GetFaceCount(), faces * 3 / 4);
    EXPECT_EQ(dense->GetTextureCoordinateCount(), dense->GetFaceCount());
    EXPECT_EQ(dense->GetPrimaryColorCount(), dense->GetVertexCount());
    EXPECT_EQ(dense->GetSecondaryColorCount(), dense->GetVertexCount());
    EXPECT_LT(Tovo::Test::LargestMarkError(*dense), 2.0f);
}

TEST(GeometryObjectOptimizeTriangles, CoarseCurvedMeshOnlyLosesUnusedVertices)
{
    auto torus = Tovo::Test::SceneNoisyTorus(24, 8, 0.3f);
    auto original = Tovo::Test::SceneNoisyTorus(24, 8, 0.3f);
    // An extra vertex no face uses is dropped; every face and position stays.
    const int count = torus->GetVertexCount();
    std::vector<Tovo::Geometry::Vertex> vertices(torus->GetVertices(), torus->GetVertices() + count);
    vertices.emplace_back(Point(100, 100, 100));
    ASSERT_TRUE(torus->CreateVertices(static_cast<unsigned>(vertices.size())));
    std::copy(vertices.begin(), vertices.end(), torus->GetVertices());
    ASSERT_TRUE(torus->OptimizeTriangles(0.5f, 3.0f, nullptr));
    ASSERT_EQ(torus->GetFaceCount(), original->GetFaceCount());
    ASSERT_EQ(torus->GetVertexCount(), count);
    for (int f = 0; f < torus->GetFaceCount(); ++f) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(torus->GetFaces()[f].corners[k], original->GetFaces()[f].corners[k]);
    }
    for (int v = 0; v < count; ++v)
        EXPECT_EQ(torus->GetVertices()[v].position, original->GetVertices()[v].position);
}

TEST(GeometryObjectOptimizeTriangles, FlatRegionsCollapseWithinTheAngle)
{
    struct Case {
        const char* name;
        float angle;
    };
    // A flat plate: every vertex normal equals its faces' normals, so even angle 0 collapses.
    for (const Case& c : {Case{"angle 0", 0.0f}, Case{"angle 5", 5.0f}}) {
        SCOPED_TRACE(c.name);
        auto plate = Plate(20, 1.0f);
        ASSERT_TRUE(plate->OptimizeTriangles(0.1f, c.angle, nullptr));
        EXPECT_LT(plate->GetFaceCount(), 2 * 20 * 20 / 2);
        // The outline stays: the plate still spans 0 .. 20 on both axes and stays flat.
        float maxX = 0.0f;
        float maxY = 0.0f;
        for (int v = 0; v < plate->GetVertexCount(); ++v) {
            const Point& p = plate->GetVertices()[v].position;
            EXPECT_EQ(p.z, 0.0f);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_EQ(maxX, 20.0f);
        EXPECT_EQ(maxY, 20.0f);
    }
    // A curved surface with angle 0 keeps every vertex.
    auto torus = Tovo::Test::SceneNoisyTorus(24, 8, 0.0f);
    const int faces = torus->GetFaceCount();
    ASSERT_TRUE(torus->OptimizeTriangles(0.1f, 0.0f, nullptr));
    EXPECT_EQ(torus->GetFaceCount(), faces);
}

TEST(GeometryObjectCanCollapseEdge, EdgeOfThreeFacesIsNeverCollapsed)
{
    // Two triangles on edge (0, 1) plus a fin: the edge holds three faces.
    GeometryObject object(nullptr, false);
    ASSERT_TRUE(object.CreateVertices(5));
    ASSERT_TRUE(object.CreateFaces(3));
    const Point points[5] = {Point(0, 0, 0), Point(0.05f, 0, 0), Point(0, 1, 0), Point(0, -1, 0), Point(0, 0, 1)};
    for (int v = 0; v < 5; ++v)
        object.GetVertices()[v].position = points[v];
    object.GetFaces()[0] = Face(0, 1, 2);
    object.GetFaces()[1] = Face(1, 0, 3);
    object.GetFaces()[2] = Face(0, 1, 4);
    object.CalculateNormals();
    Tovo::Utils::MemoryPool pool(1000);
    std::vector<Tovo::Geometry::VertexConnections> lists(5);
    for (auto& list : lists)
        list.SetPool(&pool);
    ASSERT_TRUE(object.BuildVertexFaces(lists));
    const std::vector<uint32_t> alive(1, ~0u);
    EXPECT_FALSE(object.CanCollapseEdge(0, 1, lists, alive, Point(0.025f, 0, 0)));
    // Without the fin the same edge is refused only by the link test (boundary), never crashes.
    ASSERT_TRUE(object.OptimizeTriangles(1.0f, 5.0f, nullptr));
    EXPECT_EQ(object.GetFaceCount(), 3);
}

TEST(GeometryObjectShowConcavity, ConvexFoldsOfASceneMeshRiseAboveTheMiddle)
{
    // In the scene's winding the normals point into the body, so the convex tube folds toward
    // them everywhere (above 0.5); the grooves between teeth, folding away, come out low, where
    // the segmentation's paths run.
    auto torus = Tovo::Test::SceneNoisyTorus(48, 16, 0.0f);
    ASSERT_EQ(torus->GetConcavity(), nullptr);
    ASSERT_TRUE(torus->ShowConcavity());
    const double* values = torus->GetConcavity();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(torus->GetSecondaryColorCount(), torus->GetVertexCount());
    for (int v = 0; v < torus->GetVertexCount(); ++v) {
        EXPECT_GE(values[v], 0.0);
        EXPECT_FLOAT_EQ(torus->GetSecondaryColors()[v].a, static_cast<float>(values[v] - 0.5));
        EXPECT_GT(values[v], 0.5);
    }
    // A second call keeps the first result.
    const double first = values[0];
    torus->GetVertices()[0].position = Point(0, 0, 0);
    EXPECT_TRUE(torus->ShowConcavity());
    EXPECT_EQ(torus->GetConcavity(), values);
    EXPECT_EQ(values[0], first);
}

TEST(GeometryObjectShowConcavity, FlatMeshAndUnusedVerticesAreNeutral)
{
    auto plate = Plate(6, 1.0f);
    ASSERT_TRUE(plate->ShowConcavity());
    for (int v = 0; v < plate->GetVertexCount(); ++v) {
        EXPECT_EQ(plate->GetConcavity()[v], 0.5);
        EXPECT_EQ(plate->GetSecondaryColors()[v].a, 0.0f);
    }
    // A vertex no face uses on a curved mesh also ends at 0.5.
    auto torus = Tovo::Test::SceneNoisyTorus(24, 8, 0.0f);
    const int count = torus->GetVertexCount();
    std::vector<Tovo::Geometry::Vertex> vertices(torus->GetVertices(), torus->GetVertices() + count);
    vertices.emplace_back(Point(100, 0, 0));
    ASSERT_TRUE(torus->CreateVertices(static_cast<unsigned>(vertices.size())));
    std::copy(vertices.begin(), vertices.end(), torus->GetVertices());
    ASSERT_TRUE(torus->ShowConcavity());
    EXPECT_EQ(torus->GetConcavity()[count], 0.5);
}

TEST(GeometryObjectEdgeIds, SharedEdgesShareOneId)
{
    auto torus = Tovo::Test::SceneNoisyTorus(8, 6, 0.0f);
    Tovo::Utils::MemoryPool pool(10000000);
    std::vector<Tovo::Geometry::VertexConnections> connections(static_cast<size_t>(torus->GetVertexCount()));
    for (auto& list : connections)
        list.SetPool(&pool);
    // A closed torus of V vertices has 3V edges.
    ASSERT_EQ(torus->BuildEdgeIds(connections), 3 * torus->GetVertexCount());
    std::vector<int> uses(static_cast<size_t>(3 * torus->GetVertexCount()), 0);
    int ids[3];
    for (int f = 0; f < torus->GetFaceCount(); ++f) {
        torus->GetFaceEdgeIds(connections, f, ids);
        for (int id : ids)
            ++uses[static_cast<size_t>(id)];
    }
    for (int count : uses)
        EXPECT_EQ(count, 2);
    torus->GetFaceEdgeIds(connections, torus->GetFaceCount(), ids);
    EXPECT_EQ(ids[0] + ids[1] + ids[2], 0);
}
