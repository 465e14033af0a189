// Measures, merging, smoothing, duplicate vertices, border loops and adjacency of mesh objects,
// checked against VTK and admesh where an independent answer exists.
#include "tests/geometry/NoisyTorusMesh.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/CoreBinding.h"
#include "tests/support/MeshCheck.h"
#include "tests/support/TestSupport.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/utils/MemoryPool.h"
#include "tovo/utils/Platform.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <tuple>

namespace {

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::Vertex;
using Tovo::Geometry::VertexConnections;
using Tovo::Math::Matrix;
using Tovo::Math::MeshEdge;
using Tovo::Math::Point;
using Tovo::Test::StlTriangle;

// Closed cube of side size at corner, faces facing outwards (12 triangles, 8 vertices).
void MakeCube(GeometryObject& object, const Point& corner, float size)
{
    object.CreateVertices(8);
    object.CreateFaces(12);
    Vertex* v = object.GetVertices();
    for (int i = 0; i < 8; ++i)
        v[i].position = Point(corner.x + ((i & 1) ? size : 0.0f), corner.y + ((i & 2) ? size : 0.0f),
                              corner.z + ((i & 4) ? size : 0.0f));
    static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    Face* f = object.GetFaces();
    for (int i = 0; i < 12; ++i)
        f[i] = Face(faces[i][0], faces[i][1], faces[i][2]);
    object.RecalculateGeometry();
}

// A triangle soup: every face gets three vertices of its own (as an STL file gives them).
void MakeSoup(GeometryObject& object, const std::vector<StlTriangle>& triangles)
{
    object.CreateVertices(static_cast<unsigned>(3 * triangles.size()));
    object.CreateFaces(static_cast<unsigned>(triangles.size()));
    for (size_t t = 0; t < triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const auto& c = triangles[t][static_cast<size_t>(k)];
            object.GetVertices()[3 * t + static_cast<size_t>(k)].position = Point(c[0], c[1], c[2]);
        }
        object.GetFaces()[t] = Face(static_cast<int>(3 * t), static_cast<int>(3 * t + 1), static_cast<int>(3 * t + 2));
    }
}

TEST(MeshMeasures, CubeOfSideTenHasVolumeThousandAnywhereAndWhenReversed)
{
    const Point corners[] = {Point(0, 0, 0), Point(-55.5f, 20.25f, 7.0f), Point(100, -100, 300)};
    for (const Point& corner : corners) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(corner.ToString().toStdString() + (reversed ? " reversed" : ""));
            GeometryObject cube(nullptr, false);
            MakeCube(cube, corner, 10.0f);
            if (reversed)
                cube.ReverseFaces();
            EXPECT_NEAR(cube.GetVolume(), 1000.0f, 0.05f);
            // Reversed, the cube has the scene's winding: the sign alone says so.
            EXPECT_NEAR(cube.GetSignedVolume(), reversed ? -1000.0 : 1000.0, 1e-6);
            EXPECT_EQ(Tovo::Geometry::HasSceneOrientation(cube.GetSignedVolume()), reversed);
            EXPECT_NEAR(cube.GetSurfaceArea(), 600.0f, 1e-3f);
            EXPECT_NEAR(cube.GetFaceArea(0), 50.0f, 1e-4f);
        }
    }
    GeometryObject empty(nullptr, false);
    EXPECT_EQ(empty.GetVolume(), 0.0f);
    EXPECT_EQ(empty.GetSurfaceArea(), 0.0f);
}

TEST(MeshMeasures, VolumeAndAreaAgreeWithVtkAndAdmeshOnATorus)
{
    GeometryObject torus(nullptr, false);
    Tovo::Test::NoisyTorus shape;
    shape.majorRadius = 10.0f;
    shape.minorRadius = 3.0f;
    shape.rings = 24;
    shape.noise = 0.3f;
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(torus, shape));
    const std::vector<StlTriangle> triangles = Tovo::Test::StlTriangles(torus);
    const Tovo::Test::VtkMeshReport report = Tovo::Test::CheckMeshWithVtk(triangles);
    ASSERT_TRUE(report.ran);
    EXPECT_EQ(report.boundaryEdges, 0);
    EXPECT_NEAR(torus.GetVolume(), report.volume, report.volume * 1e-4);

    const QString admesh = QStandardPaths::findExecutable("admesh");
    ASSERT_FALSE(admesh.isEmpty()) << "admesh is missing (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    const QString path = dir.filePath("torus.stl");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Tovo::Test::BinaryStl(triangles));
    file.close();
    QByteArray out;
    ASSERT_EQ(Tovo::Test::RunProgram(admesh, {path}, &out), 0) << out.constData();
    double admeshVolume = -1.0;
    double admeshArea = -1.0;
    for (const QByteArray& line : out.split('\n')) {
        for (const char* label : {"Volume", "Surface area"}) {
            const int at = line.indexOf(label);
            if (at < 0)
                continue;
            const QByteArray rest = line.mid(line.indexOf(':', at) + 1).simplified();
            (QByteArray(label) == "Volume" ? admeshVolume : admeshArea) = rest.split(' ').first().toDouble();
        }
    }
    EXPECT_NEAR(torus.GetVolume(), admeshVolume, admeshVolume * 1e-4) << out.constData();
    if (admeshArea > 0.0) {
        EXPECT_NEAR(torus.GetSurfaceArea(), admeshArea, admeshArea * 1e-4) << out.constData();
    }
}

