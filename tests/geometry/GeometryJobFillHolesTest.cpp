// The hole filling job: its ear-clipping fill, its refusals, and closing open scans cut from
// closed jaw-like meshes into closed models in the scene's winding, as one undo step.

#include "tovo/geometry/GeometryJobFillHoles.h"

#include "tests/geometry/MeshCutTestSupport.h"
#include "tests/geometry/OpenScanMeshes.h"
#include "tests/support/LogCapture.h"

#include "tovo/geometry/FaceCrossingGrid.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Tovo::Geometry::ClipVertex;
using Tovo::Geometry::GeometryJobFillHoles;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::IntraoralFaces;
using Tovo::Geometry::WorkFace;
using Tovo::Math::Point;
using Tovo::Math::Vector;

Point OnArch(double degrees, float radius, float z)
{
    const double a = degrees * 3.141592653589793 / 180.0;
    return Point(radius * static_cast<float>(std::cos(a)), radius * static_cast<float>(std::sin(a)), z);
}

// The arch scan: the smooth arch cut open below z = 1.2, and the faces a user picks at the two
// back ends (first right, then left) and at the front.
struct ArchScan {
    GeometryObject closed{nullptr, false};
    std::unique_ptr<GeometryObject> open;
    int picks[3] = {-1, -1, -1};

    ArchScan()
    {
        EXPECT_TRUE(Tovo::Test::MakeArch(closed, Tovo::Test::ArchSolid()));
        open = Tovo::Test::CutOpen(closed, Point(0, 0, 1.2f), Point(0, 1, 1.2f), Point(1, 0, 1.2f));
        picks[0] = Tovo::Test::NearestFace(*open, OnArch(25, 13, 1.5f));
        picks[1] = Tovo::Test::NearestFace(*open, OnArch(155, 13, 1.5f));
        picks[2] = Tovo::Test::NearestFace(*open, OnArch(270, 16, 1.5f));
    }
    void Pick() const
    {
        for (int k = 0; k < 3; ++k)
            IntraoralFaces::faces[k] = picks[k];
    }
};

// The job run on the scan with the three picks: the closed copy, checked to be closed in the
// scene's winding with the result flag set; null when none was made.
std::unique_ptr<GeometryObject> CloseScan(GeometryObject& scan, const int (&picks)[3])
{
    Tovo::Geometry::Geometry scene;
    for (int k = 0; k < 3; ++k)
        IntraoralFaces::faces[k] = picks[k];
    GeometryJobFillHoles job(&scene);
    job.SetObject(&scan);
    job.Run(nullptr, L"");
    IntraoralFaces::Reset();
    std::unique_ptr<GeometryObject> filled(job.TakeResultObject());
    EXPECT_TRUE(job.GetResult());
    if (filled) {
        EXPECT_TRUE(Tovo::Test::IsClosedAndConsistent(*filled));
        EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(filled->GetSignedVolume()));
    }
    return filled;
}

} // namespace

