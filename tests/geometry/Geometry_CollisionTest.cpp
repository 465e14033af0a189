#include "tovo/geometry/CollisionTree.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/TrianglePlanes.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"

#include "tests/geometry/NoisyTorusMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using Tovo::Geometry::Face;
using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::TrianglePlanes;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::Test::NoisyTorus;

namespace {

std::vector<Point> WorldCorners(const GeometryObject& object, const Matrix& matrix)
{
    std::vector<Point> corners;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        for (int corner : object.GetFaces()[f].corners)
            corners.push_back(object.GetVertices()[corner].position.Transform(matrix));
    }
    return corners;
}

// Whether the boxes of two triangles come within margin of each other; triangles farther
// apart cannot cross, so the brute force skips them only to save time.
bool Near(const Point* f, const Point* g, float margin)
{
    auto low = [](const Point* t, float Point::*axis) {
        return std::min({t[0].*axis, t[1].*axis, t[2].*axis});
    };
    auto high = [](const Point* t, float Point::*axis) {
        return std::max({t[0].*axis, t[1].*axis, t[2].*axis});
    };
    for (float Point::*axis : {&Point::x, &Point::y, &Point::z}) {
        if (low(f, axis) > high(g, axis) + margin || low(g, axis) > high(f, axis) + margin)
            return false;
    }
    return true;
}

// Every face of a against every face of b with the face-against-face test.
bool BruteForceCollision(const GeometryObject& a, const Matrix& matrixA, const GeometryObject& b,
                         const Matrix& matrixB)
{
    const std::vector<Point> cornersA = WorldCorners(a, matrixA);
    const std::vector<Point> cornersB = WorldCorners(b, matrixB);
    for (size_t f = 0; f < cornersA.size(); f += 3) {
        const TrianglePlanes planes(cornersA[f], cornersA[f + 1], cornersA[f + 2]);
        for (size_t g = 0; g < cornersB.size(); g += 3) {
            if (Near(&cornersA[f], &cornersB[g], 0.01f) && planes.Crosses(&cornersB[g]))
                return true;
        }
    }
    return false;
}

bool HierarchyCollision(GeometryObject& a, const Matrix& matrixA, GeometryObject& b, const Matrix& matrixB)
{
    a.CalculateBoundBox();
    b.CalculateBoundBox();
    return Geometry::CheckBoundBoxesCollision(&a, a.GetBoundBox(), matrixA, &b, b.GetBoundBox(), matrixB);
}

std::unique_ptr<GeometryObject> Torus(const NoisyTorus& shape, Geometry* owner = nullptr)
{
    auto object = std::make_unique<GeometryObject>(owner, false);
    EXPECT_TRUE(Tovo::Test::BuildNoisyTorus(*object, shape));
    return object;
}

TEST(CheckBoundBoxesCollision, EqualsBruteForceOnRandomlyPlacedMeshes)
{
    int collisions = 0;
    int misses = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        NoisyTorus shapeA;
        shapeA.seed = seed;
        shapeA.majorRadius = 10.0f + 20.0f * unit(random);
        shapeA.rings = 60;
        shapeA.sides = 20;
        NoisyTorus shapeB = shapeA;
        shapeB.seed = seed + 100;
        shapeB.majorRadius = 10.0f + 20.0f * unit(random);
        shapeB.centre = Point(5.0f * unit(random), 0, 0);
        auto a = Torus(shapeA);
        auto b = Torus(shapeB);

        Matrix matrixA;
        matrixA.Translate(unit(random), 2.0f * unit(random), -unit(random));
        matrixA.RotateZ(360.0f * unit(random));
        Matrix matrixB;
        matrixB.Translate(120.0f * unit(random) - 60.0f, 120.0f * unit(random) - 60.0f, 20.0f * unit(random) - 10.0f);
        matrixB.RotateX(180.0f * unit(random));
        matrixB.RotateY(180.0f * unit(random));

        const bool expected = BruteForceCollision(*a, matrixA, *b, matrixB);
        EXPECT_EQ(HierarchyCollision(*a, matrixA, *b, matrixB), expected);
        EXPECT_EQ(HierarchyCollision(*b, matrixB, *a, matrixA), expected);
        (expected ? collisions : misses) += 1;
    }
    // The table holds both answers.
    EXPECT_GT(collisions, 2);
    EXPECT_GT(misses, 2);
}

// The test keeps its working lists on the thread between calls: meshes of other sizes, the
// same meshes moved, and the two roles swapped, one after another, each answer as brute force.
TEST(CheckBoundBoxesCollision, TestsInARowOfMeshesOfOtherSizesAnswerLikeBruteForce)
{
    struct Case {
        int ringsA;
        int ringsB;
        float shiftB;
    };
    const Case cases[] = {{90, 30, 0.0f}, {20, 20, 80.0f}, {90, 30, 80.0f}, {30, 90, 0.0f}, {20, 60, 0.0f}, {90, 30, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ringsA << " " << c.ringsB << " " << c.shiftB);
        NoisyTorus shapeA;
        shapeA.rings = c.ringsA;
        shapeA.sides = 16;
        NoisyTorus shapeB = shapeA;
        shapeB.rings = c.ringsB;
        shapeB.seed = 7;
        shapeB.majorRadius = 17.0f;
        auto a = Torus(shapeA);
        auto b = Torus(shapeB);
        Matrix matrixA;
        Matrix matrixB;
        matrixB.Translate(c.shiftB, 1.0f, 0.5f);
        const bool expected = BruteForceCollision(*a, matrixA, *b, matrixB);
        EXPECT_EQ(HierarchyCollision(*a, matrixA, *b, matrixB), expected);
        EXPECT_EQ(HierarchyCollision(*b, matrixB, *a, matrixA), expected);
        EXPECT_EQ(expected, c.shiftB == 0.0f);
    }
}