TEST(MeshMergeDuplicateVertices, SoupOfAClosedCubeBecomesEightVerticesAndStaysClosed)
{
    GeometryObject source(nullptr, false);
    MakeCube(source, Point(1, 2, 3), 10.0f);
    GeometryObject soup(nullptr, false);
    MakeSoup(soup, Tovo::Test::StlTriangles(source));
    ASSERT_EQ(soup.GetVertexCount(), 36);
    ASSERT_TRUE(soup.MergeDuplicateVertices());
    EXPECT_EQ(soup.GetVertexCount(), 8);
    EXPECT_EQ(soup.GetFaceCount(), 12);
    // Every face still has the same three corner positions in the same order.
    for (int f = 0; f < 12; ++f) {
        for (int k = 0; k < 3; ++k) {
            const int corner = soup.GetFaces()[f].corners[k];
            ASSERT_GE(corner, 0);
            ASSERT_LT(corner, 8);
            EXPECT_TRUE(soup.GetVertices()[corner].position ==
                        source.GetVertices()[source.GetFaces()[f].corners[k]].position);
        }
    }
    std::vector<MeshEdge> loop;
    EXPECT_FALSE(soup.GetLargestBorderLoop(loop)) << "merged cube must be closed";
    EXPECT_NEAR(soup.GetVolume(), 1000.0f, 0.05f);
}

TEST(MeshMergeDuplicateVertices, JoinsWithinFltEpsilonAndKeepsFartherPointsApart)
{
    struct Case {
        const char* name;
        float offset;
        int expectedVertices;
    };
    const Case cases[] = {{"exact duplicates", 0.0f, 4}, {"half an epsilon apart", 0.5f * FLT_EPSILON, 4},
                          {"two epsilons apart", 2.0f * FLT_EPSILON, 6}, {"a millimetre apart", 1.0f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two triangles sharing the edge (0.5, 0, 0)-(0, 0.5, 0) through duplicated vertices.
        GeometryObject mesh(nullptr, false);
        MakeSoup(mesh, {{{{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}}},
                        {{{0.5f + c.offset, 0, 0}, {0.5f, 0.5f, 0}, {0, 0.5f + c.offset, 0}}}});
        ASSERT_TRUE(mesh.MergeDuplicateVertices());
        EXPECT_EQ(mesh.GetVertexCount(), c.expectedVertices);
        std::set<int> used;
        for (int f = 0; f < mesh.GetFaceCount(); ++f)
            used.insert(mesh.GetFaces()[f].corners, mesh.GetFaces()[f].corners + 3);
        EXPECT_EQ(static_cast<int>(used.size()), c.expectedVertices);
        EXPECT_EQ(*used.rbegin(), c.expectedVertices - 1);
    }
}

// A soup of smallClusters clusters of points within 0.6 FLT_EPSILON of each other, their
// centres 3 FLT_EPSILON apart along small coordinates (so that clusters straddle any grid the
// weld may use), 300 of exact duplicates at large coordinates, where neighbouring floats are
// farther apart than FLT_EPSILON, and 3 NaN points, which equal nothing, shuffled so that
// cluster members are far apart in the array; welded, it must give one vertex per cluster.
void ExpectEveryClusterJoinedAndNothingElse(int smallClusters)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> jitter(-0.3f * FLT_EPSILON, 0.3f * FLT_EPSILON);
    std::uniform_int_distribution<int> lattice(-40, 40);
    std::uniform_int_distribution<int> members(1, 5);
    std::vector<Point> points;
    std::vector<int> cluster;
    int clusters = 0;
    std::set<std::tuple<int, int, int>> used;
    while (clusters < smallClusters) {
        const std::tuple<int, int, int> cell{lattice(random), lattice(random), lattice(random)};
        if (!used.insert(cell).second)
            continue;
        const Point centre(std::get<0>(cell) * 3.0f * FLT_EPSILON, 0.1f + std::get<1>(cell) * 3.0f * FLT_EPSILON,
                           -0.2f + std::get<2>(cell) * 3.0f * FLT_EPSILON);
        for (int m = members(random); m > 0; --m) {
            points.emplace_back(centre.x + jitter(random), centre.y + jitter(random), centre.z + jitter(random));
            cluster.push_back(clusters);
        }
        ++clusters;
    }
    for (int i = 0; i < 300; ++i, ++clusters)
        for (int m = members(random); m > 0; --m) {
            points.emplace_back(100.0f + i * 0.001f, -250.0f, 3.0f + (i % 7));
            cluster.push_back(clusters);
        }
    for (int i = 0; i < 3; ++i, ++clusters) {
        points.emplace_back(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
        cluster.push_back(clusters);
    }
    while (points.size() % 3 != 0) {
        points.push_back(points.front());
        cluster.push_back(cluster.front());
    }
    std::vector<size_t> order(points.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), random);

    GeometryObject mesh(nullptr, false);
    const int n = static_cast<int>(points.size());
    ASSERT_TRUE(mesh.CreateVertices(static_cast<unsigned>(n)));
    ASSERT_TRUE(mesh.CreateFaces(static_cast<unsigned>(n / 3)));
    for (int v = 0; v < n; ++v)
        mesh.GetVertices()[v].position = points[order[static_cast<size_t>(v)]];
    for (int f = 0; f < n / 3; ++f)
        mesh.GetFaces()[f] = Face(3 * f, 3 * f + 1, 3 * f + 2);
    ASSERT_TRUE(mesh.MergeDuplicateVertices());

    EXPECT_EQ(mesh.GetVertexCount(), clusters);
    std::map<int, int> vertexOfCluster;
    for (int f = 0; f < n / 3; ++f)
        for (int k = 0; k < 3; ++k) {
            const int corner = mesh.GetFaces()[f].corners[k];
            const int c = cluster[order[static_cast<size_t>(3 * f + k)]];
            const auto inserted = vertexOfCluster.emplace(c, corner);
            ASSERT_EQ(inserted.first->second, corner) << "cluster " << c << " split";
        }
    std::set<int> distinct;
    for (const auto& entry : vertexOfCluster)
        distinct.insert(entry.second);
    EXPECT_EQ(static_cast<int>(distinct.size()), clusters) << "clusters joined";
}

