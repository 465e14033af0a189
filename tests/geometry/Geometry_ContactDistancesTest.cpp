// Contact distances and crossing faces between two meshes, checked against a brute-force search
// over every vertex (or face) pair and a KD-tree radius search (nanoflann).

#include "tests/geometry/NoisyTorusMesh.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/TrianglePlanes.h"

#include <gtest/gtest.h>
#include <nanoflann.hpp>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Point4;

namespace {

constexpr float Untouched = 100.0f;

struct WorldVertex {
    double p[3];
    double n[3]; // unit world normal direction
};

// World positions and normal directions, computed in double from the mesh and its matrix.
std::vector<WorldVertex> WorldVertices(const GeometryObject& object, const Matrix& m)
{
    std::vector<WorldVertex> result(static_cast<size_t>(object.GetVertexCount()));
    const auto apply = [&](const double q[3], double out[3]) {
        for (int r = 0; r < 3; ++r)
            out[r] = m.m[r] * q[0] + m.m[4 + r] * q[1] + m.m[8 + r] * q[2] + m.m[12 + r];
    };
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const auto& vertex = object.GetVertices()[v];
        const double p[3] = {vertex.position.x, vertex.position.y, vertex.position.z};
        const double tip[3] = {p[0] + vertex.normal.x, p[1] + vertex.normal.y, p[2] + vertex.normal.z};
        WorldVertex& w = result[static_cast<size_t>(v)];
        apply(p, w.p);
        double t[3];
        apply(tip, t);
        const double d[3] = {t[0] - w.p[0], t[1] - w.p[1], t[2] - w.p[2]};
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int k = 0; k < 3; ++k)
            w.n[k] = l > 0 ? d[k] / l : 0.0;
    }
    return result;
}

// The contact value of a pair (NaN when the pair does not count).
double PairValue(const WorldVertex& a, const WorldVertex& b, double limit, double direction)
{
    const double d[3] = {b.p[0] - a.p[0], b.p[1] - a.p[1], b.p[2] - a.p[2]};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (l >= limit || l == 0.0)
        return std::nan("");
    double dotA = 0, dotB = 0;
    for (int k = 0; k < 3; ++k) {
        dotA += a.n[k] * d[k] / l;
        dotB -= b.n[k] * d[k] / l;
    }
    if (dotA <= direction && dotB <= direction)
        return l;
    if (dotA > direction && dotB > direction)
        return -l;
    return std::nan("");
}

// Expected distances of both sides (starting at Untouched) by trying every pair.
void BruteForce(const std::vector<WorldVertex>& a, const std::vector<WorldVertex>& b, double limit,
                double direction, std::vector<double>& outA, std::vector<double>& outB)
{
    outA.assign(a.size(), Untouched);
    outB.assign(b.size(), Untouched);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) {
            const double value = PairValue(a[i], b[j], limit, direction);
            if (!std::isnan(value)) {
                outA[i] = std::min(outA[i], value);
                outB[j] = std::min(outB[j], value);
            }
        }
}

// The same through a KD-tree of b's world positions: only b's points within the limit of each
// of a's points are tried.
struct Cloud {
    const std::vector<WorldVertex>* points;
    size_t kdtree_get_point_count() const { return points->size(); }
    double kdtree_get_pt(size_t i, size_t dim) const { return (*points)[i].p[dim]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        return false;
    }
};
using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Cloud>, Cloud, 3>;

void KdTreeSearch(const std::vector<WorldVertex>& a, const std::vector<WorldVertex>& b, double limit,
                  double direction, std::vector<double>& outA, std::vector<double>& outB)
{
    outA.assign(a.size(), Untouched);
    outB.assign(b.size(), Untouched);
    const Cloud cloud{&b};
    KdTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    tree.buildIndex();
    std::vector<std::pair<unsigned, double>> matches;
    for (size_t i = 0; i < a.size(); ++i) {
        tree.radiusSearch(a[i].p, limit * limit * 1.001, matches, nanoflann::SearchParams());
        for (const auto& [j, squared] : matches) {
            const double value = PairValue(a[i], b[j], limit, direction);
            if (!std::isnan(value)) {
                outA[i] = std::min(outA[i], value);
                outB[j] = std::min(outB[j], value);
            }
        }
    }
}

// Two noisy arches, the second turned a little and lifted so that their surfaces pass within
// and through each other.
struct MeshPair {
    std::unique_ptr<GeometryObject> a{new GeometryObject(nullptr, false)};
    std::unique_ptr<GeometryObject> b{new GeometryObject(nullptr, false)};
    Matrix matrixA;
    Matrix matrixB;