TEST(CheckBoundBoxesCollision, StackedJawsCollideOnlyWhenTheGapIsSmallerThanTheNoise)
{
    const struct {
        float gap;
        bool certainMiss;
    } cases[] = {
        {-0.5f, false}, {0.0f, false}, {0.2f, false}, {0.45f, false}, {0.601f, true}, {2.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        NoisyTorus lower;
        lower.rings = 80;
        lower.sides = 24;
        lower.noise = 0.3f;
        lower.seed = 21;
        NoisyTorus upper = lower;
        upper.seed = 22;
        upper.centre = Point(0, 0, 2.0f * lower.minorRadius + c.gap);
        auto a = Torus(lower);
        auto b = Torus(upper);
        const Matrix identity;
        const bool expected = BruteForceCollision(*a, identity, *b, identity);
        if (c.certainMiss) {
            EXPECT_FALSE(expected);
        }
        EXPECT_EQ(HierarchyCollision(*a, identity, *b, identity), expected);
    }
}

// A thin tetrahedron whose apex lies at the centroid of one face of the torus, moved by
// offset along that face's normal, and whose base lies 3 units away on the normal's side.
std::unique_ptr<GeometryObject> Spike(const GeometryObject& torus, int face, float offset)
{
    const Face& f = torus.GetFaces()[face];
    const Point& p0 = torus.GetVertices()[f.corners[0]].position;
    const Point& p1 = torus.GetVertices()[f.corners[1]].position;
    const Point& p2 = torus.GetVertices()[f.corners[2]].position;
    Vector normal = Vector(p2, p1).Cross(Vector(p0, p1));
    normal.Normalize();
    const Point centroid((p0.x + p1.x + p2.x) / 3.0f, (p0.y + p1.y + p2.y) / 3.0f,
                         (p0.z + p1.z + p2.z) / 3.0f);
    Vector side = normal.Cross(Vector(p1, p0));
    side.Normalize();
    Vector across = normal.Cross(side);
    const Point apex = centroid + normal * offset;
    const Point base = centroid + normal * 3.0f;
    auto spike = std::make_unique<GeometryObject>(nullptr, false);
    EXPECT_TRUE(spike->CreateVertices(4));
    EXPECT_TRUE(spike->CreateFaces(4));
    spike->GetVertices()[0].position = apex;
    spike->GetVertices()[1].position = base + side * 0.2f;
    spike->GetVertices()[2].position = base + across * 0.2f;
    spike->GetVertices()[3].position = base + side * -0.2f;
    spike->GetFaces()[0] = Face(0, 1, 2);
    spike->GetFaces()[1] = Face(0, 2, 3);
    spike->GetFaces()[2] = Face(0, 3, 1);
    spike->GetFaces()[3] = Face(1, 3, 2);
    spike->UpdateBoundingBox();
    return spike;
}

TEST(CheckBoundBoxesCollision, SpikeTouchingOrMissingAFaceAnswersLikeBruteForce)
{
    NoisyTorus shape;
    shape.rings = 90;
    shape.sides = 30;
    auto torus = Torus(shape);
    const Matrix identity;
    const struct {
        float offset;
        int expected; // 1 collides, 0 misses, -1 whatever the brute force says (touching)
    } cases[] = {{-0.01f, 1}, {-0.001f, 1}, {0.0f, -1}, {0.001f, 0}, {0.01f, 0}};
    for (int face : {0, 17, 1000, 2500, 5399}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "face " << face << " offset " << c.offset);
            auto spike = Spike(*torus, face, c.offset);
            const bool expected = BruteForceCollision(*torus, identity, *spike, identity);
            if (c.expected >= 0) {
                EXPECT_EQ(expected, c.expected == 1);
            }
            EXPECT_EQ(HierarchyCollision(*torus, identity, *spike, identity), expected);
            EXPECT_EQ(HierarchyCollision(*spike, identity, *torus, identity), expected);
        }
    }
}