TEST(MeshMergeDuplicateVertices, LargeSoupKeepsFirstComersInOrderWithTheirColours)
{
    // A soup of 2 x 299 x 299 triangles over a grid of 300 x 300 points (538,002 corners, many
    // chunks of vertices), faces shuffled, each corner coloured by its point: the survivors are
    // the first corner of each point, in corner order, each with its colour, and every face
    // keeps its corners' points.
    constexpr int side = 300;
    std::vector<std::array<int, 3>> triangles;
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int a = y * side + x;
            triangles.push_back({a, a + 1, a + side + 1});
            triangles.push_back({a, a + side + 1, a + side});
        }
    std::shuffle(triangles.begin(), triangles.end(), std::mt19937(3));
    const auto pointOf = [](int p) { return Point(static_cast<float>(p % side) * 0.25f, static_cast<float>(p / side) * 0.5f, 1.0f); };
    const auto colourOf = [](int p) { return Tovo::Math::Color(static_cast<float>(p % 7), static_cast<float>(p % 11), 0.5f, 1.0f); };
    const int corners = static_cast<int>(3 * triangles.size());
    GeometryObject mesh(nullptr, false);
    ASSERT_TRUE(mesh.CreateVertices(static_cast<unsigned>(corners)));
    ASSERT_TRUE(mesh.CreateFaces(static_cast<unsigned>(triangles.size())));
    ASSERT_TRUE(mesh.CreateVertexPrimaryColors(static_cast<unsigned>(corners)));
    std::vector<int> firstComers;
    std::vector<bool> seen(static_cast<size_t>(side * side), false);
    for (size_t f = 0; f < triangles.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const int p = triangles[f][static_cast<size_t>(k)];
            mesh.GetVertices()[3 * f + k].position = pointOf(p);
            mesh.GetPrimaryColors()[3 * f + k] = colourOf(p);
            if (!seen[static_cast<size_t>(p)]) {
                seen[static_cast<size_t>(p)] = true;
                firstComers.push_back(p);
            }
        }
        mesh.GetFaces()[f] = Face(static_cast<int>(3 * f), static_cast<int>(3 * f + 1), static_cast<int>(3 * f + 2));
    }
    ASSERT_TRUE(mesh.MergeDuplicateVertices());
    ASSERT_EQ(mesh.GetVertexCount(), static_cast<int>(firstComers.size()));
    ASSERT_EQ(mesh.GetPrimaryColorCount(), mesh.GetVertexCount());
    for (size_t v = 0; v < firstComers.size(); ++v) {
        const Point expected = pointOf(firstComers[v]);
        const Point& position = mesh.GetVertices()[v].position;
        ASSERT_TRUE(position.x == expected.x && position.y == expected.y && position.z == expected.z) << v;
        ASSERT_EQ(mesh.GetPrimaryColors()[v].r, colourOf(firstComers[v]).r) << v;
        ASSERT_EQ(mesh.GetPrimaryColors()[v].g, colourOf(firstComers[v]).g) << v;
    }
    for (size_t f = 0; f < triangles.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            const Point expected = pointOf(triangles[f][static_cast<size_t>(k)]);
            const Point& position = mesh.GetVertices()[mesh.GetFaces()[f].corners[k]].position;
            ASSERT_TRUE(position.x == expected.x && position.y == expected.y) << f;
        }
}

