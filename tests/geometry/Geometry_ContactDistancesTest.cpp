// Contact distances and crossing faces between two meshes. The distances are checked against the
// surfaces they measure, computed here from the definition: each vertex's distance to every
// triangle of the other mesh, and whether it lies inside that closed mesh (ray parity); the
// crossing faces against a search over every face pair.

#include "tests/geometry/NoisyTorusMesh.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/TrianglePlanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// The other mesh's surface in world coordinates, for a reference written from the definition of a
// contact: how far a vertex is from the other surface, and on which side of it.
struct WorldTriangle {
    double p[3][3];
};

std::vector<WorldTriangle> WorldTriangles(const GeometryObject& object, const std::vector<WorldVertex>& world)
{
    std::vector<WorldTriangle> triangles(static_cast<size_t>(object.GetFaceCount()));
    for (int f = 0; f < object.GetFaceCount(); ++f)
        for (int k = 0; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis)
                triangles[static_cast<size_t>(f)].p[k][axis] =
                    world[static_cast<size_t>(object.GetFaces()[f].corners[k])].p[axis];
    return triangles;
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void Sub(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}
void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Distance from q to the segment ab.
double SegmentDistance(const double q[3], const double a[3], const double b[3])
{
    double ab[3], aq[3];
    Sub(b, a, ab);
    Sub(q, a, aq);
    const double t = std::clamp(Dot(aq, ab) / Dot(ab, ab), 0.0, 1.0);
    double d[3];
    for (int k = 0; k < 3; ++k)
        d[k] = aq[k] - t * ab[k];
    return std::sqrt(Dot(d, d));
}

// Distance from q to the triangle: to its plane when q projects inside it, else to its nearest edge.
double TriangleDistance(const double q[3], const WorldTriangle& t)
{
    double e1[3], e2[3], n[3], w[3];
    Sub(t.p[1], t.p[0], e1);
    Sub(t.p[2], t.p[0], e2);
    Cross(e1, e2, n);
    Sub(q, t.p[0], w);
    const double nn = Dot(n, n);
    // Barycentric coordinates of q's projection.
    double c[3];
    Cross(e1, w, c);
    const double v = Dot(c, n) / nn;
    Cross(w, e2, c);
    const double u = Dot(c, n) / nn;
    if (u >= 0 && v >= 0 && u + v <= 1)
        return std::abs(Dot(w, n)) / std::sqrt(nn);
    return std::min({SegmentDistance(q, t.p[0], t.p[1]), SegmentDistance(q, t.p[1], t.p[2]),
                     SegmentDistance(q, t.p[2], t.p[0])});
}

// Whether q lies inside the closed surface: an odd number of its triangles crossed by a ray from q
// (nearly along x; triangles away from the ray's line are passed over first).
bool Inside(const double q[3], const std::vector<WorldTriangle>& surface)
{
    const double direction[3] = {1.0, 0.00061803, 0.00057721};
    int crossings = 0;
    for (const WorldTriangle& t : surface) {
        // Across the meshes (under 100 long) the ray leaves its start's y and z by less than 0.1.
        const auto outside = [&](int axis) {
            const double low = std::min({t.p[0][axis], t.p[1][axis], t.p[2][axis]});
            const double high = std::max({t.p[0][axis], t.p[1][axis], t.p[2][axis]});
            return high < q[axis] - 0.1 || low > q[axis] + 0.1;
        };
        if (outside(1) || outside(2) || std::max({t.p[0][0], t.p[1][0], t.p[2][0]}) < q[0])
            continue;
        double e1[3], e2[3], h[3], s[3], r[3];
        Sub(t.p[1], t.p[0], e1);
        Sub(t.p[2], t.p[0], e2);
        Cross(direction, e2, h);
        const double det = Dot(e1, h);
        if (std::abs(det) < 1e-14)
            continue;
        Sub(q, t.p[0], s);
        const double u = Dot(s, h) / det;
        Cross(s, e1, r);
        const double v = Dot(direction, r) / det;
        if (u < 0 || v < 0 || u + v > 1)
            continue;
        crossings += Dot(e2, r) / det > 0;
    }
    return crossings % 2 == 1;
}

// A vertex's place against the other mesh: its distance to the other surface, negative inside;
// distances of reach or more are given as reach (no contact can be that far).
std::vector<double> SignedSurfaceDistances(const std::vector<WorldVertex>& vertices,
                                           const std::vector<WorldTriangle>& surface, double reach)
{
    std::vector<double> result;
    for (const WorldVertex& vertex : vertices) {
        double nearest = reach;
        for (const WorldTriangle& t : surface) {
            bool away = false;
            for (int axis = 0; axis < 3 && !away; ++axis)
                away = std::min({t.p[0][axis], t.p[1][axis], t.p[2][axis]}) > vertex.p[axis] + nearest ||
                       std::max({t.p[0][axis], t.p[1][axis], t.p[2][axis]}) < vertex.p[axis] - nearest;
            if (!away)
                nearest = std::min(nearest, TriangleDistance(vertex.p, t));
        }
        result.push_back(nearest < reach && Inside(vertex.p, surface) ? -nearest : nearest);
    }
    return result;
}

double Distance(const WorldVertex& a, const WorldVertex& b)
{
    double d[3];
    Sub(b.p, a.p, d);
    return std::sqrt(Dot(d, d));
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
        // Smooth faces, as the importers make them: every vertex gets the normal the rule reads.
        for (GeometryObject* object : {a.get(), b.get()}) {
            for (int f = 0; f < object->GetFaceCount(); ++f)
                object->GetFaces()[f].flags |= Tovo::Geometry::Face::SmoothFlag;
            object->CalculateNormals();
        }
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

// One side of the contacts: its vertices, each one's signed distance to the other surface (the
// reference) and the distances the operation found.
struct ContactSide {
    const std::vector<WorldVertex>& vertices;
    const std::vector<double>& toOther;
    const std::vector<float>& found;
};

// One side's distances against the reference. A counted vertex holds the distance to a vertex of
// the other mesh nearer than the limit, never nearer than the other surface itself; when the other
// side was updated too, that partner holds the same value or a smaller one. A negative distance is
// an overlap: one vertex of its pair lies inside the other mesh, or where the two surfaces cross
// (within a tenth of a millimetre of the other surface). Overlaps are found.
constexpr double AtTheCrossing = 0.1;

void ExpectContacts(const ContactSide& own, const ContactSide& other, bool otherUpdated, double limit,
                    const char* side)
{
    ASSERT_EQ(own.vertices.size(), own.found.size());
    int counted = 0, overlaps = 0;
    for (size_t i = 0; i < own.vertices.size(); ++i) {
        if (own.found[i] == Untouched)
            continue;
        ++counted;
        const double value = own.found[i];
        ASSERT_LT(std::abs(value), limit) << side << " vertex " << i;
        ASSERT_GE(std::abs(value), std::abs(own.toOther[i]) - 1e-4) << side << " vertex " << i;
        overlaps += value < 0;
        bool partner = false;
        for (size_t j = 0; j < other.vertices.size() && !partner; ++j)
            partner = std::abs(Distance(own.vertices[i], other.vertices[j]) - std::abs(value)) < 1e-4 &&
                      (!otherUpdated || other.found[j] <= value + 1e-4) &&
                      (value > 0 || own.toOther[i] < AtTheCrossing || other.toOther[j] < AtTheCrossing);
        EXPECT_TRUE(partner) << side << " vertex " << i << " holds " << value << " at " << own.toOther[i];
    }
    // The meshes are placed so that many vertices meet the other surface and some pass through it.
    EXPECT_GT(counted, static_cast<int>(own.vertices.size() / 20)) << side;
    EXPECT_GT(overlaps, 0) << side;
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
};

class ContactDistances : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ContactDistances, OcclusionAndTrialDistancesAgreeWithTheSurfacesTheyMeasure)
{
    const SizeCase size = GetParam();
    MeshPair meshes(size.rings, size.sides);
    meshes.FillSecondary();
    const std::vector<WorldVertex> worldA = WorldVertices(*meshes.a, meshes.matrixA);
    const std::vector<WorldVertex> worldB = WorldVertices(*meshes.b, meshes.matrixB);
    const std::vector<double> aToB = SignedSurfaceDistances(worldA, WorldTriangles(*meshes.b, worldB), 1.5);
    const std::vector<double> bToA = SignedSurfaceDistances(worldB, WorldTriangles(*meshes.a, worldA), 1.5);

    std::vector<Point4> trialA = MeshPair::Trial(*meshes.a);
    std::vector<Point4> trialB = MeshPair::Trial(*meshes.b);
    std::vector<Point4> firstA = trialA, secondB = trialB;

    Geometry::CalculateOcclusionDistances(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA, true,
                                          meshes.b.get(), meshes.b->GetBoundBox(), meshes.matrixB, true);
    const std::vector<float> occlusionA = SecondaryDistances(*meshes.a), occlusionB = SecondaryDistances(*meshes.b);
    ExpectContacts({worldA, aToB, occlusionA}, {worldB, bToA, occlusionB}, true, 1.5, "occlusion A");
    ExpectContacts({worldB, bToA, occlusionB}, {worldA, aToB, occlusionA}, true, 1.5, "occlusion B");

    // The trial variants read the secondary arrays' positions only.
    meshes.FillSecondary();
    Geometry::CalculateTrialDistances(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA, meshes.b.get(),
                                      meshes.b->GetBoundBox(), meshes.matrixB, trialA, trialB);
    Geometry::CalculateTrialDistancesOfFirst(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA, meshes.b.get(),
                                             meshes.b->GetBoundBox(), meshes.matrixB, firstA);
    Geometry::CalculateTrialDistancesOfSecond(meshes.a.get(), meshes.a->GetBoundBox(), meshes.matrixA,
                                              meshes.b.get(), meshes.b->GetBoundBox(), meshes.matrixB, secondB);
    const std::vector<float> bothA = TrialDistancesOf(trialA), bothB = TrialDistancesOf(trialB);
    ExpectContacts({worldA, aToB, bothA}, {worldB, bToA, bothB}, true, 1.2, "trial A");
    ExpectContacts({worldB, bToA, bothB}, {worldA, aToB, bothA}, true, 1.2, "trial B");
    // One side updated alone finds what it found with both.
    EXPECT_EQ(TrialDistancesOf(firstA), bothA);
    EXPECT_EQ(TrialDistancesOf(secondB), bothB);
    for (const GeometryObject* object : {meshes.a.get(), meshes.b.get()})
        for (float d : SecondaryDistances(*object))
            ASSERT_EQ(d, Untouched) << "a trial variant wrote a shared array";
}

INSTANTIATE_TEST_SUITE_P(MeshSizes, ContactDistances,
                         ::testing::Values(SizeCase{40, 10}, SizeCase{90, 14}, SizeCase{200, 24}));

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