// The walk runs in one mesh's frame and places the other's boxes by the matrix between the
// two: mirrored, stretched, far moved and flattening placements answer like brute force.
TEST(CheckBoundBoxesCollision, PlacementsOfEveryKindAnswerLikeBruteForce)
{
    NoisyTorus shapeA;
    shapeA.rings = 48;
    shapeA.sides = 16;
    shapeA.noise = 0.2f;
    NoisyTorus shapeB = shapeA;
    shapeB.seed = 3;
    shapeB.majorRadius = 20.0f;
    auto a = Torus(shapeA);
    auto b = Torus(shapeB);
    const auto matrix = [](const Vector& move, const Vector& scale, float turnX, float turnZ) {
        Matrix m;
        m.Translate(move.x, move.y, move.z);
        m.RotateX(turnX);
        m.RotateZ(turnZ);
        m.Scale(scale.x, scale.y, scale.z);
        return m;
    };
    const Vector one(1, 1, 1);
    const struct {
        const char* name;
        Matrix matrixA;
        Matrix matrixB;
        int expected; // 1 collides, 0 misses, -1 whatever the brute force says
    } cases[] = {
        {"both turned, crossing", matrix({0, 0, 0}, one, 30, 10), matrix({2, 3, 0}, one, 30, 55), 1},
        {"b mirrored in x", matrix({}, one, 0, 0), matrix({6, 0, 0}, {-1, 1, 1}, 0, 0), 1},
        {"b stretched along z, above a", matrix({}, one, 0, 0), matrix({0, 0, 15.5f}, {1, 1, 2}, 0, 0), 0},
        {"b stretched along z into a", matrix({}, one, 0, 0), matrix({0, 0, 12.0f}, {1, 1, 2}, 0, 0), 1},
        {"a shrunk and turned inside b's ring", matrix({}, {0.3f, 0.3f, 0.3f}, 0, 40), matrix({}, one, 0, 0), 0},
        {"both far out, crossing", matrix({5000, -7000, 3000}, one, 0, 0), matrix({5004, -7000, 3000}, one, 0, 0), 1},
        {"both far out, apart", matrix({5000, -7000, 3000}, one, 0, 0), matrix({5000, -7000, 3012}, one, 0, 0), 0},
        {"a flattened onto z = 0, b crossing the plane", matrix({}, {1, 1, 0}, 0, 0), matrix({0, 0, 2}, one, 0, 0), -1},
        {"a flattened onto z = 0, b above it", matrix({}, {1, 1, 0}, 0, 0), matrix({0, 0, 8}, one, 0, 0), 0},
        {"both flattened", matrix({}, {1, 1, 0}, 0, 0), matrix({}, {1, 0, 1}, 0, 0), -1},
    };
    a->CalculateBoundBox();
    b->CalculateBoundBox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool expected = c.expected >= 0 ? c.expected == 1 : BruteForceCollision(*a, c.matrixA, *b, c.matrixB);
        if (c.expected >= 0) {
            EXPECT_EQ(BruteForceCollision(*a, c.matrixA, *b, c.matrixB), expected);
        }
        EXPECT_EQ(HierarchyCollision(*a, c.matrixA, *b, c.matrixB), expected);
        EXPECT_EQ(HierarchyCollision(*b, c.matrixB, *a, c.matrixA), expected);
    }
}

// Brute force over the faces in the leaves of box and its descendants only.
bool BruteForceOverBox(const GeometryObject& a, const Tovo::Math::BoundingBox& box, const GeometryObject& b)
{
    GeometryObject part(nullptr, false);
    std::vector<int32_t> faces;
    const std::function<void(const Tovo::Math::BoundingBox&)> collect = [&](const Tovo::Math::BoundingBox& node) {
        if (node.children.empty())
            faces.insert(faces.end(), node.faces.begin(), node.faces.end());
        for (const Tovo::Math::BoundingBox& child : node.children)
            collect(child);
    };
    collect(box);
    EXPECT_TRUE(part.CreateVertices(a.GetVertexCount()));
    EXPECT_TRUE(part.CreateFaces(static_cast<int>(faces.size())));
    std::copy(a.GetVertices(), a.GetVertices() + a.GetVertexCount(), part.GetVertices());
    for (size_t k = 0; k < faces.size(); ++k)
        part.GetFaces()[k] = a.GetFaces()[faces[k]];
    return BruteForceCollision(part, Matrix(), b, Matrix());
}

// A walk may start at any box of a hierarchy, and at a hierarchy reset since: each answers for
// the faces below that box, as brute force over them does.
TEST(CheckBoundBoxesCollision, WalkFromABoxBelowTheRootOrOfAResetHierarchyAnswersForItsFaces)
{
    NoisyTorus shape;
    shape.rings = 120;
    shape.sides = 24;
    shape.noise = 0.2f;
    auto a = Torus(shape);
    shape.seed = 9;
    shape.centre = Point(0, 0, 9.0f);
    auto b = Torus(shape);
    a->CalculateBoundBox();
    b->CalculateBoundBox();
    const Matrix identity;
    const Tovo::Math::BoundingBox& root = a->GetBoundBox();
    ASSERT_GE(root.children.size(), 2u);
    int collisions = 0;
    for (const Tovo::Math::BoundingBox& child : root.children) {
        const bool expected = BruteForceOverBox(*a, child, *b);
        EXPECT_EQ(Geometry::CheckBoundBoxesCollision(a.get(), child, identity, b.get(), b->GetBoundBox(), identity),
                  expected);
        EXPECT_EQ(Geometry::CheckBoundBoxesCollision(b.get(), b->GetBoundBox(), identity, a.get(), child, identity),
                  expected);
        collisions += expected ? 1 : 0;
    }
    EXPECT_GT(collisions, 0);
    EXPECT_LT(collisions, static_cast<int>(root.children.size()));

    // A reset hierarchy keeps no tree: the walk then goes over the (empty) root it was given.
    EXPECT_TRUE(HierarchyCollision(*a, identity, *b, identity));
    ASSERT_NE(a->GetCollisionTree(), nullptr);
    a->ResetBoundBox();
    EXPECT_EQ(a->GetCollisionTree(), nullptr);
    EXPECT_FALSE(Geometry::CheckBoundBoxesCollision(a.get(), a->GetBoundBox(), identity, b.get(), b->GetBoundBox(),
                                                    identity));
    EXPECT_TRUE(HierarchyCollision(*a, identity, *b, identity));
}

