/*
 * Checks the splitting of a bounding box into a grid of child boxes against a slow, plain model of
 * the same rules. The cell count per axis is tested first from a table, because the model calls
 * that same function and would repeat its errors. The split tests then build a mesh and a root box
 * listing all its indices, run the model on one copy and the real split on the other, and compare
 * the returned tags and the two box trees exactly.
 */
#include "tovo/geometry/BoundBoxGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using Tovo::Geometry::BoundBoxGridCellCount;
using Tovo::Geometry::Face;
using Tovo::Geometry::SplitBoundBoxIntoGrid;
using Tovo::Geometry::Vertex;
using Tovo::Math::BoundingBox;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// The expected counts stay between 4 and 8, and a size that is not finite gives 4. For a cell of
// 40, size 279 gives 1 + 6.975, truncated to 7, while 280 gives exactly 8.
TEST(BoundBoxGridCellCount, OnePlusSizeOverCellTruncatedAtLeastFour)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float size;
        float cell;
        int count;
    } cases[] = {
        {100.002f, 40.0f, 4},  // 3.5 truncated to 3, raised to 4
        {200.002f, 40.0f, 6},  // 6.00005
        {239.9f, 40.0f, 6},
        {240.0f, 40.0f, 7},
        {0.0f, 20.0f, 4},
        {40.0f, 10.0f, 5},
        {10.0f, 2.5f, 5},
        {279.0f, 40.0f, 7},
        {280.0f, 40.0f, 8},
        {1.0e6f, 40.0f, 8},  // bounded: the grid still spans the box with bigger cells
        {inf, 40.0f, 4},
        {nan, 40.0f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " / " << c.cell);
        EXPECT_EQ(BoundBoxGridCellCount(c.size, c.cell), c.count);
    }
}

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<Face> faces;
};

// The hand-down as a literal sequence: every cell in order is created, takes the parent's
// vertices and faces by the rules, and is dropped when it got nothing.
int ReferenceSplit(BoundingBox& box, const Point& gridMin, const Vector& gridSize, float cellSize,
                   int tag, const Mesh& mesh)
{
    const int nx = BoundBoxGridCellCount(gridSize.x, cellSize);
    const int ny = BoundBoxGridCellCount(gridSize.y, cellSize);
    const int nz = BoundBoxGridCellCount(gridSize.z, cellSize);
    // Cells are stretched or shrunk to fill the grid exactly, so their size is usually not
    // cellSize: 100 with cellSize 40 gives 4 cells of 25.
    const Vector cell(gridSize.x / nx, gridSize.y / ny, gridSize.z / nz);
    // The order of the loops, z fastest, is part of the expected result: it decides which cell
    // gets first pick, the order of the children and their tags.
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                // Each corner is multiplied out from gridMin rather than summed cell by cell, so
                // rounding does not build up; the results are later compared without tolerance.
                const Point cellMin = gridMin + Vector(i * cell.x, j * cell.y, k * cell.z);
                BoundingBox child(cellMin, cellMin + cell, tag);
                std::vector<int32_t> keptVertices;
                for (int32_t v : box.vertices)
                    (child.Contains(mesh.vertices[v].position) ? child.vertices : keptVertices).push_back(v);
                // Later cells see only the vertices still left, so a vertex that two neighbouring
                // cells both contain goes to the earlier one alone.
                box.vertices = keptVertices;
                std::vector<int32_t> keptFaces;
                for (int32_t f : box.faces) {
                    const Face& face = mesh.faces[f];
                    const Point& p0 = mesh.vertices[face.corners[0]].position;
                    const Point& p1 = mesh.vertices[face.corners[1]].position;
                    const Point& p2 = mesh.vertices[face.corners[2]].position;
                    const int inside = child.Contains(p0) + child.Contains(p1) + child.Contains(p2);
                    // A large face can cross a cell without having a corner in it, hence the
                    // second test.
                    if (inside > 0 || child.MayIntersectTriangle(p0, p1, p2))
                        child.faces.push_back(f);
                    // Only a face with all three corners in this cell leaves the parent. Any other
                    // stays on offer to later cells, so it can be listed in several children and
                    // still be in the parent's list at the end.
                    if (inside != 3)
                        keptFaces.push_back(f);
                }
                box.faces = keptFaces;
                // Skipping before the tag is advanced keeps the children's tags consecutive, with
                // no gaps for empty cells.
                if (child.vertices.empty() && child.faces.empty())
                    continue;
                box.children.push_back(child);
                ++tag;
            }
        }
    }
    // The next unused tag: starting at 8 with 10 children kept, the children have 8 to 17 and 18
    // is returned.
    return tag;
}

