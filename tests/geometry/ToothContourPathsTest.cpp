// Shortest contour paths on procedural jaws: the cost of the path found equals Boost Graph's
// Dijkstra on the same weighted graph and, on a flat sheet, the analytic grid distance; the path
// is a chain of mesh edges on the surface; the search region, the tooth-core exclusion (against
// the analytic ellipse) and the removal of unplaced points.

#include "tovo/contours/GeometryObjectHelperData.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/ProceduralJaw.h"
#include "tests/support/LogCapture.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace Tovo::Test {
namespace {

using Contours::GeometryObjectHelperData;
using Contours::ToothContour;
using Geometry::GeometryObject;
using Math::GeometryObjectPoint;

constexpr int JawId = 0x10;

// Boost's Dijkstra over the mesh edges, both ways, an edge into v costing its length x weight(v).
std::vector<double> ReferenceDistances(const GeometryObject& object, const double* weights, int start)
{
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, double>>;
    Graph graph(static_cast<size_t>(object.GetVertexCount()));
    std::set<std::pair<int, int>> edges;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const int* c = object.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            edges.emplace(std::min(c[k], c[(k + 1) % 3]), std::max(c[k], c[(k + 1) % 3]));
    }
    for (const auto& [u, v] : edges) {
        const Math::Point& pu = object.GetVertices()[u].position;
        const Math::Point& pv = object.GetVertices()[v].position;
        const double length = std::sqrt(std::pow(double(pu.x) - pv.x, 2) + std::pow(double(pu.y) - pv.y, 2) +
                                        std::pow(double(pu.z) - pv.z, 2));
        boost::add_edge(static_cast<size_t>(u), static_cast<size_t>(v), length * weights[v], graph);
        boost::add_edge(static_cast<size_t>(v), static_cast<size_t>(u), length * weights[u], graph);
    }
    std::vector<double> distances(static_cast<size_t>(object.GetVertexCount()));
    boost::dijkstra_shortest_paths(graph, static_cast<size_t>(start), boost::distance_map(distances.data()));
    return distances;
}

// The vertices of the path points: each point must sit exactly on a corner of the face it names.
std::vector<int> PathVertices(const GeometryObject& object, const std::vector<GeometryObjectPoint>& path)
{
    std::vector<int> vertices;
    for (const GeometryObjectPoint& point : path) {
        EXPECT_EQ(point.objectId, JawId);
        EXPECT_GE(point.index, 0);
        if (point.index < 0 || point.index >= object.GetFaceCount())
            return {};
        int found = -1;
        for (int corner : object.GetFaces()[point.index].corners) {
            if (object.GetVertices()[corner].position == point.point)
                found = corner;
        }
        EXPECT_GE(found, 0) << "a path point off the corners of its face";
        vertices.push_back(found);
    }
    return vertices;
}

// The cost of start followed by the path, each step a mesh edge, recomputed in double.
double PathCost(const GeometryObject& object, const double* weights, int start, const std::vector<int>& path)
{
    std::set<std::pair<int, int>> edges;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const int* c = object.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            edges.emplace(std::min(c[k], c[(k + 1) % 3]), std::max(c[k], c[(k + 1) % 3]));
    }
    double cost = 0.0;
    int from = start;
    for (int to : path) {
        EXPECT_EQ(edges.count({std::min(from, to), std::max(from, to)}), 1u) << from << " -> " << to;
        const Math::Point& a = object.GetVertices()[from].position;
        const Math::Point& b = object.GetVertices()[to].position;
        cost += std::sqrt(std::pow(double(a.x) - b.x, 2) + std::pow(double(a.y) - b.y, 2) +
                          std::pow(double(a.z) - b.z, 2)) *
                weights[to];
        from = to;
    }
    return cost;
}

// A region of every face of the object.
std::vector<int> AllFaces(const GeometryObject& object)
{
    std::vector<int> faces(static_cast<size_t>(object.GetFaceCount()));
    for (int f = 0; f < object.GetFaceCount(); ++f)
        faces[static_cast<size_t>(f)] = f;
    return faces;
}

ProceduralJawShape FourCrownJaw()
{
    ProceduralJawShape shape;
    shape.cellsX = 48;
    shape.cellsY = 16;
    shape.cell = 0.5f;
    for (int t = 0; t < 4; ++t)
        shape.crowns.push_back({3.5f + 5.5f * static_cast<float>(t), 4.0f, 2.5f, 3.0f});
    return shape;
}