    MeshPair(int rings, int sides)
    {
        Tovo::Test::NoisyTorus shape;
        shape.rings = rings;
        shape.sides = sides;
        shape.noise = 0.4f;
        shape.seed = 3;
        Tovo::Test::BuildNoisyTorus(*a, shape);
        shape.seed = 4;
        shape.minorRadius = 4.6f;
        Tovo::Test::BuildNoisyTorus(*b, shape);
        matrixA.Translate(1.0f, -2.0f, 0.5f);
        matrixB.Translate(0.3f, 0.2f, 9.3f);
        matrixB.RotateX(2.0f);
        matrixB.RotateZ(3.0f);
        a->CalculateBoundBox();
        b->CalculateBoundBox();
    }
    // Secondary arrays holding the world positions and the untouched distance.
    void FillSecondary()
    {
        for (auto [object, m] : {std::pair{a.get(), &matrixA}, std::pair{b.get(), &matrixB}}) {
            object->CreateVertexSecondaryColors(static_cast<unsigned>(object->GetVertexCount()));
            for (int v = 0; v < object->GetVertexCount(); ++v) {
                const Point p = object->GetVertices()[v].position.Transform(*m);
                object->GetSecondaryColors()[v] = Tovo::Math::Color(p.x, p.y, p.z, Untouched);
            }
        }
    }
    static std::vector<Point4> Trial(const GeometryObject& object)
    {
        std::vector<Point4> trial;
        for (int v = 0; v < object.GetVertexCount(); ++v) {
            const Tovo::Math::Color& c = object.GetSecondaryColors()[v];
            trial.emplace_back(c.r, c.g, c.b, Untouched);
        }
        return trial;
    }
};

void ExpectDistances(const std::vector<double>& expected, const std::vector<float>& actual, const char* side)
{
    ASSERT_EQ(expected.size(), actual.size());
    int counted = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NEAR(actual[i], expected[i], 1e-4) << side << " vertex " << i;
        counted += expected[i] != Untouched;
    }
    // The meshes are placed so that many vertices meet the other surface.
    EXPECT_GT(counted, static_cast<int>(expected.size() / 20)) << side;
}

std::vector<float> SecondaryDistances(const GeometryObject& object)
{
    std::vector<float> result;
    for (int v = 0; v < object.GetVertexCount(); ++v)
        result.push_back(object.GetSecondaryColors()[v].a);
    return result;
}

std::vector<float> TrialDistancesOf(const std::vector<Point4>& trial)
{
    std::vector<float> result;
    for (const Point4& p : trial)
        result.push_back(p.w);
    return result;
}

struct SizeCase {
    int rings;
    int sides;
    bool kdTree;
};

class ContactDistances : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ContactDistances, OcclusionAndTrialDistancesMatchAnExhaustiveSearch)
{
    const SizeCase size = GetParam();
    MeshPair meshes(size.rings, size.sides);
    meshes.FillSecondary();
    const std::vector<WorldVertex> worldA = WorldVertices(*meshes.a, meshes.matrixA);
    const std::vector<WorldVertex> worldB = WorldVertices(*meshes.b, meshes.matrixB);
    const auto oracle = size.kdTree ? KdTreeSearch : BruteForce;

    std::vector<Point4> trialA = MeshPair::Trial(*meshes.a);
    std::vector<Point4> trialB = MeshPair::Trial(*meshes.b);
    std::vector<Point4> firstA = trialA, secondB = trialB;

    Geometry::CalculateOcclusionDistances(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA, true,
                                          meshes.b.get(), meshes.b->GetBoundBox(), meshes.matrixB, true);
    std::vector<double> expectedA, expectedB;
    oracle(worldA, worldB, 1.5, 0.7, expectedA, expectedB);
    ExpectDistances(expectedA, SecondaryDistances(*meshes.a), "occlusion A");
    ExpectDistances(expectedB, SecondaryDistances(*meshes.b), "occlusion B");

    // The trial variants read the secondary arrays' positions only.
    meshes.FillSecondary();
    Geometry::CalculateTrialDistances(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA, meshes.b.get(),
                                      meshes.b->GetBoundBox(), meshes.matrixB, trialA, trialB);
    Geometry::CalculateTrialDistancesOfFirst(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA, meshes.b.get(),
                                             meshes.b->GetBoundBox(), meshes.matrixB, firstA);
    Geometry::CalculateTrialDistancesOfSecond(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA,
                                              meshes.b.get(), meshes.b->GetBoundBox(), meshes.matrixB, secondB);
    oracle(worldA, worldB, 1.2, 0.3, expectedA, expectedB);
    ExpectDistances(expectedA, TrialDistancesOf(trialA), "trial A");
    ExpectDistances(expectedB, TrialDistancesOf(trialB), "trial B");
    ExpectDistances(expectedA, TrialDistancesOf(firstA), "first A");
    ExpectDistances(expectedB, TrialDistancesOf(secondB), "second B");
    for (const GeometryObject* object : {meshes.a.get(), meshes.b.get()})
        for (float d : SecondaryDistances(*object))
            ASSERT_EQ(d, Untouched) << "a trial variant wrote a shared array";
}