TEST(MeshMergeDuplicateVertices, JoinsEveryClusterWhereverItLiesAndNothingElse)
{
    ExpectEveryClusterJoinedAndNothingElse(3000);
}

// Enough points that the weld splits its work over threads and its cells over many points
// each, on one core and on several.
TEST(MeshMergeDuplicateVertices, LargeSoupJoinsEveryClusterOnAnyNumberOfCores)
{
#if defined(__linux__)
    for (const std::size_t cores : {std::size_t(1), std::size_t(3), std::size_t(CPU_SETSIZE)}) {
        Tovo::Test::CoreBinding binding(cores);
        ASSERT_TRUE(binding.Bound());
        SCOPED_TRACE(testing::Message() << binding.Cores() << " cores");
        ExpectEveryClusterJoinedAndNothingElse(100000);
    }
#else
    ExpectEveryClusterJoinedAndNothingElse(100000);
#endif
}

TEST(MeshMergeDuplicateVertices, IndexedMeshWithoutSharedPositionsIsLeftAsItIs)
{
    auto torus = std::make_unique<GeometryObject>(nullptr, false);
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(*torus, Tovo::Test::NoisyTorus()));
    const std::vector<Vertex> vertices(torus->GetVertices(), torus->GetVertices() + torus->GetVertexCount());
    const std::vector<Face> faces(torus->GetFaces(), torus->GetFaces() + torus->GetFaceCount());
    ASSERT_TRUE(torus->MergeDuplicateVertices());
    ASSERT_EQ(torus->GetVertexCount(), static_cast<int>(vertices.size()));
    for (size_t v = 0; v < vertices.size(); ++v)
        EXPECT_TRUE(torus->GetVertices()[v].position == vertices[v].position);
    for (size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(torus->GetFaces()[f].corners[k], faces[f].corners[k]);
}

TEST(MeshMergeDuplicateVertices, KeepsPerVertexColoursWithTheirVertices)
{
    GeometryObject mesh(nullptr, false);
    MakeSoup(mesh, {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}});
    ASSERT_TRUE(mesh.CreateVertexPrimaryColors(6));
    for (int v = 0; v < 6; ++v)
        mesh.GetPrimaryColors()[v] = Tovo::Math::Color(mesh.GetVertices()[v].position.x,
                                                       mesh.GetVertices()[v].position.y, 0.5f, 1.0f);
    ASSERT_TRUE(mesh.MergeDuplicateVertices());
    ASSERT_EQ(mesh.GetPrimaryColorCount(), 4);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(mesh.GetPrimaryColors()[v].r, mesh.GetVertices()[v].position.x);
        EXPECT_EQ(mesh.GetPrimaryColors()[v].g, mesh.GetVertices()[v].position.y);
    }
}

TEST(MeshSmooth, MovesVerticesToTheMeanOfTheirFaceCentroidsAndLeavesUnusedOnes)
{
    // A fan of two triangles around vertex 0 plus one vertex no face uses.
    GeometryObject mesh(nullptr, false);
    mesh.CreateVertices(5);
    mesh.CreateFaces(2);
    const Point positions[] = {Point(0, 0, 3), Point(3, 0, 0), Point(0, 3, 0), Point(-3, 0, 0), Point(7, 8, 9)};
    for (int v = 0; v < 5; ++v)
        mesh.GetVertices()[v].position = positions[v];
    mesh.GetFaces()[0] = Face(0, 1, 2);
    mesh.GetFaces()[1] = Face(0, 2, 3);
    const auto expectPositions = [&mesh](const Point (&expected)[5]) {
        for (int v = 0; v < 5; ++v) {
            SCOPED_TRACE(v);
            EXPECT_NEAR(mesh.GetVertices()[v].position.x, expected[v].x, 1e-6f);
            EXPECT_NEAR(mesh.GetVertices()[v].position.y, expected[v].y, 1e-6f);
            EXPECT_NEAR(mesh.GetVertices()[v].position.z, expected[v].z, 1e-6f);
        }
    };
    mesh.Smooth(1);
    // Centroids: (1, 1, 1) and (-1, 1, 1).
    expectPositions({Point(0, 1, 1), Point(1, 1, 1), Point(0, 1, 1), Point(-1, 1, 1), Point(7, 8, 9)});
    // The bounding box follows the moved vertices, the one no face uses included.
    EXPECT_EQ(mesh.GetBoundingBox().min, Point(-1, 1, 1));
    EXPECT_EQ(mesh.GetBoundingBox().max, Point(7, 8, 9));
    // Two passes more: centroids (1/3, 1, 1) and (-1/3, 1, 1), then (1/9, 1, 1) and (-1/9, 1, 1).
    mesh.Smooth(2);
    expectPositions({Point(0, 1, 1), Point(1.0f / 9, 1, 1), Point(0, 1, 1), Point(-1.0f / 9, 1, 1), Point(7, 8, 9)});
}