TEST(ToothContourPaths, FlatSheetPathCostsTheAnalyticGridDistance)
{
    // A flat sheet is neutral everywhere (weight 0.5); cells split along the rising diagonal make
    // the grid distance from (i0, j0) to (i1, j1) sqrt(2) min(di, dj) + |di - dj| for rising moves.
    ProceduralJawShape shape;
    shape.cellsX = 20;
    shape.cellsY = 10;
    shape.cell = 1.0f;
    shape.closed = false;
    GeometryObject sheet(nullptr, false);
    sheet.SetObjectId(JawId);
    BuildProceduralJaw(sheet, shape);
    GeometryObjectHelperData data(&sheet);
    struct Case {
        int i0, j0, i1, j1;
    };
    for (const Case& c : {Case{1, 1, 15, 6}, Case{0, 0, 20, 10}, Case{3, 7, 12, 2}, Case{18, 9, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.i0 << "," << c.j0 << " -> " << c.i1 << "," << c.j1);
        ASSERT_TRUE(data.ClearShortestPathVertexDat(AllFaces(sheet)));
        std::vector<GeometryObjectPoint> path;
        const int start = shape.TopVertex(c.i0, c.j0);
        const int end = shape.TopVertex(c.i1, c.j1);
        ASSERT_TRUE(ToothContour::FindPathInRegion(path, &data, start, end));
        const int di = std::abs(c.i1 - c.i0);
        const int dj = std::abs(c.j1 - c.j0);
        // Moves against the diagonal (one index up, the other down) have no diagonal edge.
        const bool rising = (c.i1 - c.i0) * (c.j1 - c.j0) >= 0;
        const double grid = rising ? std::sqrt(2.0) * std::min(di, dj) + std::abs(di - dj) : di + dj;
        const std::vector<int> vertices = PathVertices(sheet, path);
        ASSERT_FALSE(vertices.empty());
        EXPECT_EQ(vertices.back(), end);
        EXPECT_NEAR(PathCost(sheet, sheet.GetConcavity(), start, vertices), 0.5 * grid, 1e-5);
        EXPECT_NEAR(data.GetPathRecords()[end].distance, 0.5 * grid, 1e-4);
    }
}

TEST(ToothContourPaths, JawPathCostsEqualBoostDijkstraOnTheConcavityWeightedGraph)
{
    GeometryObject jaw(nullptr, false);
    jaw.SetObjectId(JawId);
    BuildProceduralJaw(jaw, FourCrownJaw());
    GeometryObjectHelperData data(&jaw);
    ASSERT_TRUE(jaw.ShowConcavity());
    const double* weights = jaw.GetConcavity();
    const ProceduralJawShape shape = FourCrownJaw();
    // Between the crowns, across a crown top, and round the jaw from one end to the other.
    const std::pair<int, int> pairs[] = {{shape.TopVertex(2, 1), shape.TopVertex(10, 15)},
                                         {shape.TopVertex(7, 8), shape.TopVertex(40, 8)},
                                         {shape.TopVertex(0, 0), shape.TopVertex(48, 16)},
                                         {shape.TopVertex(29, 3), shape.TopVertex(19, 12)}};
    for (const auto& [start, end] : pairs) {
        SCOPED_TRACE(testing::Message() << start << " -> " << end);
        const std::vector<double> reference = ReferenceDistances(jaw, weights, start);
        std::vector<GeometryObjectPoint> path;
        ASSERT_TRUE(ToothContour::FindPathOnAllModel(path, &data, start, end));
        const std::vector<int> vertices = PathVertices(jaw, path);
        ASSERT_FALSE(vertices.empty());
        EXPECT_EQ(vertices.back(), end);
        EXPECT_NE(vertices.front(), start);
        const double cost = PathCost(jaw, weights, start, vertices);
        EXPECT_NEAR(cost, reference[static_cast<size_t>(end)], 1e-5 * reference[static_cast<size_t>(end)] + 1e-6);
    }
}

TEST(ToothContourPaths, RegionThatCannotJoinThePointsFallsBackToTheWholeMesh)
{
    // The region is the left half of a sheet; the end lies in the right half.
    ProceduralJawShape shape;
    shape.cellsX = 10;
    shape.cellsY = 4;
    shape.cell = 1.0f;
    shape.closed = false;
    GeometryObject sheet(nullptr, false);
    sheet.SetObjectId(JawId);
    BuildProceduralJaw(sheet, shape);
    GeometryObjectHelperData data(&sheet);
    std::vector<int> left;
    for (int j = 0; j < shape.cellsY; ++j) {
        for (int i = 0; i < 4; ++i) {
            left.push_back(2 * (j * shape.cellsX + i));
            left.push_back(2 * (j * shape.cellsX + i) + 1);
        }
    }
    ASSERT_TRUE(data.ClearShortestPathVertexDat(left));
    std::vector<GeometryObjectPoint> path;
    const int start = shape.TopVertex(1, 1);
    const int end = shape.TopVertex(9, 1);
    EXPECT_FALSE(ToothContour::FindPathInRegion(path, &data, start, end));
    EXPECT_TRUE(path.empty());

    // The points as a contour gives them: on faces, the start nearest corner 1,1 of cell (1, 1).
    ASSERT_TRUE(data.ClearShortestPathVertexDat(left));
    const GeometryObjectPoint from(Math::Point(1.1f, 1.05f, 0.0f), JawId, 2 * (1 * shape.cellsX + 1));
    const GeometryObjectPoint to(Math::Point(8.95f, 1.1f, 0.0f), JawId, 2 * (1 * shape.cellsX + 8));
    LogCapture log;
    ASSERT_TRUE(ToothContour::FindPathBetweenPoints(path, &data, from, to));
    EXPECT_TRUE(log.Lines().contains(QStringLiteral("ToothContour::FindPathOnAllModel starts")));
    const std::vector<int> vertices = PathVertices(sheet, path);
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices.back(), end);
    EXPECT_NEAR(PathCost(sheet, sheet.GetConcavity(), start, vertices), 0.5 * 8.0, 1e-6);
}