INSTANTIATE_TEST_SUITE_P(MeshSizes, ContactDistances,
                         ::testing::Values(SizeCase{40, 10, false}, SizeCase{90, 14, false},
                                           SizeCase{400, 48, true}));

// One triangle per mesh, corners 10 apart, b's lifted by lift over a's: only corresponding
// corners pair up; the vertex normals are set by the case. Scene normals point into the body:
// a with normal -z and b with +z are two jaws facing each other across the gap; a with +z and
// b with -z reach into each other.
struct PairCase {
    const char* name;
    float lift;
    float normalA;
    float normalB;
    float initial;
    float expected;
};

class ContactDistancePair : public ::testing::TestWithParam<PairCase> {};

TEST_P(ContactDistancePair, CountsOnlyCloseFacingPairsAndOnlyLowers)
{
    const PairCase c = GetParam();
    GeometryObject a(nullptr, false), b(nullptr, false);
    for (auto [object, z, nz] : {std::tuple{&a, 0.0f, c.normalA}, std::tuple{&b, c.lift, c.normalB}}) {
        object->CreateVertices(3);
        object->CreateFaces(1);
        object->GetVertices()[0].position = Point(0, 0, z);
        object->GetVertices()[1].position = Point(10, 0, z);
        object->GetVertices()[2].position = Point(0, 10, z);
        object->GetFaces()[0] = Tovo::Geometry::Face(0, 1, 2);
        object->RecalculateGeometry();
        object->CreateVertexSecondaryColors(3);
        for (int v = 0; v < 3; ++v) {
            object->GetVertices()[v].normal = Point(0, 0, nz);
            const Point& p = object->GetVertices()[v].position;
            object->GetSecondaryColors()[v] = Tovo::Math::Color(p.x, p.y, p.z, c.initial);
        }
        object->CalculateBoundBox();
    }
    const Matrix identity;
    Geometry::CalculateOcclusionDistances(&a, a.GetBoundBox(), identity, true, &b, b.GetBoundBox(), identity, true);
    for (int v = 0; v < 3; ++v) {
        EXPECT_FLOAT_EQ(a.GetSecondaryColors()[v].a, c.expected) << "vertex " << v;
        EXPECT_FLOAT_EQ(b.GetSecondaryColors()[v].a, c.expected) << "vertex " << v;
    }
    // Neither side asked for: nothing changes.
    for (int v = 0; v < 3; ++v)
        a.GetSecondaryColors()[v].a = c.initial;
    Geometry::CalculateOcclusionDistances(&a, a.GetBoundBox(), identity, false, &b, b.GetBoundBox(), identity, false);
    EXPECT_FLOAT_EQ(a.GetSecondaryColors()[0].a, c.initial);
}