// The normals of the mesh's faces over the given positions as one plain walk over the faces
// makes them: each face's (p2 - p1) x (p0 - p1) made unit, each vertex's the unit sum of those
// of its smooth faces in face order.
struct PlainWalkNormals {
    std::vector<Tovo::Math::Vector> faces;
    std::vector<Tovo::Math::Vector> vertices;
};

PlainWalkNormals WalkNormals(const GeometryObject& mesh, const std::vector<Point>& positions)
{
    PlainWalkNormals normals;
    normals.vertices.resize(positions.size());
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        const int* c = mesh.GetFaces()[f].corners;
        const Point& p0 = positions[static_cast<size_t>(c[0])];
        const Point& p1 = positions[static_cast<size_t>(c[1])];
        const Point& p2 = positions[static_cast<size_t>(c[2])];
        const Tovo::Math::Vector a(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z), b(p0.x - p1.x, p0.y - p1.y, p0.z - p1.z);
        const Tovo::Math::Vector cross(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        if (mesh.GetFaces()[f].flags & Face::SmoothFlag)
            for (int k = 0; k < 3; ++k) {
                Tovo::Math::Vector& sum = normals.vertices[static_cast<size_t>(c[k])];
                sum = Tovo::Math::Vector(sum.x + cross.x, sum.y + cross.y, sum.z + cross.z);
            }
        normals.faces.push_back(Tovo::Math::Normalized(cross));
    }
    for (Tovo::Math::Vector& normal : normals.vertices)
        normal.Normalize();
    return normals;
}