// A matrix with a projective last row places boxes and faces corner by corner (the corners
// divided by their w); where w stays positive over both meshes the answer is brute force's.
TEST(CheckBoundBoxesCollision, ProjectiveMatrixAnswersLikeBruteForce)
{
    NoisyTorus shape;
    shape.rings = 48;
    shape.sides = 16;
    shape.noise = 0.2f;
    auto a = Torus(shape);
    shape.seed = 2;
    auto b = Torus(shape);
    const auto projective = [](float lift, double wPerX) {
        Matrix m;
        m.Translate(0, 0, lift);
        m.m[3] = wPerX;
        return m;
    };
    const Matrix identity;
    const struct {
        const char* name;
        Matrix matrixA;
        Matrix matrixB;
        bool expected;
    } cases[] = {
        {"b lifted 9 in perspective, crossing", identity, projective(9.0f, 0.002), true},
        {"b lifted 12 in perspective, apart", identity, projective(12.0f, 0.002), false},
        {"a in perspective, b lifted 9, crossing", projective(0.0f, -0.004), projective(9.0f, 0.0), true},
        {"both in perspective, b lifted 13, apart", projective(0.0f, 0.003), projective(13.0f, 0.003), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BruteForceCollision(*a, c.matrixA, *b, c.matrixB), c.expected);
        EXPECT_EQ(HierarchyCollision(*a, c.matrixA, *b, c.matrixB), c.expected);
        EXPECT_EQ(HierarchyCollision(*b, c.matrixB, *a, c.matrixA), c.expected);
    }
    // The scene's test places the objects by their world matrices the same way.
    Geometry scene;
    GeometryObject* sceneA = scene.AddGeometryObject(0x20001, L"a");
    GeometryObject* sceneB = scene.AddGeometryObject(0x20002, L"b");
    ASSERT_TRUE(sceneA && sceneB);
    ASSERT_TRUE(sceneA->CopyMesh(a.get(), 0));
    ASSERT_TRUE(sceneB->CopyMesh(b.get(), 0));
    for (float lift : {9.0f, 12.0f}) {
        sceneB->GetParameters()->objectMatrix = projective(lift, 0.002);
        ASSERT_NE(sceneB->GetWorldMatrix().m[3], 0.0);
        EXPECT_EQ(scene.CheckObjectsCollision(sceneA, sceneB), lift < 10.0f) << lift;
    }
}

// Twelve triangles of an axis-aligned cube of the given size with its low corner at low.
std::unique_ptr<GeometryObject> Cube(const Point& low, float size)
{
    auto cube = std::make_unique<GeometryObject>(nullptr, false);
    EXPECT_TRUE(cube->CreateVertices(8));
    EXPECT_TRUE(cube->CreateFaces(12));
    for (int v = 0; v < 8; ++v) {
        cube->GetVertices()[v].position = Point(low.x + ((v & 1) ? size : 0.0f), low.y + ((v & 2) ? size : 0.0f),
                                                low.z + ((v & 4) ? size : 0.0f));
    }
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (int f = 0; f < 12; ++f)
        cube->GetFaces()[f] = Face(faces[f][0], faces[f][1], faces[f][2]);
    cube->UpdateBoundingBox();
    return cube;
}