TEST(ToothContourPaths, NoPathBetweenAVertexAndItselfOrWithoutRegionOrFace)
{
    ProceduralJawShape shape;
    shape.cellsX = 4;
    shape.cellsY = 4;
    shape.closed = false;
    GeometryObject sheet(nullptr, false);
    sheet.SetObjectId(JawId);
    BuildProceduralJaw(sheet, shape);
    GeometryObjectHelperData data(&sheet);
    std::vector<GeometryObjectPoint> path;
    // Before any region reset there are no path records to search with.
    EXPECT_FALSE(ToothContour::FindPathInRegion(path, &data, 0, 7));
    ASSERT_TRUE(data.ClearShortestPathVertexDat(AllFaces(sheet)));
    EXPECT_FALSE(ToothContour::FindPathInRegion(path, &data, 6, 6));
    EXPECT_FALSE(ToothContour::FindPathOnAllModel(path, &data, 6, 6));
    EXPECT_FALSE(ToothContour::FindPathInRegion(path, &data, 6, sheet.GetVertexCount()));
    EXPECT_FALSE(ToothContour::FindPathBetweenPoints(path, &data, GeometryObjectPoint(Math::Point(), JawId, -1),
                                                     GeometryObjectPoint(Math::Point(), JawId, 3)));
    EXPECT_TRUE(path.empty());
    GeometryObjectHelperData none(nullptr);
    EXPECT_FALSE(none.ClearShortestPathVertexDat({0}));
    EXPECT_FALSE(ToothContour::FindPathOnAllModel(path, &none, 0, 1));
}