TEST(MeshSmooth, LargeMeshRunInSlabsMatchesOneWalkOverTheFacesToTheBit)
{
    // Large enough to be split into eight slabs of vertices and of faces; the reference is the
    // plain walk over the faces adding every face's corner sum to its corners, all vertices
    // moved at once, pass after pass (an odd and an even number of them), and then the normals:
    // each face's (p2 - p1) x (p0 - p1) made unit, each vertex's the unit sum of those of its
    // smooth faces (every third face is not) in face order. Every number of cores must give
    // them to the bit, with the faces in the torus's order (ring by ring, the last ring's faces
    // using the first ring's vertices), with the tube cut open before its last ring (every
    // face using the vertices of two neighbouring rings only, so that each slab's passes go on
    // as soon as its neighbours' are done) and shuffled (every stretch of faces using vertices
    // from all over the mesh).
    Tovo::Test::NoisyTorus shape;
    shape.rings = 810;
    shape.sides = 500;
    shape.noise = 0.4f;
    enum class Order { Rings, CutOpen, Shuffled };
    for (const Order order : {Order::Rings, Order::CutOpen, Order::Shuffled}) {
        SCOPED_TRACE(order == Order::Rings ? "faces in ring order" : order == Order::CutOpen ? "tube cut open" : "faces shuffled");
        const auto build = [&](GeometryObject& object) {
            if (!Tovo::Test::BuildNoisyTorus(object, shape))
                return false;
            if (order == Order::CutOpen) {
                const int kept = object.GetFaceCount() - 2 * shape.sides;
                const std::vector<Face> faces(object.GetFaces(), object.GetFaces() + kept);
                if (!object.CreateFaces(static_cast<unsigned>(kept)))
                    return false;
                std::copy(faces.begin(), faces.end(), object.GetFaces());
            }
            if (order == Order::Shuffled)
                std::shuffle(object.GetFaces(), object.GetFaces() + object.GetFaceCount(), std::mt19937(11));
            for (int f = 0; f < object.GetFaceCount(); ++f)
                object.GetFaces()[f].flags = f % 3 == 2 ? 0 : Face::SmoothFlag;
            return true;
        };
        GeometryObject mesh(nullptr, false);
        ASSERT_TRUE(build(mesh));
        const int n = mesh.GetVertexCount();
        for (const int passes : {0, 1, 3, 4}) {
            SCOPED_TRACE(testing::Message() << passes << " passes");
            std::vector<Point> expected(static_cast<size_t>(n));
            for (int v = 0; v < n; ++v)
                expected[static_cast<size_t>(v)] = mesh.GetVertices()[v].position;
            for (int iteration = 0; iteration < passes; ++iteration) {
                std::vector<Point> sums(static_cast<size_t>(n));
                std::vector<int> counts(static_cast<size_t>(n), 0);
                for (int f = 0; f < mesh.GetFaceCount(); ++f) {
                    const int* c = mesh.GetFaces()[f].corners;
                    const Point& p0 = expected[static_cast<size_t>(c[0])];
                    const Point& p1 = expected[static_cast<size_t>(c[1])];
                    const Point& p2 = expected[static_cast<size_t>(c[2])];
                    const float x = p0.x + p1.x + p2.x, y = p0.y + p1.y + p2.y, z = p0.z + p1.z + p2.z;
                    for (int k = 0; k < 3; ++k) {
                        Point& sum = sums[static_cast<size_t>(c[k])];
                        sum = Point(sum.x + x, sum.y + y, sum.z + z);
                        counts[static_cast<size_t>(c[k])] += 3;
                    }
                }
                for (size_t v = 0; v < expected.size(); ++v) {
                    const float factor = static_cast<float>(1.0 / counts[v]);
                    expected[v] = Point(sums[v].x * factor, sums[v].y * factor, sums[v].z * factor);
                }
            }
            const PlainWalkNormals normals = WalkNormals(mesh, expected);
            const std::vector<Tovo::Math::Vector>& faceNormals = normals.faces;
            const std::vector<Tovo::Math::Vector>& vertexNormals = normals.vertices;
    #if defined(__linux__)
            for (const std::size_t cores : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(8)}) {
                Tovo::Test::CoreBinding binding(cores);
                ASSERT_TRUE(binding.Bound());
                SCOPED_TRACE(testing::Message() << binding.Cores() << " cores");
                // The smoothing's threads follow the binding, or every run would split alike.
                ASSERT_EQ(Tovo::Utils::Platform::WorkerThreads(), binding.Cores());
    #else
            {
    #endif
                GeometryObject smoothed(nullptr, false);
                ASSERT_TRUE(build(smoothed));
                smoothed.Smooth(passes);
                for (int v = 0; v < n; ++v) {
                    const Point& p = smoothed.GetVertices()[v].position;
                    ASSERT_EQ(p.x, expected[static_cast<size_t>(v)].x) << v;
                    ASSERT_EQ(p.y, expected[static_cast<size_t>(v)].y) << v;
                    ASSERT_EQ(p.z, expected[static_cast<size_t>(v)].z) << v;
                    const Point& normal = smoothed.GetVertices()[v].normal;
                    ASSERT_EQ(normal.x, vertexNormals[static_cast<size_t>(v)].x) << v;
                    ASSERT_EQ(normal.y, vertexNormals[static_cast<size_t>(v)].y) << v;
                    ASSERT_EQ(normal.z, vertexNormals[static_cast<size_t>(v)].z) << v;
                }
                for (int f = 0; f < smoothed.GetFaceCount(); ++f) {
                    const Point& normal = smoothed.GetFaces()[f].normal;
                    ASSERT_EQ(normal.x, faceNormals[static_cast<size_t>(f)].x) << f;
                    ASSERT_EQ(normal.y, faceNormals[static_cast<size_t>(f)].y) << f;
                    ASSERT_EQ(normal.z, faceNormals[static_cast<size_t>(f)].z) << f;
                }
                // The bounding box is that of the moved vertices.
                const auto [xLow, xHigh] = std::minmax_element(expected.begin(), expected.end(),
                    [](const Point& a, const Point& b) { return a.x < b.x; });
                const auto [yLow, yHigh] = std::minmax_element(expected.begin(), expected.end(),
                    [](const Point& a, const Point& b) { return a.y < b.y; });
                const auto [zLow, zHigh] = std::minmax_element(expected.begin(), expected.end(),
                    [](const Point& a, const Point& b) { return a.z < b.z; });
                EXPECT_EQ(smoothed.GetBoundingBox().min, Point(xLow->x, yLow->y, zLow->z));
                EXPECT_EQ(smoothed.GetBoundingBox().max, Point(xHigh->x, yHigh->y, zHigh->z));
            }
        }
    }
}