// Faces that touch without crossing (a shared face, edge or corner, turned or not) sit right
// on the box margins: each answers like brute force, whichever mesh comes first.
TEST(CheckBoundBoxesCollision, TouchingFacesAnswerLikeBruteForce)
{
    auto a = Cube(Point(0, 0, 0), 1.0f);
    const auto place = [](const Vector& move, float turnZ, float turnX) {
        Matrix m;
        m.Translate(move.x, move.y, move.z);
        m.RotateZ(turnZ);
        m.RotateX(turnX);
        return m;
    };
    const struct {
        const char* name;
        Point low;
        float size;
        Matrix matrixB;
    } cases[] = {
        {"same cube", Point(0, 0, 0), 1.0f, Matrix()},
        {"shared face", Point(1, 0, 0), 1.0f, Matrix()},
        {"shared face, half as large", Point(1, 0.25f, 0.25f), 0.5f, Matrix()},
        {"shared edge", Point(1, 1, 0), 1.0f, Matrix()},
        {"shared corner", Point(1, 1, 1), 1.0f, Matrix()},
        {"shared face, turned a quarter about z", Point(0, 0, 0), 1.0f, place({2, 0, 0}, 90, 0)},
        {"shared face, turned half about x", Point(0, 0, 0), 1.0f, place({0, 1, 1}, 0, 180)},
        {"corner on a face, turned", Point(0, 0, 0), 1.0f, place({1, 0.5f, 0.5f}, 45, 35.264f)},
        {"just apart", Point(1.0005f, 0, 0), 1.0f, Matrix()},
        {"just into it", Point(0.9995f, 0.2f, 0.2f), 1.0f, Matrix()},
    };
    const Matrix identity;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Cube(c.low, c.size);
        const bool expected = BruteForceCollision(*a, identity, *b, c.matrixB);
        EXPECT_EQ(HierarchyCollision(*a, identity, *b, c.matrixB), expected);
        EXPECT_EQ(HierarchyCollision(*b, c.matrixB, *a, identity), expected);
    }
    // A cube a little into the other crosses it; one a little apart does not.
    EXPECT_TRUE(BruteForceCollision(*a, identity, *Cube(Point(0.9995f, 0.2f, 0.2f), 1.0f), identity));
    EXPECT_FALSE(BruteForceCollision(*a, identity, *Cube(Point(1.0005f, 0, 0), 1.0f), identity));
}