// Compares two box trees node by node, including the order of indices and children. Coordinates
// must be equal to the last bit of rounding, not merely close.
void ExpectSameBoxes(const BoundingBox& expected, const BoundingBox& actual)
{
    // Equal values, or both not a number (grids over boxes with an infinite corner).
    auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    EXPECT_EQ(actual.tag, expected.tag);
    EXPECT_TRUE(same(actual.min.x, expected.min.x)) << actual.min.x << " " << expected.min.x;
    EXPECT_TRUE(same(actual.min.y, expected.min.y)) << actual.min.y << " " << expected.min.y;
    EXPECT_TRUE(same(actual.min.z, expected.min.z)) << actual.min.z << " " << expected.min.z;
    EXPECT_TRUE(same(actual.max.x, expected.max.x)) << actual.max.x << " " << expected.max.x;
    EXPECT_TRUE(same(actual.max.y, expected.max.y)) << actual.max.y << " " << expected.max.y;
    EXPECT_TRUE(same(actual.max.z, expected.max.z)) << actual.max.z << " " << expected.max.z;
    EXPECT_EQ(actual.vertices, expected.vertices);
    EXPECT_EQ(actual.faces, expected.faces);
    // Has to be an ASSERT: it leaves the function on a mismatch, so the loop below cannot index
    // past the end of the actual children.
    ASSERT_EQ(actual.children.size(), expected.children.size());
    for (size_t c = 0; c < expected.children.size(); ++c)
        ExpectSameBoxes(expected.children[c], actual.children[c]);
}

// Random mesh in [0, extent)^3 whose coordinates are partly snapped to multiples of snap, so
// that many vertices lie exactly on cell borders, plus large faces that cross many cells.
Mesh RandomMesh(unsigned seed, int vertexCount, int faceCount, float extent, float snap)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(0.0f, extent);
    std::uniform_int_distribution<int> pick(0, vertexCount - 1);
    std::bernoulli_distribution snapped(0.3);
    auto value = [&] {
        const float c = coordinate(random);
        // Rounds down to a multiple of snap: 37.2 with snap 10 becomes 30.
        return snapped(random) ? std::floor(c / snap) * snap : c;
    };
    Mesh mesh;
    for (int v = 0; v < vertexCount; ++v)
        mesh.vertices.emplace_back(Point(value(), value(), value()));
    for (int f = 0; f < faceCount; ++f) {
        // Mostly small faces around one vertex, some spanning the whole range.
        const int a = pick(random);
        int b = pick(random), c = pick(random);
        // Faces 0, 5, 10 and so on keep their random corners, which may repeat a vertex. The
        // others take consecutive indices, wrapping at the end: with 400 vertices, a = 399 gives
        // 399, 0, 1.
        if (f % 5 != 0) {
            b = (a + 1) % vertexCount;
            c = (a + 2) % vertexCount;
        }
        mesh.faces.emplace_back(a, b, c);
    }
    return mesh;
}

// Lists every vertex and face index in ascending order. The box's own corners are left alone,
// since the split receives the grid's position and size separately.
BoundingBox RootOf(const Mesh& mesh)
{
    BoundingBox root;
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
        root.vertices.push_back(static_cast<int32_t>(v));
    for (size_t f = 0; f < mesh.faces.size(); ++f)
        root.faces.push_back(static_cast<int32_t>(f));
    return root;
}