TEST(MeshNormals, LargeMeshRunInSlabsMatchesOneWalkOverTheFacesToTheBit)
{
    // The normals of a mesh large enough for eight slabs of vertices and of faces, with every
    // third face flat and the faces in the torus's order or shuffled (every stretch of faces
    // using vertices from all over the mesh), on any number of cores, are those of the plain
    // walk to the bit, every face's and every vertex's written anew; a vertex no face uses gets
    // a zero normal.
    Tovo::Test::NoisyTorus shape;
    shape.rings = 810;
    shape.sides = 500;
    shape.noise = 0.4f;
    for (const bool shuffled : {false, true}) {
        SCOPED_TRACE(shuffled ? "faces shuffled" : "faces in ring order");
        GeometryObject mesh(nullptr, false);
        ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(mesh, shape));
        if (shuffled)
            std::shuffle(mesh.GetFaces(), mesh.GetFaces() + mesh.GetFaceCount(), std::mt19937(5));
        for (int f = 0; f < mesh.GetFaceCount(); ++f)
            mesh.GetFaces()[f].flags = f % 3 == 2 ? 0 : Face::SmoothFlag;
        // The last vertex is left out of every face.
        const int unused = mesh.GetVertexCount() - 1;
        for (int f = 0; f < mesh.GetFaceCount(); ++f)
            for (int& corner : mesh.GetFaces()[f].corners)
                if (corner == unused)
                    corner = 0;
        std::vector<Point> positions;
        for (int v = 0; v < mesh.GetVertexCount(); ++v)
            positions.push_back(mesh.GetVertices()[v].position);
        const PlainWalkNormals expected = WalkNormals(mesh, positions);
        ASSERT_EQ(expected.vertices[static_cast<size_t>(unused)].Length(), 0.0f);
#if defined(__linux__)
        for (const std::size_t cores : {std::size_t(1), std::size_t(3), std::size_t(8)}) {
            Tovo::Test::CoreBinding binding(cores);
            ASSERT_TRUE(binding.Bound());
            SCOPED_TRACE(testing::Message() << binding.Cores() << " cores");
#else
        {
#endif
            for (int v = 0; v < mesh.GetVertexCount(); ++v)
                mesh.GetVertices()[v].normal = Point(1.0f, 2.0f, 3.0f);
            for (int f = 0; f < mesh.GetFaceCount(); ++f)
                mesh.GetFaces()[f].normal = Point(1.0f, 2.0f, 3.0f);
            mesh.CalculateNormals();
            for (int v = 0; v < mesh.GetVertexCount(); ++v) {
                const Point& normal = mesh.GetVertices()[v].normal;
                ASSERT_EQ(normal.x, expected.vertices[static_cast<size_t>(v)].x) << v;
                ASSERT_EQ(normal.y, expected.vertices[static_cast<size_t>(v)].y) << v;
                ASSERT_EQ(normal.z, expected.vertices[static_cast<size_t>(v)].z) << v;
            }
            for (int f = 0; f < mesh.GetFaceCount(); ++f) {
                const Point& normal = mesh.GetFaces()[f].normal;
                ASSERT_EQ(normal.x, expected.faces[static_cast<size_t>(f)].x) << f;
                ASSERT_EQ(normal.y, expected.faces[static_cast<size_t>(f)].y) << f;
                ASSERT_EQ(normal.z, expected.faces[static_cast<size_t>(f)].z) << f;
            }
        }
    }
}

TEST(MeshBorderLoop, ClosedMeshHasNoneAndTwoHolesGiveTheLargerAsAChain)
{
    GeometryObject torus(nullptr, false);
    Tovo::Test::NoisyTorus shape;
    shape.rings = 12;
    shape.sides = 8;
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(torus, shape));
    std::vector<MeshEdge> loop;
    EXPECT_FALSE(torus.GetLargestBorderLoop(loop));
    EXPECT_TRUE(loop.empty());

    // A 4 x 4 grid of squares with two holes: one square (4 border edges) and a 2 x 2 block
    // (8 border edges); the outer border (16 edges) is the largest.
    const int n = 5;
    GeometryObject grid(nullptr, false);
    grid.CreateVertices(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            grid.GetVertices()[y * n + x].position = Point(static_cast<float>(x), static_cast<float>(y), 0.0f);
    std::vector<Face> faces;
    for (int y = 0; y < n - 1; ++y)
        for (int x = 0; x < n - 1; ++x) {
            if (x == 0 && y == 0)
                continue;
            if (x >= 2 && y >= 2)
                continue;
            const int a = y * n + x;
            faces.emplace_back(a, a + 1, a + n + 1);
            faces.emplace_back(a, a + n + 1, a + n);
        }
    grid.CreateFaces(static_cast<unsigned>(faces.size()));
    std::copy(faces.begin(), faces.end(), grid.GetFaces());
    ASSERT_TRUE(grid.GetLargestBorderLoop(loop));
    // The outer border now runs around both notches: 16 edges.
    ASSERT_EQ(loop.size(), 16u);
    for (size_t i = 0; i < loop.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loop[i].secondVertex, loop[(i + 1) % loop.size()].firstVertex);
    }
    // Border edges run against their face's winding (faces are counter-clockwise from +z), so
    // the loop turns clockwise: its signed area is negative.
    double area = 0.0;
    for (const MeshEdge& e : loop) {
        const Point& a = grid.GetVertices()[e.firstVertex].position;
        const Point& b = grid.GetVertices()[e.secondVertex].position;
        area += a.x * b.y - b.x * a.y;
    }
    EXPECT_LT(area, 0.0);
}