// Several workers test the same two meshes at once, their collision trees not built yet: all
// share one build and answer like brute force.
TEST(CheckBoundBoxesCollision, WorkersTestingAtOnceShareOneTreeBuild)
{
    NoisyTorus shape;
    shape.rings = 120;
    shape.sides = 24;
    auto a = Torus(shape);
    shape.seed = 5;
    auto b = Torus(shape);
    a->CalculateBoundBox();
    b->CalculateBoundBox();
    std::vector<Matrix> placements(8);
    for (size_t k = 0; k < placements.size(); ++k)
        placements[k].Translate(0, 0, 8.0f + 0.5f * static_cast<float>(k));
    std::vector<char> answers(placements.size());
    std::vector<std::thread> workers;
    for (size_t k = 0; k < placements.size(); ++k) {
        workers.emplace_back([&, k] {
            answers[k] = Geometry::CheckBoundBoxesCollision(a.get(), a->GetBoundBox(), Matrix(), b.get(),
                                                            b->GetBoundBox(), placements[k]);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (size_t k = 0; k < placements.size(); ++k)
        EXPECT_EQ(answers[k] != 0, BruteForceCollision(*a, Matrix(), *b, placements[k])) << k;
    EXPECT_NE(std::count(answers.begin(), answers.end(), 1), 0);
    EXPECT_NE(std::count(answers.begin(), answers.end(), 0), 0);
}

TEST(CheckObjectsCollision, MissingObjectAnswersFalse)
{
    Geometry scene;
    auto object = Torus(NoisyTorus(), &scene);
    EXPECT_FALSE(scene.CheckObjectsCollision(nullptr, object.get()));
    EXPECT_FALSE(scene.CheckObjectsCollision(object.get(), nullptr));
    EXPECT_FALSE(object->IsBoundBoxCalculated());
}

TEST(CheckObjectsCollision, PlacesObjectsByTheirWorldMatrices)
{
    Geometry scene;
    scene.GetParameters().sceneMatrix.RotateY(30.0f);
    scene.GetParameters().sceneMatrix.Scale(2.0, 2.0, 2.0);
    NoisyTorus shape;
    shape.noise = 0.1f;
    auto a = Torus(shape, &scene);
    auto b = Torus(shape, &scene);
    // The same torus in the same place: the faces cross their noisy twins.
    EXPECT_TRUE(scene.CheckObjectsCollision(a.get(), b.get()));
    EXPECT_TRUE(a->IsBoundBoxCalculated());
    EXPECT_TRUE(b->IsBoundBoxCalculated());

    const struct {
        Vector move;
        bool collides;
    } moves[] = {
        {{0, 0, 11}, false},  // stacked, 1 unit apart
        {{0, 0, 9}, true},    // stacked, 1 unit into each other
        {{80, 0, 0}, false},  // side by side
        {{0, 25, 0}, true},   // arches crossing
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.move.x << " " << m.move.y << " " << m.move.z);
        Matrix objectMatrix;
        objectMatrix.Translate(m.move.x, m.move.y, m.move.z);
        b->GetParameters()->objectMatrix = objectMatrix;
        EXPECT_EQ(scene.CheckObjectsCollision(a.get(), b.get()), m.collides);
        EXPECT_EQ(BruteForceCollision(*a, a->GetWorldMatrix(), *b, b->GetWorldMatrix()), m.collides);
    }
}

// Moves every vertex (setting a mesh up, before any hierarchy is built).
void MoveVertices(GeometryObject& object, const Vector& move)
{
    for (int v = 0; v < object.GetVertexCount(); ++v)
        object.GetVertices()[v].position += move;
}

// The mesh as the raw import buffer: u32 n, n x 3 f32, u32 m, m x 3 u32.
std::vector<unsigned char> RawMesh(const GeometryObject& object, const Vector& move)
{
    std::vector<unsigned char> raw;
    const auto put = [&raw](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        raw.insert(raw.end(), bytes, bytes + size);
    };
    const uint32_t vertexCount = static_cast<uint32_t>(object.GetVertexCount());
    put(&vertexCount, 4);
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const Point p = object.GetVertices()[v].position + move;
        put(&p.x, 4);
        put(&p.y, 4);
        put(&p.z, 4);
    }
    const uint32_t faceCount = static_cast<uint32_t>(object.GetFaceCount());
    put(&faceCount, 4);
    for (int f = 0; f < object.GetFaceCount(); ++f)
        put(object.GetFaces()[f].corners, 12);
    return raw;
}

// The hierarchy stays with the mesh: moving the object keeps it, and an edit of the mesh
// after it was built (in place, by swapped arrays or by an undo) has the next test use the new
// vertices. Each edit changes the answer, so a stale hierarchy would give the old one.
TEST(CheckObjectsCollision, MeshEditedAfterItsHierarchyWasBuiltIsTestedWithItsNewVertices)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    using Step = std::function<void(GeometryObject& b, Geometry& scene)>;
    struct Row {
        const char* name;
        float startHeight; // b's vertices stacked this far above a's
        Step edit;
        Step prepare; // before the first test (may be empty)
    };
    const Row rows[] = {
        {"vertices moved, geometry recalculated", 11.0f,
         [](GeometryObject& b, Geometry&) {
             MoveVertices(b, Vector(0, 0, -2));
             b.RecalculateGeometry();
         },
         {}},
        {"undo of a baked transform (2 up, out of a)", 9.0f, [history](GeometryObject&, Geometry&) { history->Undo(); },
         [history](GeometryObject& b, Geometry& scene) {
             Matrix up;
             up.Translate(0, 0, 2);
             history->AddCommand(new Tovo::History::Geometry::HistoryCommandGeometryObject(
                 nullptr, &scene, &b, b.GetParameters(), up));
             MoveVertices(b, Vector(0, 0, 2));
             b.RecalculateGeometry();
         }},
        {"vertices moved in place, mesh marked edited", 11.0f,
         [](GeometryObject& b, Geometry&) {
             MoveVertices(b, Vector(0, 0, -2));
             b.MeshEdited();
         },
         {}},
        {"smoothed (the tube shrinks away from a)", 9.6f, [](GeometryObject& b, Geometry&) { b.Smooth(30); }, {}},
        {"centred at the origin", 11.0f, [](GeometryObject& b, Geometry&) { b.CenterAtOrigin(); }, {}},
        {"raw mesh loaded", 11.0f,
         [](GeometryObject& b, Geometry&) {
             const std::vector<unsigned char> raw = RawMesh(b, Vector(0, 0, -2));
             ASSERT_TRUE(b.LoadRawMesh(raw.data(), raw.size()));
         },
         {}},
        {"merged with a moved copy of itself", 11.0f,
         [](GeometryObject& b, Geometry&) {
             GeometryObject copy(nullptr, false);
             ASSERT_TRUE(copy.CopyMesh(&b, 0));
             copy.GetParameters()->objectMatrix.Translate(0, 0, -2);
             ASSERT_TRUE(b.MergeMeshes({&copy}));
         },
         {}},
        {"faces and vertices replaced", 11.0f,
         [](GeometryObject& b, Geometry&) {
             NoisyTorus shape;
             shape.noise = 0.1f;
             shape.seed = 7;
             ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(b, shape));
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Geometry scene;
        NoisyTorus shape;
        shape.noise = 0.1f;
        GeometryObject* a = scene.AddGeometryObject(0x20001, L"a");
        GeometryObject* b = scene.AddGeometryObject(0x20002, L"b");
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(*a, shape));
        shape.seed = 2;
        ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(*b, shape));
        MoveVertices(*b, Vector(0, 0, row.startHeight));
        b->RecalculateGeometry();
        if (row.prepare)
            row.prepare(*b, scene);

        const bool before = scene.CheckObjectsCollision(a, b);
        EXPECT_EQ(before, BruteForceCollision(*a, a->GetWorldMatrix(), *b, b->GetWorldMatrix()));
        ASSERT_TRUE(b->IsBoundBoxCalculated());
        // Moving the object is no edit of its mesh: the hierarchy is kept.
        const uint64_t generation = b->GetMeshGeneration();
        b->GetParameters()->objectMatrix.Translate(100, 0, 0);
        EXPECT_FALSE(scene.CheckObjectsCollision(a, b));
        EXPECT_EQ(b->GetMeshGeneration(), generation);
        EXPECT_TRUE(b->IsBoundBoxCalculated());
        b->GetParameters()->objectMatrix = Matrix();

        const std::shared_ptr<const Tovo::Geometry::CollisionTree> builtTree = b->GetCollisionTree();
        ASSERT_NE(builtTree, nullptr);
        row.edit(*b, scene);
        EXPECT_FALSE(b->IsBoundBoxCalculated());
        EXPECT_EQ(b->GetCollisionTree(), nullptr);
        const bool after = BruteForceCollision(*a, a->GetWorldMatrix(), *b, b->GetWorldMatrix());
        EXPECT_NE(after, before);
        EXPECT_EQ(scene.CheckObjectsCollision(a, b), after);
        EXPECT_EQ(scene.CheckObjectsCollision(b, a), after);
        EXPECT_NE(b->GetCollisionTree(), builtTree);
        // The steps refer to the scene's objects: dropped before the scene goes.
        history->ClearHistory();
    }
}

