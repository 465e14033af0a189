// The scene's collision answer against CGAL's exact mesh-intersection test on randomly placed
// closed meshes (generic placements, where touching and coplanar faces do not occur), on meshes
// a hair apart or into each other, one inside the other, and with faces of zero area, and on
// two facing arches as the first test after a load builds their hierarchies.
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/NoisyTorusMesh.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Surface_mesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;

// The object's mesh with every vertex placed by matrix exactly as the collision test places it.
CgalMesh PlacedMesh(const GeometryObject& object, const Matrix& matrix)
{
    CgalMesh mesh;
    std::vector<CgalMesh::Vertex_index> indices;
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const Point p = object.GetVertices()[v].position.Transform(matrix);
        indices.push_back(mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
    }
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const auto& c = object.GetFaces()[f].corners;
        mesh.add_face(indices[c[0]], indices[c[1]], indices[c[2]]);
    }
    return mesh;
}

TEST(CheckBoundBoxesCollisionAgainstCgal, SameAnswerAsExactMeshIntersection)
{
    int collisions = 0;
    int misses = 0;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        Tovo::Test::NoisyTorus shape;
        shape.rings = 120;
        shape.sides = 30;
        shape.seed = seed;
        GeometryObject a(nullptr, false);
        GeometryObject b(nullptr, false);
        ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(a, shape));
        shape.seed += 1000;
        shape.majorRadius = 15.0f + 20.0f * unit(random);
        ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(b, shape));

        Matrix matrixA;
        matrixA.RotateX(90.0f * unit(random));
        Matrix matrixB;
        matrixB.Translate(100.0f * unit(random) - 50.0f, 100.0f * unit(random) - 50.0f, 20.0f * unit(random) - 10.0f);
        matrixB.RotateY(180.0f * unit(random));
        matrixB.RotateZ(180.0f * unit(random));

        a.CalculateBoundBox();
        b.CalculateBoundBox();
        const bool answer = Geometry::CheckBoundBoxesCollision(&a, a.GetBoundBox(), matrixA, &b, b.GetBoundBox(), matrixB);
        const bool expected = CGAL::Polygon_mesh_processing::do_intersect(PlacedMesh(a, matrixA), PlacedMesh(b, matrixB));
        EXPECT_EQ(answer, expected);
        (expected ? collisions : misses) += 1;
    }
    EXPECT_GT(collisions, 2);
    EXPECT_GT(misses, 2);
}

// The source mesh with a face of zero area added along every fifth face's first edge (two
// corners the same) and, at every seventh face, a sliver whose third corner is the middle of
// that edge (three corners on one line).
void CopyWithDegenerateFaces(const GeometryObject& source, GeometryObject& copy)
{
    const int faceCount = source.GetFaceCount();
    const int extraFaces = (faceCount + 4) / 5 + (faceCount + 6) / 7;
    const int extraVertices = (faceCount + 6) / 7;
    ASSERT_TRUE(copy.CreateVertices(static_cast<unsigned>(source.GetVertexCount() + extraVertices)));
    ASSERT_TRUE(copy.CreateFaces(static_cast<unsigned>(faceCount + extraFaces)));
    std::copy(source.GetVertices(), source.GetVertices() + source.GetVertexCount(), copy.GetVertices());
    std::copy(source.GetFaces(), source.GetFaces() + faceCount, copy.GetFaces());
    int nextFace = faceCount;
    int nextVertex = source.GetVertexCount();
    for (int f = 0; f < faceCount; ++f) {
        const auto& c = source.GetFaces()[f].corners;
        if (f % 5 == 0)
            copy.GetFaces()[nextFace++] = Tovo::Geometry::Face(c[0], c[1], c[1]);
        if (f % 7 == 0) {
            const Point& p = source.GetVertices()[c[0]].position;
            const Point& q = source.GetVertices()[c[1]].position;
            copy.GetVertices()[nextVertex].position = Point(0.5f * (p.x + q.x), 0.5f * (p.y + q.y), 0.5f * (p.z + q.z));
            copy.GetFaces()[nextFace++] = Tovo::Geometry::Face(c[0], nextVertex, c[1]);
            ++nextVertex;
        }
    }
    copy.CalculateNormals();
    copy.UpdateBoundingBox();
}