TEST(ToothContourPaths, RegionResetAllowsTheCornersOfItsFacesOnly)
{
    ProceduralJawShape shape;
    shape.cellsX = 3;
    shape.cellsY = 3;
    shape.closed = false;
    GeometryObject sheet(nullptr, false);
    BuildProceduralJaw(sheet, shape);
    GeometryObjectHelperData data(&sheet);
    ASSERT_TRUE(data.ClearShortestPathVertexDat({}));
    for (int v = 0; v < sheet.GetVertexCount(); ++v)
        EXPECT_EQ(static_cast<int>(data.GetPathRecords()[v].allowed), 0);
    data.GetPathRecords()[5].visited = 1;
    data.GetPathRecords()[5].distance = 3.0f;
    data.GetPathRecords()[5].predecessor = 4;
    ASSERT_TRUE(data.ClearShortestPathVertexDat({0}));
    const std::set<int> corners(sheet.GetFaces()[0].corners, sheet.GetFaces()[0].corners + 3);
    for (int v = 0; v < sheet.GetVertexCount(); ++v) {
        const GeometryObjectHelperData::PathRecord& record = data.GetPathRecords()[v];
        EXPECT_EQ(static_cast<int>(record.allowed), static_cast<int>(corners.count(v)));
        EXPECT_EQ(static_cast<int>(record.visited), 0);
        EXPECT_EQ(record.predecessor, -1);
        EXPECT_EQ(record.distance, 100000.0f);
    }
}

TEST(ToothContourPaths, ToothCoreExclusionTakesOutTheAnalyticEllipse)
{
    // Tooth centred at (10, 6) with half-widths 4 (measurement points m0, m1 along x) and 3 (m2,
    // m3 along y), axis vertical: the vertices strictly inside the ellipse with half-axes 3 and 2
    // (1 mm short of each) leave the region.
    ProceduralJawShape shape;
    shape.cellsX = 40;
    shape.cellsY = 24;
    shape.cell = 0.5f;
    shape.closed = false;
    GeometryObject sheet(nullptr, false);
    BuildProceduralJaw(sheet, shape);
    GeometryObjectHelperData data(&sheet);
    ASSERT_TRUE(data.ClearShortestPathVertexDat(AllFaces(sheet)));
    const Math::Point centre(10.0f, 6.0f, 0.0f);
    data.ExcludeToothCore(Math::Point(10.0f, 6.0f, 5.0f), Math::Point(10.0f, 6.0f, -5.0f), Math::Point(6.0f, 6.0f, 0.0f),
                          Math::Point(14.0f, 6.0f, 0.0f), Math::Point(10.0f, 3.0f, 0.0f), Math::Point(10.0f, 9.0f, 0.0f));
    int excluded = 0;
    for (int v = 0; v < sheet.GetVertexCount(); ++v) {
        const Math::Point& p = sheet.GetVertices()[v].position;
        const double e = std::pow((p.x - centre.x) / 3.0, 2) + std::pow((p.y - centre.y) / 2.0, 2);
        if (std::fabs(e - 1.0) < 1e-6)
            continue;
        EXPECT_EQ(static_cast<int>(data.GetPathRecords()[v].allowed), e < 1.0 ? 0 : 1) << p.x << ", " << p.y;
        excluded += e < 1.0;
    }
    EXPECT_GT(excluded, 50);

    // A tooth no more than 2 mm across keeps its region.
    ASSERT_TRUE(data.ClearShortestPathVertexDat(AllFaces(sheet)));
    data.ExcludeToothCore(Math::Point(10.0f, 6.0f, 5.0f), Math::Point(10.0f, 6.0f, -5.0f), Math::Point(6.0f, 6.0f, 0.0f),
                          Math::Point(14.0f, 6.0f, 0.0f), Math::Point(10.0f, 5.5f, 0.0f), Math::Point(10.0f, 9.0f, 0.0f));
    for (int v = 0; v < sheet.GetVertexCount(); ++v)
        EXPECT_EQ(static_cast<int>(data.GetPathRecords()[v].allowed), 1);
}

TEST(ToothContourPaths, DropUnplacedPointsKeepsPlacedOnesOrEmptiesAShortList)
{
    struct Case {
        std::vector<int> faces;
        std::vector<int> kept;
    };
    const Case cases[] = {{{3, -1, 4, -1, 5}, {3, 4, 5}}, {{-1, 2}, {}}, {{7}, {}},
                          {{-1, 1, -1}, {}},           {{1, 2}, {1, 2}}, {{}, {}}};
    for (const Case& c : cases) {
        std::vector<GeometryObjectPoint> points;
        for (int face : c.faces)
            points.emplace_back(Math::Point(), JawId, face);
        ToothContour::DropUnplacedPoints(points);
        std::vector<int> kept;
        for (const GeometryObjectPoint& point : points)
            kept.push_back(point.index);
        EXPECT_EQ(kept, c.kept);
    }
}

} // namespace
} // namespace Tovo::Test