// The boxes of two flat triangles 1.4 apart do not overlap; the pair still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactDistancePair,
    ::testing::Values(PairCase{"at the limit", 1.5f, -1, 1, Untouched, Untouched},
                      PairCase{"just inside", 1.4999f, -1, 1, Untouched, 1.4999f},
                      PairCase{"facing", 1.0f, -1, 1, Untouched, 1.0f},
                      PairCase{"overlapping", 1.0f, 1, -1, Untouched, -1.0f},
                      PairCase{"mixed", 1.0f, 1, 1, Untouched, Untouched},
                      PairCase{"mixed other side", 1.0f, -1, -1, Untouched, Untouched},
                      PairCase{"keeps smaller", 1.0f, -1, 1, 0.2f, 0.2f},
                      PairCase{"separate boxes", 1.4f, -1, 1, Untouched, 1.4f},
                      PairCase{"far apart", 1.6f, 1, -1, Untouched, Untouched}),
    [](const ::testing::TestParamInfo<PairCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

// Vertices may sit just outside their leaf box (the hierarchy hands them out with a tolerance):
// a vertex 1e-16 above its box's top face and one a float step below its box's bottom face, a
// little closer than the reach, leave grown boxes that only touch; the pair must still count.
TEST(ContactDistanceBoxes, VerticesJustOutsideTheirLeafBoxesStillMeetAcrossTheReach)
{
    const float below = std::nextafter(1.5f, 0.0f);
    struct Side {
        float z;          // the triangle's plane
        float normal;     // z of its vertex normals
        Point min, max;   // its leaf box
    };
    const Side sides[2] = {{1e-16f, -1.0f, Point(0, 0, -1), Point(10, 10, 0)},
                           {below, 1.0f, Point(0, 0, 1.5f), Point(10, 10, 3)}};
    GeometryObject a(nullptr, false), b(nullptr, false);
    Tovo::Math::BoundingBox boxes[2];
    GeometryObject* objects[2] = {&a, &b};
    for (int k = 0; k < 2; ++k) {
        GeometryObject& object = *objects[k];
        object.CreateVertices(3);
        object.CreateFaces(1);
        const Point corners[3] = {Point(0, 0, sides[k].z), Point(10, 0, sides[k].z), Point(0, 10, sides[k].z)};
        for (int v = 0; v < 3; ++v)
            object.GetVertices()[v].position = corners[v];
        object.GetFaces()[0] = Tovo::Geometry::Face(0, 1, 2);
        object.RecalculateGeometry();
        object.CreateVertexSecondaryColors(3);
        for (int v = 0; v < 3; ++v) {
            object.GetVertices()[v].normal = Point(0, 0, sides[k].normal);
            object.GetSecondaryColors()[v] = Tovo::Math::Color(corners[v].x, corners[v].y, corners[v].z, Untouched);
        }
        boxes[k] = Tovo::Math::BoundingBox(sides[k].min, sides[k].max);
        boxes[k].vertices = {0, 1, 2};
        boxes[k].faces = {0};
    }
    const Matrix identity;
    Geometry::CalculateOcclusionDistances(&a, boxes[0], identity, true, &b, boxes[1], identity, true);
    for (int v = 0; v < 3; ++v) {
        EXPECT_FLOAT_EQ(a.GetSecondaryColors()[v].a, below) << v;
        EXPECT_FLOAT_EQ(b.GetSecondaryColors()[v].a, below) << v;
    }
}

TEST(CollidingFaces, FlagsTheCornersOfEveryCrossingPair)
{
    MeshPair meshes(60, 12);
    meshes.FillSecondary();
    // Expected by trying every face pair (positions as the secondary arrays hold them).
    std::set<int> cornersA, cornersB;
    int pairs = 0;
    const auto corner = [](const GeometryObject& o, int f, int k) {
        const Tovo::Math::Color& c = o.GetSecondaryColors()[o.GetFaces()[f].corners[k]];
        return Point(c.r, c.g, c.b);
    };
    for (int f = 0; f < meshes.a->GetFaceCount(); ++f) {
        const Tovo::Geometry::TrianglePlanes planes(corner(*meshes.a, f, 0), corner(*meshes.a, f, 1),
                                                    corner(*meshes.a, f, 2));
        for (int g = 0; g < meshes.b->GetFaceCount(); ++g) {
            const Point q[3] = {corner(*meshes.b, g, 0), corner(*meshes.b, g, 1), corner(*meshes.b, g, 2)};
            if (!planes.Crosses(q))
                continue;
            ++pairs;
            for (int k = 0; k < 3; ++k) {
                cornersA.insert(meshes.a->GetFaces()[f].corners[k]);
                cornersB.insert(meshes.b->GetFaces()[g].corners[k]);
            }
        }
    }
    ASSERT_GT(pairs, 10);

    Geometry scene;
    scene.SetCollidingFaceCount(0);
    scene.CalculateCollidingFaces(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA, meshes.b.get(),
                                  meshes.b->GetBoundBox(), meshes.matrixB);
    // A face reaching into several leaf boxes meets its partner once per box pair.
    EXPECT_GE(scene.GetCollidingFaceCount(), 2 * pairs);
    EXPECT_EQ(scene.GetCollidingFaceCount() % 2, 0);
    for (auto [object, expected] : {std::pair{meshes.a.get(), &cornersA}, std::pair{meshes.b.get(), &cornersB}}) {
        std::set<int> flagged;
        for (int v = 0; v < object->GetVertexCount(); ++v)
            if (object->GetSecondaryColors()[v].a == 0.0f)
                flagged.insert(v);
        EXPECT_EQ(flagged, *expected);
    }
}

TEST(CollidingFaces, CreatesMissingSecondaryArrays)
{
    MeshPair meshes(20, 6);
    Geometry scene;
    scene.CalculateCollidingFaces(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA, meshes.b.get(),
                                  meshes.b->GetBoundBox(), meshes.matrixB);
    EXPECT_EQ(meshes.a->GetSecondaryColorCount(), meshes.a->GetVertexCount());
    EXPECT_EQ(meshes.b->GetSecondaryColorCount(), meshes.b->GetVertexCount());
}

} // namespace