// A cut puts a part with faces of its own in the mesh's place: the part is tested by its own
// faces, never by the whole mesh's hierarchy, and the undo brings the whole mesh back with the
// hierarchy it kept.
TEST(CheckObjectsCollision, CutPartIsTestedByItsOwnFacesAndTheUndoKeepsTheWholeMeshsHierarchy)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    Geometry scene;
    NoisyTorus shape;
    shape.noise = 0.1f;
    GeometryObject* a = scene.AddGeometryObject(0x20001, L"a");
    GeometryObject* b = scene.AddGeometryObject(0x20002, L"b");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(*a, shape));
    shape.seed = 2;
    // b's tube from z 3.9 to 14.1 dips into a's (up to 5.1).
    shape.centre = Point(0, 0, 9);
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(*b, shape));
    ASSERT_TRUE(scene.CheckObjectsCollision(a, b));
    const std::shared_ptr<const Tovo::Geometry::CollisionTree> wholeTree = b->GetCollisionTree();
    ASSERT_NE(wholeTree, nullptr);

    // The plane z = 6 of the meshes (66 after the scene's lift by 60), its normal up: the upper
    // part of b, clear of a, is shown.
    auto* set = new Tovo::History::HistorySet();
    ASSERT_EQ(scene.SectionObjects(Point(0, 0, 66), Point(0, 1, 66), Point(1, 0, 66), set), 1);
    history->PushSet(set);
    GeometryObject* part = scene.GetGeometryObject(0x20002);
    ASSERT_NE(part, b);
    ASSERT_FALSE(BruteForceCollision(*a, a->GetWorldMatrix(), *part, part->GetWorldMatrix()));
    EXPECT_FALSE(scene.CheckObjectsCollision(a, part));
    EXPECT_FALSE(scene.CheckObjectsCollision(part, a));
    // The part below the plane still reaches into a.
    GeometryObject* lower = part->GetPartnerPart();
    ASSERT_NE(lower, nullptr);
    ASSERT_TRUE(BruteForceCollision(*a, a->GetWorldMatrix(), *lower, lower->GetWorldMatrix()));
    EXPECT_TRUE(scene.CheckObjectsCollision(a, lower));

    history->Undo();
    ASSERT_EQ(scene.GetGeometryObject(0x20002), b);
    EXPECT_TRUE(b->IsBoundBoxCalculated());
    EXPECT_EQ(b->GetCollisionTree(), wholeTree);
    EXPECT_TRUE(scene.CheckObjectsCollision(a, b));
    // The steps refer to the scene's objects: dropped before the scene goes.
    history->ClearHistory();
}

// The mesh with one more triangle of three corners given (appended after its faces).
void AddTriangle(GeometryObject& object, const Point (&corners)[3])
{
    std::vector<unsigned char> raw = RawMesh(object, Vector(0, 0, 0));
    uint32_t vertexCount = 0;
    std::memcpy(&vertexCount, raw.data(), 4);
    const size_t facesAt = 4 + 12 * static_cast<size_t>(vertexCount);
    std::vector<unsigned char> faces(raw.begin() + static_cast<std::ptrdiff_t>(facesAt), raw.end());
    raw.resize(facesAt);
    for (const Point& p : corners) {
        const float xyz[3] = {p.x, p.y, p.z};
        raw.insert(raw.end(), reinterpret_cast<const unsigned char*>(xyz), reinterpret_cast<const unsigned char*>(xyz) + 12);
    }
    const uint32_t newCount = vertexCount + 3;
    std::memcpy(raw.data(), &newCount, 4);
    uint32_t faceCount = 0;
    std::memcpy(&faceCount, faces.data(), 4);
    ++faceCount;
    std::memcpy(faces.data(), &faceCount, 4);
    const uint32_t face[3] = {vertexCount, vertexCount + 1, vertexCount + 2};
    faces.insert(faces.end(), reinterpret_cast<const unsigned char*>(face), reinterpret_cast<const unsigned char*>(face) + 12);
    raw.insert(raw.end(), faces.begin(), faces.end());
    ASSERT_TRUE(object.LoadRawMesh(raw.data(), raw.size()));
}