TEST(SplitBoundBoxIntoGrid, EqualsSequentialHandDownOfEveryCell)
{
    const struct {
        unsigned seed;
        int vertices;
        int faces;
        float extent;
        float cellSize;
        Point gridMin;
        Vector gridSize;
    } cases[] = {
        {1, 400, 600, 100.0f, 40.0f, {0, 0, 0}, {100, 100, 100}},
        {2, 400, 600, 100.0f, 20.0f, {0, 0, 0}, {100, 100, 100}},
        {3, 300, 300, 10.0f, 2.5f, {0, 0, 0}, {10, 10, 10}},
        {4, 500, 800, 250.0f, 40.0f, {-0.001f, -0.001f, -0.001f}, {250.002f, 250.002f, 250.002f}},
        // A grid covering only part of the mesh: items outside stay with the parent.
        {5, 500, 800, 100.0f, 10.0f, {20, 30, 40}, {30, 30, 30}},
        // Far from the origin, where float rounding of the cell corners is coarse.
        {6, 300, 400, 10.0f, 2.5f, {0, 0, 0}, {10, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        Mesh mesh = RandomMesh(c.seed, c.vertices, c.faces, c.extent, c.cellSize / 4.0f);
        Point gridMin = c.gridMin;
        // Mesh and grid move by the same offset, so they still overlap. Near 70000 neighbouring
        // floats are about 0.008 apart, against cells 2 units wide.
        if (c.seed == 6) {
            for (Vertex& vertex : mesh.vertices)
                vertex.position += Vector(40000.0f, -70000.0f, 1000.0f);
            gridMin = Point(40000.0f, -70000.0f, 1000.0f);
        }
        BoundingBox expected = RootOf(mesh);
        expected.tag = 7;
        // Copied before the model runs, because the split empties the parent's lists as it hands
        // items down.
        BoundingBox actual = expected;
        const int expectedTag = ReferenceSplit(expected, gridMin, c.gridSize, c.cellSize, 8, mesh);
        const int actualTag = SplitBoundBoxIntoGrid(actual, gridMin, c.gridSize, c.cellSize, 8,
                                                    mesh.vertices.data(), mesh.faces.data());
        EXPECT_EQ(actualTag, expectedTag);
        // Guards against a comparison that passes because hardly anything was split.
        EXPECT_GT(expected.children.size(), 8u);
        ExpectSameBoxes(expected, actual);
    }
}

// With an infinite grid size the cell width is infinite too, and the first cell's corner becomes 0
// * inf, which is not a number. Both splits must still agree on where each item ends up.
TEST(SplitBoundBoxIntoGrid, NonFiniteCoordinatesGoWhereTheSequentialHandDownPutsThem)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Point stray;
        Vector gridSize;
    } cases[] = {
        {{nan, 1, 1}, {100, 100, 100}},
        {{inf, 1, 1}, {100, 100, 100}},
        {{-inf, 1, 1}, {100, 100, 100}},
        {{1, 1, 1}, {inf, 100, 100}},    // a grid over a box with an infinite corner
        {{-inf, 1, 1}, {inf, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stray.x << " " << c.gridSize.x);
        Mesh mesh;
        mesh.vertices = {Vertex(Point(1, 1, 1)), Vertex(Point(2, 1, 1)), Vertex(c.stray),
                         Vertex(Point(60, 70, 80))};
        // The first two faces use the stray vertex and the third does not, so ordinary and
        // non-finite faces are handed down together.
        mesh.faces = {Face(0, 1, 2), Face(2, 3, 0), Face(0, 1, 3)};
        BoundingBox expected = RootOf(mesh);
        BoundingBox actual = expected;
        const int expectedTag = ReferenceSplit(expected, Point(0, 0, 0), c.gridSize, 40.0f, 1, mesh);
        const int actualTag = SplitBoundBoxIntoGrid(actual, Point(0, 0, 0), c.gridSize, 40.0f, 1,
                                                    mesh.vertices.data(), mesh.faces.data());
        EXPECT_EQ(actualTag, expectedTag);
        ExpectSameBoxes(expected, actual);
    }
}

} // namespace