TEST(MeshBorderLoop, SeparateHolesKeepTheLongerOne)
{
    // A cylinder open at the bottom (8 rim edges) whose top is capped by a fan except for two
    // sectors, leaving a second hole of two rim edges and two spokes.
    GeometryObject tube(nullptr, false);
    const int segments = 8;
    tube.CreateVertices(2 * segments + 1);
    for (int i = 0; i < segments; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / segments;
        tube.GetVertices()[i].position = Point(std::cos(a), std::sin(a), 0.0f);
        tube.GetVertices()[segments + i].position = Point(std::cos(a), std::sin(a), 1.0f);
    }
    tube.GetVertices()[2 * segments].position = Point(0, 0, 1);
    std::vector<Face> faces;
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        faces.emplace_back(i, j, segments + j);
        faces.emplace_back(i, segments + j, segments + i);
    }
    for (int i = 0; i < segments - 2; ++i)
        faces.emplace_back(2 * segments, segments + i, segments + (i + 1) % segments);
    tube.CreateFaces(static_cast<unsigned>(faces.size()));
    std::copy(faces.begin(), faces.end(), tube.GetFaces());
    std::vector<MeshEdge> loop;
    ASSERT_TRUE(tube.GetLargestBorderLoop(loop));
    ASSERT_EQ(loop.size(), static_cast<size_t>(segments));
    for (const MeshEdge& e : loop) {
        EXPECT_LT(e.firstVertex, segments);
        EXPECT_LT(e.secondVertex, segments);
    }
}

TEST(MeshAdjacency, EdgeConnectionsAndNeighboursOfATetrahedron)
{
    GeometryObject tetra(nullptr, false);
    Tovo::Test::MakeTetrahedron(&tetra, Point(0, 0, 0));
    Tovo::Utils::MemoryPool pool(1000);
    for (bool directed : {false, true}) {
        SCOPED_TRACE(directed ? "directed" : "undirected");
        std::vector<VertexConnections> lists(4);
        for (VertexConnections& list : lists)
            list.SetPool(&pool);
        ASSERT_TRUE(tetra.BuildEdgeConnections(lists, directed));
        int pairs = 0;
        for (int v = 0; v < 4; ++v) {
            for (int i = 0; i < lists[static_cast<size_t>(v)].GetCount(); i += 2) {
                const int other = lists[static_cast<size_t>(v)][i];
                const int face = lists[static_cast<size_t>(v)][i + 1];
                if (!directed) {
                    EXPECT_LT(v, other);
                }
                // The face really has the edge, and in the directed form it runs from v.
                const int* c = tetra.GetFaces()[face].corners;
                bool found = false;
                for (int e = 0; e < 3; ++e) {
                    found = found || (c[e] == v && c[(e + 1) % 3] == other) ||
                            (!directed && c[e] == other && c[(e + 1) % 3] == v);
                }
                EXPECT_TRUE(found);
                ++pairs;
            }
        }
        EXPECT_EQ(pairs, 12); // 4 faces × 3 edges, each listed once
    }
    std::vector<VertexConnections> neighbours(4);
    ASSERT_TRUE(tetra.BuildVertexNeighbours(neighbours));
    for (int v = 0; v < 4; ++v) {
        std::set<int> seen;
        for (int i = 0; i < neighbours[static_cast<size_t>(v)].GetCount(); ++i)
            seen.insert(neighbours[static_cast<size_t>(v)][i]);
        EXPECT_EQ(neighbours[static_cast<size_t>(v)].GetCount(), 3);
        EXPECT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen.count(v), 0u);
    }
}

TEST(MeshMergeMeshes, PlacesEachObjectByItsMatrixAndVisibleOnlyFiltersHidden)
{
    GeometryObject a(nullptr, false);
    GeometryObject b(nullptr, false);
    MakeCube(a, Point(0, 0, 0), 10.0f);
    MakeCube(b, Point(0, 0, 0), 10.0f);
    b.GetParameters()->objectMatrix.Translate(20.0f, 0.0f, 0.0f);
    GeometryObject merged(nullptr, false);
    ASSERT_TRUE(merged.MergeMeshes({&a, &b}));
    EXPECT_EQ(merged.GetVertexCount(), 16);
    EXPECT_EQ(merged.GetFaceCount(), 24);
    EXPECT_NEAR(merged.GetVolume(), 2000.0f, 0.1f);
    EXPECT_NEAR(merged.GetBoundingBox().max.x, 30.0f, 1e-4f);
    EXPECT_EQ(merged.GetFaces()[12].corners[0], b.GetFaces()[0].corners[0] + 8);

    b.GetParameters()->visible = false;
    Tovo::Geometry::ArticulatorTransform articulator(nullptr, 0);
    Matrix extra;
    extra.Translate(0.0f, 0.0f, 5.0f);
    ASSERT_TRUE(merged.MergeVisibleMeshes({&a, &b}, articulator, extra));
    EXPECT_EQ(merged.GetFaceCount(), 12);
    EXPECT_NEAR(merged.GetBoundingBox().min.z, 5.0f, 1e-4f);
}

TEST(MeshFlipFaces, IsOneUndoStepThatReversesAgain)
{
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    GeometryObject cube(nullptr, false);
    MakeCube(cube, Point(0, 0, 0), 2.0f);
    const Point normal = cube.GetFaces()[0].normal;
    cube.FlipFaces();
    EXPECT_NEAR(cube.GetFaces()[0].normal.z, -normal.z, 1e-6f);
    ASSERT_TRUE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_NEAR(cube.GetFaces()[0].normal.z, normal.z, 1e-6f);
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

} // namespace