namespace {

// Ear-clipping of planar polygons: every case is covered exactly once by faces of the polygon's
// own vertices (the face areas add up to the polygon's area), or given up with the log line.
TEST(FillHolesFillPolygon, CoversThePolygonOrGivesUp)
{
    struct Case {
        const char* name;
        std::vector<Point> polygon;
        int faces;
        double area;
    };
    const std::vector<Case> cases = {
        {"triangle", {Point(0, 0, 0), Point(2, 0, 0), Point(0, 1, 0)}, 1, 1.0},
        {"convex hexagon",
         {Point(2, 0, 0), Point(1, 1.732f, 0), Point(-1, 1.732f, 0), Point(-2, 0, 0), Point(-1, -1.732f, 0),
          Point(1, -1.732f, 0)},
         4, 10.392},
        {"concave L", {Point(0, 0, 0), Point(2, 0, 0), Point(2, 1, 0), Point(1, 1, 0), Point(1, 2, 0), Point(0, 2, 0)}, 4,
         3.0},
        {"comb with two notches",
         {Point(0, 0, 0), Point(5, 0, 0), Point(5, 3, 0), Point(4, 3, 0), Point(4, 1, 0), Point(3, 1, 0),
          Point(3, 3, 0), Point(2, 3, 0), Point(2, 1, 0), Point(1, 1, 0), Point(1, 3, 0), Point(0, 3, 0)},
         10, 5.0 + 3 * 2.0},
        {"collinear", {Point(0, 0, 0), Point(1, 0, 0), Point(2, 0, 0)}, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Test::LogCapture log;
        GeometryJobFillHoles job(nullptr);
        std::vector<int> polygon;
        const int n = static_cast<int>(c.polygon.size());
        for (const Point& p : c.polygon) {
            job.GetWorkVertices().emplace_back(p);
            polygon.push_back(static_cast<int>(polygon.size()));
        }
        // The surface round the hole: one face outside each polygon edge, running along it.
        for (int i = 0; i < n; ++i) {
            const Point& a = c.polygon[static_cast<size_t>(i)];
            const Point& b = c.polygon[static_cast<size_t>((i + 1) % n)];
            const Vector out = Vector(0, 0, 1).Cross(b - a);
            job.GetWorkVertices().emplace_back(Point(Vector(a) * 0.5f + Vector(b) * 0.5f) - out);
            WorkFace face(i, (i + 1) % n, n + i, WorkFace::FrontSide);
            job.CalculateFaceNormal(face);
            job.GetWorkFaces().push_back(face);
        }
        GeometryJobFillHoles::Connections connections(job.GetWorkVertices().size());
        ASSERT_TRUE(job.CreateConnections(connections));
        job.FillPolygon(connections, polygon);
        EXPECT_TRUE(polygon.empty());
        const std::vector<WorkFace> faces(job.GetWorkFaces().begin() + n, job.GetWorkFaces().end());
        ASSERT_EQ(static_cast<int>(faces.size()), c.faces);
        double area = 0.0;
        for (const WorkFace& face : faces) {
            const Point& a = c.polygon[static_cast<size_t>(face.corners[0])];
            const Point& b = c.polygon[static_cast<size_t>(face.corners[1])];
            const Point& d = c.polygon[static_cast<size_t>(face.corners[2])];
            const Vector normal = (b - a).Cross(d - a);
            // The faces run against the polygon's order, as the surface round it does.
            EXPECT_LT(normal.z, 0.0f);
            area += 0.5 * normal.Length();
            EXPECT_EQ(face.sideCode, WorkFace::FrontSide);
        }
        EXPECT_NEAR(area, c.area, 1e-3);
        EXPECT_EQ(log.Count("Error. Can not fully fill shape. Left 3"), c.faces == 0 ? 1 : 0);
    }
}

} // namespace

namespace {

// The loop's corners as working vertices 0 to n − 1, and below each of its sides a scan face
// bent down from the loop's plane, as a scan round a hole is, or standing straight down.
std::vector<int> AddLoopOnScan(GeometryJobFillHoles& job, const std::vector<Point>& loop, bool upright)
{
    std::vector<ClipVertex>& vertices = job.GetWorkVertices();
    std::vector<WorkFace>& faces = job.GetWorkFaces();
    std::vector<int> polygon;
    const int n = static_cast<int>(loop.size());
    for (const Point& p : loop) {
        vertices.emplace_back(p);
        polygon.push_back(static_cast<int>(polygon.size()));
    }
    for (int i = 0; i < n; ++i) {
        const Point& a = loop[static_cast<size_t>(i)];
        const Point& b = loop[static_cast<size_t>((i + 1) % n)];
        const Vector out = upright ? Vector(0, 0, 0.5f * (b - a).Length())
                                   : Vector(0, 0, 1).Cross(b - a) + Vector(0, 0, 0.5f * (b - a).Length());
        vertices.emplace_back(Point(Vector(a) * 0.5f + Vector(b) * 0.5f) - out);
        WorkFace face(i, (i + 1) % n, n + i, WorkFace::FrontSide);
        job.CalculateFaceNormal(face);
        faces.push_back(face);
    }
    return polygon;
}

// The fill of loops the front leaves open: planar loops round a surface bent down from them or
// standing upright below them (as where the front stalls at the cap plane), with or without a
// small upright face through the loop's plane or an edge below the loop joining two of its
// corners. Every face the fill adds must cross nothing of the grid and no edge may get a third
// face; where every flat triangulation would cross, the fill lifts a centre vertex off the plane
// and fans round it. Every loop here closes without the job's last resort, which crosses faces.
TEST(FillHolesFillLeftoverLoop, AddsOnlyFacesThatCrossNothing)
{
    enum class Below { Nothing, UprightFace, Diagonal };
    struct Case {
        const char* name;
        std::vector<Point> polygon;
        bool upright;
        Below below;
        int faces;
        int newVertices;
    };
    const std::vector<Point> comb = {Point(0, 0, 0), Point(5, 0, 0), Point(5, 3, 0), Point(4, 3, 0),
                                     Point(4, 1, 0), Point(3, 1, 0), Point(3, 3, 0), Point(2, 3, 0),
                                     Point(2, 1, 0), Point(1, 1, 0), Point(1, 3, 0), Point(0, 3, 0)};
    const std::vector<Point> square = {Point(0, 0, 0), Point(2, 0, 0), Point(2, 2, 0), Point(0, 2, 0)};
    const std::vector<Case> cases = {
        {"comb with two notches", comb, false, Below::Nothing, 10, 0},
        {"comb standing on upright walls", comb, true, Below::Nothing, 10, 0},
        {"square pierced off its centre", square, false, Below::UprightFace, 4, 1},
        {"saddle square, one diagonal an edge below it",
         {Point(0.3f, 0.3f, 0), Point(2, 0, 0.5f), Point(1.7f, 1.7f, 0), Point(0, 2, 0.5f)},
         false,
         Below::Diagonal,
         2,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Test::LogCapture log;
        GeometryJobFillHoles job(nullptr);
        std::vector<ClipVertex>& vertices = job.GetWorkVertices();
        std::vector<WorkFace>& faces = job.GetWorkFaces();
        std::vector<int> polygon = AddLoopOnScan(job, c.polygon, c.upright);
        if (c.below == Below::Diagonal) {
            // A face under the loop on its low, shorter diagonal, from corner 0 to corner 2: the
            // fill must take the other diagonal.
            const int apex = static_cast<int>(vertices.size());
            vertices.emplace_back(Point(1.0f, 1.0f, -1.0f));
            WorkFace face(2, 0, apex, WorkFace::FrontSide);
            job.CalculateFaceNormal(face);
            faces.push_back(face);
        }
        if (c.below == Below::UprightFace) {
            // Upright through the plane at (1.5, 0.5), on the diagonal of the middle fan's faces.
            const int first = static_cast<int>(vertices.size());
            vertices.emplace_back(Point(1.3f, 0.7f, -0.2f));
            vertices.emplace_back(Point(1.7f, 0.3f, -0.2f));
            vertices.emplace_back(Point(1.5f, 0.5f, 0.2f));
            WorkFace face(first, first + 1, first + 2, WorkFace::FrontSide);
            job.CalculateFaceNormal(face);
            faces.push_back(face);
        }
        const size_t faceCount = faces.size();
        const size_t vertexCount = vertices.size();
        GeometryJobFillHoles::Connections connections(vertices.size() + 8);
        ASSERT_TRUE(job.CreateConnections(connections));
        Tovo::Geometry::FaceCrossingGrid grid(vertices, faces, 1.0f);
        grid.AddFaces(WorkFace::FrontSide);
        job.FillLeftoverLoop(connections, polygon, grid);
        EXPECT_TRUE(polygon.empty());
        int added = 0;
        for (size_t f = faceCount; f < faces.size(); ++f) {
            if (faces[f].split)
                continue;
            ++added;
            // Each added face against all the others, the obstacle included.
            std::vector<WorkFace> others(faces.begin(), faces.end());
            others[f].split = true;
            Tovo::Geometry::FaceCrossingGrid check(vertices, others, 1.0f);
            check.AddFaces(WorkFace::FrontSide);
            const int32_t* k = faces[f].corners;
            EXPECT_FALSE(check.Crosses({k[0], k[1], k[2]}, {vertices[static_cast<size_t>(k[0])].vertex.position,
                                                            vertices[static_cast<size_t>(k[1])].vertex.position,
                                                            vertices[static_cast<size_t>(k[2])].vertex.position}))
                << "face " << f;
        }
        EXPECT_EQ(added, c.faces);
        EXPECT_EQ(log.Count("no ear left that crosses nothing"), 0);
        std::map<std::pair<int, int>, int> edgeFaces;
        for (const WorkFace& face : faces) {
            for (int k = 0; k < 3; ++k) {
                const int a = face.corners[k];
                const int b = face.corners[(k + 1) % 3];
                if (!face.split)
                    ++edgeFaces[{std::min(a, b), std::max(a, b)}];
            }
        }
        for (const auto& [edge, count] : edgeFaces)
            EXPECT_LE(count, 2) << "edge " << edge.first << " " << edge.second;
        const int used = static_cast<int>(vertices.size() - vertexCount);
        EXPECT_GE(used, c.newVertices);
        if (c.newVertices == 0) {
            EXPECT_EQ(used, 0);
        }
    }
}

// A leftover loop whose only face a grown sheet pierces: the fill leaves it open rather than
// cross, and the carve removes the piercing face with the grown faces round the loop's corners,
// so that the loop opens into a larger one. The scan's own faces are never removed: a loop only
// they pierce is not opened.
TEST(FillHolesFillLeftoverLoop, OpensALoopOnlyThroughGrownFaces)
{
    enum class Pierced { Not, ByGrownFace, ByScanFace };
    struct Case {
        const char* name;
        Pierced pierced;
        bool closes;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"crossing nothing", Pierced::Not, true, false},
        {"pierced by a grown face", Pierced::ByGrownFace, false, true},
        {"pierced by a scan face", Pierced::ByScanFace, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Test::LogCapture log;
        GeometryJobFillHoles job(nullptr);
        std::vector<ClipVertex>& vertices = job.GetWorkVertices();
        std::vector<WorkFace>& faces = job.GetWorkFaces();
        std::vector<int> polygon = AddLoopOnScan(job, {Point(0, 0, 0), Point(2, 0, 0), Point(0, 2, 0)}, false);
        // A grown face at corner 0, outside the loop, and a tall sliver through the loop.
        vertices.emplace_back(Point(-1, -0.5f, -1));
        vertices.emplace_back(Point(-0.5f, -1, -1));
        faces.emplace_back(0, 6, 7, WorkFace::FrontSide);
        if (c.pierced != Pierced::Not) {
            vertices.emplace_back(Point(0.5f, 0.5f, -5));
            vertices.emplace_back(Point(0.7f, 0.3f, -5));
            vertices.emplace_back(Point(0.6f, 0.4f, 5));
            faces.emplace_back(8, 9, 10, WorkFace::FrontSide);
        }
        for (size_t f = 3; f < faces.size(); ++f)
            job.CalculateFaceNormal(faces[f]);
        const int grown = 3;
        const int firstCarvable = c.pierced == Pierced::ByScanFace ? static_cast<int>(faces.size()) : grown;
        const size_t faceCount = faces.size();
        GeometryJobFillHoles::Connections connections(vertices.size() + 8);
        ASSERT_TRUE(job.CreateConnections(connections));
        Tovo::Geometry::FaceCrossingGrid grid(vertices, faces, 1.0f);
        grid.AddFaces(WorkFace::FrontSide);
        EXPECT_EQ(job.FillLeftoverLoop(connections, polygon, grid), c.closes);
        int added = 0;
        for (size_t f = faceCount; f < faces.size(); ++f)
            added += faces[f].split ? 0 : 1;
        EXPECT_EQ(added, c.closes ? 1 : 0);
        if (c.closes) {
            EXPECT_TRUE(polygon.empty());
            continue;
        }
        EXPECT_EQ(polygon, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(job.CarveCrossedFaces(connections, polygon, grid, firstCarvable), c.opens);
        for (size_t f = 0; f < faceCount; ++f)
            EXPECT_EQ(faces[f].split, c.opens && static_cast<int>(f) >= grown) << "face " << f;
        EXPECT_EQ(log.Count("no ear left that crosses nothing"), 0);
    }
}

// The membrane over a plane: loops round a scan bent down from them, projected along a normal.
// Where the projection is simple the loop is closed by faces that run against it (each loop
// edge once, reversed), the inner points lie inside the loop's outline and between its lowest
// and highest point, and a loop in a plane is filled in that plane; where the projection
// overlaps itself nothing is added.
TEST(FillHolesFillLoopOverPlane, SpansAMembraneWhereTheLoopProjectsSimply)
{
    const double pi = 3.141592653589793;
    const auto ring = [pi](const std::function<float(float, float)>& height) {
        std::vector<Point> loop;
        for (int i = 0; i < 48; ++i) {
            const double a = 2.0 * pi * i / 48;
            const float x = 5.0f * static_cast<float>(std::cos(a));
            const float y = 5.0f * static_cast<float>(std::sin(a));
            loop.emplace_back(x, y, height(x, y));
        }
        return loop;
    };
    struct Case {
        const char* name;
        std::vector<Point> loop;
        Vector normal;
        bool fills;
        // The plane z = a·x + b·y the fill must lie in, when the loop lies in it.
        bool flat;
        float a, b;
    };
    const std::vector<Case> cases = {
        {"saddle seen from above", ring([](float x, float y) { return 0.04f * (x * x - y * y); }), Vector(0, 0, 1), true, false, 0, 0},
        {"tilted circle seen from above", ring([](float x, float y) { return 0.3f * x + 0.2f * y; }), Vector(0, 0, 1), true, true, 0.3f, 0.2f},
        {"tilted circle seen along its plane's slant", ring([](float x, float y) { return 0.3f * x + 0.2f * y; }),
         Vector(0.3f, 0.2f, -1.0f), true, true, 0.3f, 0.2f},
        {"circle seen edge-on", ring([](float, float) { return 0.0f; }), Vector(1, 0, 0), false, false, 0, 0},
        {"bow tie seen from above", {Point(0, 0, 0), Point(2, 2, 1), Point(2, 0, 0), Point(0, 2, 1)}, Vector(0, 0, 1),
         false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryJobFillHoles job(nullptr);
        const std::vector<int> loop = AddLoopOnScan(job, c.loop, false);
        const size_t vertexCount = job.GetWorkVertices().size();
        const size_t faceCount = job.GetWorkFaces().size();
        EXPECT_EQ(job.FillLoopOverPlane(loop, Tovo::Math::VectorD(c.normal.x, c.normal.y, c.normal.z)), c.fills);
        const std::vector<WorkFace>& faces = job.GetWorkFaces();
        const std::vector<ClipVertex>& vertices = job.GetWorkVertices();
        if (!c.fills) {
            EXPECT_EQ(faces.size(), faceCount);
            EXPECT_EQ(vertices.size(), vertexCount);
            continue;
        }
        // Each loop edge once, against the loop; every other edge of the fill twice, once
        // each way.
        std::map<std::pair<int, int>, int> directed;
        for (size_t f = faceCount; f < faces.size(); ++f) {
            EXPECT_FALSE(faces[f].split);
            for (int k = 0; k < 3; ++k)
                ++directed[{faces[f].corners[k], faces[f].corners[(k + 1) % 3]}];
        }
        const int n = static_cast<int>(loop.size());
        for (int i = 0; i < n; ++i) {
            const int a = loop[static_cast<size_t>(i)];
            const int b = loop[static_cast<size_t>((i + 1) % n)];
            EXPECT_EQ(directed[std::make_pair(b, a)], 1) << "edge " << i;
            EXPECT_EQ(directed.count(std::make_pair(a, b)), 0u) << "edge " << i;
            directed.erase(std::make_pair(b, a));
        }
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(directed.count(std::make_pair(edge.second, edge.first)), 1u);
        }
        float lowest = FLT_MAX;
        float highest = -FLT_MAX;
        for (const Point& p : c.loop) {
            lowest = std::min(lowest, p.z);
            highest = std::max(highest, p.z);
        }
        ASSERT_GT(vertices.size(), vertexCount);
        for (size_t v = vertexCount; v < vertices.size(); ++v) {
            const Point& p = vertices[v].vertex.position;
            if (c.flat) {
                EXPECT_NEAR(p.z, c.a * p.x + c.b * p.y, 1e-4f);
            } else {
                EXPECT_LT(std::hypot(p.x, p.y), 5.0f);
                EXPECT_GE(p.z, lowest - 1e-5f);
                EXPECT_LE(p.z, highest + 1e-5f);
            }
        }
    }
}

} // namespace

namespace {

using Tovo::Math::MeshEdge;

// A border edge from a to b with its face (a, b, x) behind it, added to the working arrays.
MeshEdge AddBorderEdge(GeometryJobFillHoles& job, const Point& a, const Point& b, const Point& x)
{
    std::vector<ClipVertex>& vertices = job.GetWorkVertices();
    const int first = static_cast<int>(vertices.size());
    vertices.emplace_back(a);
    vertices.emplace_back(b);
    vertices.emplace_back(x);
    WorkFace face(first, first + 1, first + 2, WorkFace::FrontSide);
    job.CalculateFaceNormal(face);
    job.GetWorkFaces().push_back(face);
    MeshEdge edge(first, first + 1);
    edge.data = static_cast<int>(job.GetWorkFaces().size()) - 1;
    return edge;
}

// The hole's angle at V between the border edge A -> V (its face on the +y side, in the plane
// z = 0) and the next border edge V -> B, for B at the angle theta from VA through the hole
// (the side y < 0), lifted off the face's plane: below 180 degrees the extended cosine is
// cos(theta), above it -2 - cos(theta); in degrees with the program's factor 180 / 3.1415.
TEST(FillHolesBorderAngle, EncodesTheHolesAngleAtTheBorderVertex)
{
    const double pi = 3.141592653589793;
    for (const double theta : {30.0, 90.0, 135.0, 179.0, 181.0, 225.0, 270.0, 330.0}) {
        SCOPED_TRACE(theta);
        GeometryJobFillHoles job(nullptr);
        const Point v(0, 0, 0);
        const MeshEdge in = AddBorderEdge(job, Point(-2, 0, 0), v, Point(-1, 1, 0));
        const double t = theta * pi / 180.0;
        const Point b(static_cast<float>(-3.0 * std::cos(t)), static_cast<float>(-3.0 * std::sin(t)), 0.7f);
        const MeshEdge out = AddBorderEdge(job, v, b, Point(1, 1, 1));
        // The faces are given with the winding of the job: the first one's normal is +z.
        ASSERT_NEAR(job.GetWorkFaces()[0].normal.z, 1.0f, 1e-6f);
        const double cosine = std::cos(t);
        const double expected = theta < 180.0 ? cosine : -2.0 - cosine;
        const double value = job.GetBorderAngle(in, out);
        EXPECT_NEAR(value, expected, 1e-6);
        const double degrees = theta < 180.0 ? theta * pi / 3.1415 : 360.0 - (360.0 - theta) * pi / 3.1415;
        EXPECT_NEAR(GeometryJobFillHoles::AngleToDegrees(value), degrees, 1e-4);
    }
    // Values outside the cosine's range are clamped at 0 and 360 degrees; -1 is the straight
    // border, 180 degrees with the factor 3.1415.
    EXPECT_EQ(GeometryJobFillHoles::AngleToDegrees(1.5), 0.0);
    EXPECT_EQ(GeometryJobFillHoles::AngleToDegrees(1.0), 0.0);
    EXPECT_NEAR(GeometryJobFillHoles::AngleToDegrees(-1.0), 360.0 - 180.0 * pi / 3.1415, 1e-9);
    EXPECT_EQ(GeometryJobFillHoles::AngleToDegrees(-3.0), 360.0);
    EXPECT_EQ(GeometryJobFillHoles::AngleToDegrees(-3.5), 360.0);
}

// A straight border of unit edges along x, each face in the plane z = 0 on the +y side, so that
// every edge points into the hole along -y; one edge's face stands upright instead and points
// along -z. The direction at an edge is its own plus the neighbours' within min(n / 2, 10) edges
// either way round the shape, weighted 1, 0.8, 0.6, 0.4, 0.2, then 0.1 (20 edges) or 1, then 0.1
// (4 edges); an edge met from both sides counts twice.
TEST(FillHolesBorderDirection, WeighsTheNeighbouringEdgesByTheirDistance)
{
    struct Case {
        int edges;
        int at;
        int upright;
        // The upright edge's summed weight and the sum of all weights (1 for the edge itself).
        float uprightWeight;
        float total;
    };
    const std::vector<Case> cases = {
        {20, 5, 6, 1.0f, 8.0f},   // next edge
        {20, 5, 5, 1.0f, 8.0f},   // the edge itself
        {20, 5, 8, 0.6f, 8.0f},   // third after
        {20, 5, 13, 0.1f, 8.0f},  // eighth after
        {20, 5, 16, 0.1f, 8.0f},  // ninth before, across the shape's start
        {30, 5, 20, 0.0f, 8.0f},  // beyond reach on both sides
        {20, 5, 15, 0.2f, 8.0f},  // the tenth either way: met twice
        {20, 2, 19, 0.6f, 8.0f},  // third before, across the shape's start
        {4, 0, 2, 0.2f, 3.2f},    // second either way: met twice
        {4, 0, 3, 1.0f, 3.2f},    // just before, across the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.edges << " edges, at " << c.at << ", upright " << c.upright);
        GeometryJobFillHoles job(nullptr);
        GeometryJobFillHoles::Shape shape;
        for (int k = 0; k < c.edges; ++k) {
            const float x = static_cast<float>(k);
            const Point behind = k == c.upright ? Point(x + 0.5f, 0, 1) : Point(x + 0.5f, 1, 0);
            shape.push_back(AddBorderEdge(job, Point(x, 0, 0), Point(x + 1, 0, 0), behind));
        }
        const Vector direction = job.GetBorderDirection(shape, std::next(shape.cbegin(), c.at));
        Vector expected(0.0f, -(c.total - c.uprightWeight), -c.uprightWeight);
        expected.Normalize();
        EXPECT_NEAR(direction.x, expected.x, 1e-6f);
        EXPECT_NEAR(direction.y, expected.y, 1e-6f);
        EXPECT_NEAR(direction.z, expected.z, 1e-6f);
    }
}

} // namespace

namespace {

// Without three picks the job makes nothing and keeps its result flag; a pick beyond the mesh
// fails; a closed mesh has nothing to fill and comes back as an unchanged copy.
TEST(FillHolesJob, RefusesMissingPicksAndCopiesAClosedMesh)
{
    Tovo::Geometry::Geometry scene;
    GeometryObject sphere(nullptr, false);
    ASSERT_TRUE(Tovo::Test::MakeSphere(sphere, Point(1, 2, 3), 5.0f, 12, 16));
    // A placed scan: the copy keeps its placement and so lies where the scan lies.
    sphere.GetParameters()->objectMatrix.Translate(4.0f, -2.0f, 7.0f);
    struct Case {
        const char* name;
        int picks[3];
        bool result;
        bool made;
    };
    const std::vector<Case> cases = {
        {"first point missing", {-1, 5, 9}, true, false},
        {"last point missing", {1, 5, -1}, true, false},
        {"face beyond the mesh", {1, 5, sphere.GetFaceCount()}, false, false},
        {"closed mesh", {1, 40, 90}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < 3; ++k)
            IntraoralFaces::faces[k] = c.picks[k];
        GeometryJobFillHoles job(&scene);
        job.SetObject(&sphere);
        job.Run(nullptr, L"");
        IntraoralFaces::Reset();
        std::unique_ptr<GeometryObject> result(job.TakeResultObject());
        EXPECT_EQ(job.GetResult(), c.result);
        ASSERT_EQ(result != nullptr, c.made);
        if (!result)
            continue;
        ASSERT_EQ(result->GetFaceCount(), sphere.GetFaceCount());
        ASSERT_EQ(result->GetVertexCount(), sphere.GetVertexCount());
        for (int f = 0; f < sphere.GetFaceCount(); ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(result->GetFaces()[f].corners[k], sphere.GetFaces()[f].corners[k]);
        for (int v = 0; v < sphere.GetVertexCount(); ++v)
            EXPECT_EQ(result->GetVertices()[v].position, sphere.GetVertices()[v].position);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(result->GetParameters()->objectMatrix.m[k], sphere.GetParameters()->objectMatrix.m[k]);
    }
    // No scene or no source: nothing runs.
    IntraoralFaces::faces[0] = 1;
    IntraoralFaces::faces[1] = 5;
    IntraoralFaces::faces[2] = 9;
    GeometryJobFillHoles withoutSource(&scene);
    withoutSource.Run(nullptr, L"");
    EXPECT_TRUE(withoutSource.GetResult());
    EXPECT_EQ(withoutSource.TakeResultObject(), nullptr);
    IntraoralFaces::Reset();
}

// Three picks on one face give no base plane: nothing is cut, and the open base is closed by a
// membrane over its own plane, still a closed model in the scene's winding.
TEST(FillHolesJob, ClosesTheScanWhenThePicksGiveNoPlane)
{
    ArchScan scan;
    const int onOneFace[3] = {scan.picks[2], scan.picks[2], scan.picks[2]};
    const std::unique_ptr<GeometryObject> filled = CloseScan(*scan.open, onOneFace);
    ASSERT_TRUE(filled);
    // Nothing of the scan above its trimmed border band is cut away.
    float lowest = FLT_MAX;
    for (int v = 0; v < filled->GetVertexCount(); ++v)
        lowest = std::min(lowest, filled->GetVertices()[v].position.z);
    EXPECT_GT(lowest, 1.2f - 1e-4f);
    EXPECT_LT(lowest, 2.0f);
}

// A sphere cut through a ring of its vertices (the cut runs along its edges there and meets its
// poles), picked on one face or along the cut: the closed copy lies within the sphere's box.
TEST(FillHolesJob, KeepsTheFillOfACutSphereWithinItsBox)
{
    GeometryObject sphere(nullptr, false);
    ASSERT_TRUE(Tovo::Test::MakeSphere(sphere, Point(8.5f, 0.0f, 5.0f), 8.0f, 5, 12));
    const std::unique_ptr<GeometryObject> open =
        Tovo::Test::CutOpen(sphere, Point(0.0f, 0.0f, 0.5f), Point(0.5f, 0.0f, 0.0f), Point(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(open);
    ASSERT_GT(open->GetFaceCount(), 0);
    // The sphere's box.
    const Point low(0.5f, -8.0f, -3.0f);
    const Point high(16.5f, 8.0f, 13.0f);
    struct Case {
        const char* name;
        int picks[3];
    };
    const std::vector<Case> cases = {
        // No base plane: the cut's loop is closed by a membrane.
        {"picks on one face", {0, 0, 0}},
        {"picks along the cut",
         {Tovo::Test::NearestFace(*open, Point(16.0f, 0.0f, 5.0f)), Tovo::Test::NearestFace(*open, Point(1.0f, 0.0f, 5.0f)),
          Tovo::Test::NearestFace(*open, Point(8.5f, 0.0f, 12.5f))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<GeometryObject> filled = CloseScan(*open, c.picks);
        ASSERT_TRUE(filled);
        const float slack = 1e-3f;
        for (int v = 0; v < filled->GetVertexCount(); ++v) {
            const Point& p = filled->GetVertices()[v].position;
            EXPECT_TRUE(p.x >= low.x - slack && p.y >= low.y - slack && p.z >= low.z - slack && p.x <= high.x + slack &&
                        p.y <= high.y + slack && p.z <= high.z + slack)
                << "vertex " << v << " at " << p.x << " " << p.y << " " << p.z;
        }
    }
}

// The objects tab's step: the closed copy joins the scene beside the scan in one undo step, the
// picks are reset, and undo and redo take it out and back.
TEST(FillHolesJob, AddsTheClosedCopyAsOneUndoStep)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Geometry::Geometry scene;
    ArchScan scan;
    GeometryObject* source = scene.AddGeometryObject(0x10000, L"Mandible");
    std::vector<Point> points;
    for (int v = 0; v < scan.open->GetVertexCount(); ++v)
        points.push_back(scan.open->GetVertices()[v].position);
    std::vector<Tovo::Geometry::Face> faces(scan.open->GetFaces(), scan.open->GetFaces() + scan.open->GetFaceCount());
    ASSERT_TRUE(source->CreateVertices(static_cast<unsigned>(points.size())));
    ASSERT_TRUE(source->CreateFaces(static_cast<unsigned>(faces.size())));
    std::copy(faces.begin(), faces.end(), source->GetFaces());
    for (size_t v = 0; v < points.size(); ++v)
        source->GetVertices()[v].position = points[v];
    source->RecalculateGeometry();
    scan.Pick();
    ASSERT_EQ(GeometryJobFillHoles::AddClosedCopy(&scene, source, nullptr), Tovo::Geometry::ClosedCopyOutcome::Added);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(IntraoralFaces::faces[k], -1);
    ASSERT_EQ(scene.GetObjectList().size(), 2u);
    GeometryObject* filled = scene.GetObjectList()[0] == source ? scene.GetObjectList()[1] : scene.GetObjectList()[0];
    EXPECT_NE(filled->GetObjectId(), source->GetObjectId());
    EXPECT_EQ(filled->GetSourceId(), source->GetObjectId());
    EXPECT_EQ(filled->GetName(), L"Mandible closed") << "the copy is told apart from its source";
    EXPECT_EQ(source->GetFaceCount(), static_cast<int>(faces.size()));
    EXPECT_TRUE(Tovo::Test::IsClosedAndConsistent(*filled));
    EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(filled->GetSignedVolume()));
    // The scan away from its border and from the plane of the picks (where the base is cut; it
    // rises to z = 2.5 at the back ends) is kept exactly.
    std::set<std::tuple<float, float, float>> kept;
    for (int v = 0; v < filled->GetVertexCount(); ++v) {
        const Point& p = filled->GetVertices()[v].position;
        kept.emplace(p.x, p.y, p.z);
    }
    for (const Point& p : points) {
        if (p.z > 4.0f) {
            EXPECT_EQ(kept.count({p.x, p.y, p.z}), 1u) << p.x << " " << p.y << " " << p.z;
        }
    }
    history->Undo();
    EXPECT_EQ(scene.GetObjectList().size(), 1u);
    EXPECT_FALSE(history->CanUndo());
    history->Redo();
    EXPECT_EQ(scene.GetObjectList().size(), 2u);
    history->ClearHistory();

    // Without picks nothing joins the scene and no step is recorded.
    EXPECT_EQ(GeometryJobFillHoles::AddClosedCopy(&scene, source, nullptr), Tovo::Geometry::ClosedCopyOutcome::Failed);
    EXPECT_EQ(scene.GetObjectList().size(), 2u);
    EXPECT_FALSE(history->CanUndo());

    // The closed copy itself has no open border: closing it again adds nothing and says so.
    scan.Pick();
    EXPECT_EQ(GeometryJobFillHoles::AddClosedCopy(&scene, filled, nullptr),
              Tovo::Geometry::ClosedCopyOutcome::AlreadyClosed);
    EXPECT_EQ(scene.GetObjectList().size(), 2u);
    EXPECT_FALSE(history->CanUndo());
}

} // namespace