// Tori a hair apart, a hair into each other, one inside the other's tube and one holding the
// other in its tube, each answered as CGAL's exact test answers on the same triangles; with
// faces of zero area added along the edges of one mesh (which CGAL is not given: they lie on
// the mesh's own edges and change nothing), the answer stays the same.
TEST(CheckBoundBoxesCollisionAgainstCgal, NearMissesContainmentAndDegenerateFaces)
{
    const struct {
        const char* name;
        float majorRadius;
        float minorRadius;
        Point centre;
        bool crosses;
    } cases[] = {
        {"apart by 0.002", 35.002f, 5.0f, Point(0, 0, 0), false},
        {"into it by 0.002", 34.998f, 5.0f, Point(0, 0, 0), true},
        {"side by side, apart by 0.001", 25.0f, 5.0f, Point(0, 0, 10.001f), false},
        {"side by side, into it by 0.001", 25.0f, 5.0f, Point(0, 0, 9.999f), true},
        {"inside the tube", 25.0f, 1.0f, Point(0, 0, 0.5f), false},
        {"in the tube, its wall crossed", 25.0f, 1.0f, Point(0, 0, 4.5f), true},
    };
    Tovo::Test::NoisyTorus shape;
    shape.rings = 240;
    shape.sides = 40;
    shape.noise = 0.0f;
    GeometryObject a(nullptr, false);
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(a, shape));
    GeometryObject degenerate(nullptr, false);
    CopyWithDegenerateFaces(a, degenerate);
    const Matrix identity;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Test::NoisyTorus other = shape;
        other.majorRadius = c.majorRadius;
        other.minorRadius = c.minorRadius;
        other.centre = c.centre;
        GeometryObject b(nullptr, false);
        ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(b, other));
        const bool expected = CGAL::Polygon_mesh_processing::do_intersect(PlacedMesh(a, identity), PlacedMesh(b, identity));
        EXPECT_EQ(expected, c.crosses) << "the case is not what its name says";
        for (GeometryObject* object : {&a, &degenerate}) {
            object->CalculateBoundBox();
            b.CalculateBoundBox();
            EXPECT_EQ(Geometry::CheckBoundBoxesCollision(object, object->GetBoundBox(), identity, &b, b.GetBoundBox(),
                                                         identity),
                      expected);
            EXPECT_EQ(Geometry::CheckBoundBoxesCollision(&b, b.GetBoundBox(), identity, object, object->GetBoundBox(),
                                                         identity),
                      expected);
        }
    }
}

// Two arches of 104,000 faces, the upper one around the lower one as upper teeth close over the
// lower ones: a near miss (0.1 to 0.2 apart all along, every close box pair compared) and a
// bite (0.3 into each other all along). Each test is the first after the meshes were made, so
// it builds both hierarchies, the first split of each on parallel threads.
TEST(CheckObjectsCollisionAgainstCgal, FacingArchesApartAndOverlapping)
{
    const struct {
        const char* name;
        float upperRadius;
    } placements[] = {{"near miss", 35.2f}, {"bite", 34.7f}};
    for (const auto& placement : placements) {
        SCOPED_TRACE(placement.name);
        Geometry scene;
        Tovo::Test::NoisyTorus shape;
        shape.rings = 400;
        shape.sides = 130;
        shape.noise = 0.05f;
        GeometryObject* lower = scene.AddGeometryObject(0x20001, L"lower");
        GeometryObject* upper = scene.AddGeometryObject(0x20002, L"upper");
        ASSERT_TRUE(lower && upper);
        ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(*lower, shape));
        shape.seed = 2;
        shape.majorRadius = placement.upperRadius;
        ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(*upper, shape));
        const bool expected = CGAL::Polygon_mesh_processing::do_intersect(PlacedMesh(*lower, lower->GetWorldMatrix()),
                                                                          PlacedMesh(*upper, upper->GetWorldMatrix()));
        EXPECT_EQ(expected, placement.upperRadius < 35.0f) << "the placement is not what its name says";
        EXPECT_EQ(scene.CheckObjectsCollision(lower, upper), expected);
        EXPECT_TRUE(lower->IsBoundBoxCalculated());
        EXPECT_TRUE(upper->IsBoundBoxCalculated());
        EXPECT_EQ(scene.CheckObjectsCollision(upper, lower), expected);
    }
}

} // namespace