// A vertex that is no finite number makes its mesh refused up front: no hierarchy below the
// root and no collision, even where its other faces cross.
TEST(CheckBoundBoxesCollision, NonFiniteCoordinatesAreRefused)
{
    NoisyTorus shape;
    shape.noise = 0.1f;
    auto a = Torus(shape);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Point& odd : {Point(nan, 0, 0), Point(0, std::numeric_limits<float>::infinity(), 0)}) {
        SCOPED_TRACE(odd.x);
        auto b = Torus(shape);
        MoveVertices(*b, Vector(0.5f, 0, 0));
        b->RecalculateGeometry();
        ASSERT_TRUE(HierarchyCollision(*a, Matrix(), *b, Matrix()));
        AddTriangle(*b, {odd, Point(0, 0, 0), Point(1, 0, 0)});
        EXPECT_FALSE(HierarchyCollision(*a, Matrix(), *b, Matrix()));
        EXPECT_FALSE(HierarchyCollision(*b, Matrix(), *a, Matrix()));
        EXPECT_FALSE(b->HasFiniteBoundBox());
        EXPECT_TRUE(b->GetBoundBox().children.empty());
        EXPECT_EQ(b->GetBoundBox().vertices.size(), static_cast<size_t>(b->GetVertexCount()));
    }
}

// A face reaching far out (as a hostile file may hold) widens the boxes that hold it, not the
// margins of the walk near the other faces: a spike just touching or just missing a face of the
// torus answers like brute force, in place and far moved, whichever mesh holds the far face.
TEST(CheckBoundBoxesCollision, FaceReachingFarOutLeavesTheNearFacesTheirOwnMargins)
{
    NoisyTorus shape;
    shape.rings = 90;
    shape.sides = 30;
    Matrix moved;
    moved.Translate(5000.0f, -7000.0f, 3000.0f);
    moved.RotateY(30.0f);
    for (float far : {1e6f, 1e30f}) {
        for (float offset : {-0.001f, 0.001f}) {
            for (int face : {17, 2500}) {
                SCOPED_TRACE(testing::Message() << "far " << far << " offset " << offset << " face " << face);
                auto torus = Torus(shape);
                auto spike = Spike(*torus, face, offset);
                // Far from everything: it crosses nothing, but its boxes reach out to it.
                AddTriangle(*torus, {Point(far, far, far), Point(far, -far, 0), Point(100, 100, 100)});
                const bool expected = offset < 0;
                for (const Matrix& matrix : {Matrix(), moved}) {
                    ASSERT_EQ(BruteForceCollision(*torus, matrix, *spike, matrix), expected);
                    EXPECT_EQ(HierarchyCollision(*torus, matrix, *spike, matrix), expected);
                    EXPECT_EQ(HierarchyCollision(*spike, matrix, *torus, matrix), expected);
                }
            }
        }
    }
}

// A face whose one corner reaches far out along the spike still meets the torus by its near
// corners: the apex just touching or just missing a face answers like brute force, whichever
// mesh walks first and wherever both are moved.
TEST(CheckBoundBoxesCollision, FaceWithOneFarCornerKeepsTheSlackOfItsNearCorners)
{
    NoisyTorus shape;
    shape.rings = 90;
    shape.sides = 30;
    const auto torus = Torus(shape);
    Matrix moved;
    moved.Translate(5000.0f, -7000.0f, 3000.0f);
    moved.RotateY(30.0f);
    int misses = 0;
    for (float far : {1e6f, 1e30f}) {
        for (float offset : {-0.001f, 0.001f}) {
            for (int face : {17, 1000, 2500, 5399}) {
                SCOPED_TRACE(testing::Message() << "far " << far << " offset " << offset << " face " << face);
                // The spike mirrored through the face's plane: outside the ring, its apex
                // offset below the face, so that a far face on the outer side meets nothing.
                auto spike = Spike(*torus, face, offset);
                const Face& f = torus->GetFaces()[face];
                const Point& p0 = torus->GetVertices()[f.corners[0]].position;
                Vector normal = Vector(torus->GetVertices()[f.corners[2]].position, torus->GetVertices()[f.corners[1]].position)
                                    .Cross(Vector(p0, torus->GetVertices()[f.corners[1]].position));
                normal.Normalize();
                for (int v = 0; v < 4; ++v) {
                    Point& p = spike->GetVertices()[v].position;
                    p = p + normal * (-2.0f * Vector(p, p0).Dot(normal));
                }
                const Point apex = spike->GetVertices()[0].position;
                const Point base = spike->GetVertices()[2].position;
                const float reach = far / 3.0f;
                spike->GetVertices()[2].position =
                    Point(apex.x + (base.x - apex.x) * reach, apex.y + (base.y - apex.y) * reach,
                          apex.z + (base.z - apex.z) * reach);
                spike->UpdateBoundingBox();
                // A face reaching 1e30 out crosses the ring's far side, if at all, far below the
                // rounding of any face test: there only the piercing apex has one answer.
                if (far > 1e8f && offset > 0)
                    continue;
                for (const Matrix& matrix : {Matrix(), moved}) {
                    // The far face may pass through the ring elsewhere; the apex pierces when
                    // it is below the face.
                    const bool expected = BruteForceCollision(*torus, matrix, *spike, matrix);
                    if (offset < 0) {
                        ASSERT_TRUE(expected);
                    }
                    misses += expected ? 0 : 1;
                    EXPECT_EQ(HierarchyCollision(*torus, matrix, *spike, matrix), expected);
                    EXPECT_EQ(HierarchyCollision(*spike, matrix, *torus, matrix), expected);
                }
            }
        }
    }
    EXPECT_GT(misses, 0) << "some far faces must pass the ring";
}

} // namespace
