#include "tovo/geometry/BoundBoxGrid.h"
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/NoisyTorusMesh.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

using Tovo::Geometry::BoundBoxGridCellCount;
using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::Vertex;
using Tovo::Math::BoundingBox;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// Cell size used to split a box at a given depth (the root is depth 0): 40, 20, 10, 5, 2.5.
float CellSizeAtDepth(int depth)
{
    return 40.0f / static_cast<float>(1 << depth);
}

struct BoxVisit {
    const BoundingBox* box;
    int depth;
};

std::vector<BoxVisit> AllBoxes(const BoundingBox& root)
{
    std::vector<BoxVisit> boxes;
    std::function<void(const BoundingBox&, int)> walk = [&](const BoundingBox& box, int depth) {
        boxes.push_back({&box, depth});
        for (const BoundingBox& child : box.children)
            walk(child, depth + 1);
    };
    walk(root, 0);
    return boxes;
}

bool StrictlyInside(const BoundingBox& box, const Point& p, float margin)
{
    return p.x > box.min.x + margin && p.x < box.max.x - margin && p.y > box.min.y + margin &&
           p.y < box.max.y - margin && p.z > box.min.z + margin && p.z < box.max.z - margin;
}

// The leaf reached from root by following the child that holds p well inside; null when p
// lies on or near a cell border at some level.
const BoundingBox* LeafHolding(const BoundingBox& root, const Point& p)
{
    const BoundingBox* box = &root;
    while (!box->children.empty()) {
        const BoundingBox* next = nullptr;
        for (const BoundingBox& child : box->children) {
            if (StrictlyInside(child, p, 1e-3f))
                next = &child;
        }
        if (!next)
            return nullptr;
        box = next;
    }
    return box;
}

bool Lists(const std::vector<int32_t>& list, int32_t index)
{
    return std::find(list.begin(), list.end(), index) != list.end();
}

// Torus with a tight cluster of tiny faces on its surface: the torus fills the upper levels
// of the hierarchy, the cluster keeps boxes worth splitting down to the deepest level.
std::unique_ptr<GeometryObject> DenseTorus(unsigned seed)
{
    GeometryObject torus(nullptr, false);
    Tovo::Test::NoisyTorus shape;
    shape.centre = Point(3.0f, -7.0f, 11.0f);
    shape.majorRadius = 20.0f;
    shape.minorRadius = 6.0f;
    shape.rings = 300;
    shape.sides = 60;
    shape.noise = 0.3f;
    shape.seed = seed;
    EXPECT_TRUE(Tovo::Test::BuildNoisyTorus(torus, shape));

    constexpr int ClusterFaces = 1000;
    const int torusVertices = torus.GetVertexCount();
    const int torusFaces = torus.GetFaceCount();
    auto object = std::make_unique<GeometryObject>(nullptr, false);
    EXPECT_TRUE(object->CreateVertices(static_cast<unsigned>(torusVertices + 3 * ClusterFaces)));
    EXPECT_TRUE(object->CreateFaces(static_cast<unsigned>(torusFaces + ClusterFaces)));
    std::copy(torus.GetVertices(), torus.GetVertices() + torusVertices, object->GetVertices());
    std::copy(torus.GetFaces(), torus.GetFaces() + torusFaces, object->GetFaces());
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> offset(-0.02f, 0.02f);
    const Point clusterCentre = torus.GetVertices()[0].position;
    for (int f = 0; f < ClusterFaces; ++f) {
        const int v = torusVertices + 3 * f;
        const Point p = clusterCentre + Vector(offset(random), offset(random), offset(random));
        object->GetVertices()[v].position = p;
        object->GetVertices()[v + 1].position = p + Vector(0.0005f, 0, 0);
        object->GetVertices()[v + 2].position = p + Vector(0, 0, 0.0005f);
        object->GetFaces()[torusFaces + f] = Face(v, v + 1, v + 2);
    }
    object->UpdateBoundingBox();
    return object;
}

class BoundBoxHierarchy : public ::testing::TestWithParam<unsigned> {};

TEST_P(BoundBoxHierarchy, KeepsEveryVertexOnceAtItsDeepestBox)
{
    auto object = DenseTorus(GetParam());
    object->CalculateBoundBox();
    const Vertex* vertices = object->GetVertices();
    std::vector<int> seen(static_cast<size_t>(object->GetVertexCount()), 0);
    int deepest = 0;
    for (const BoxVisit& visit : AllBoxes(object->GetBoundBox())) {
        deepest = std::max(deepest, visit.depth);
        for (int32_t v : visit.box->vertices) {
            ++seen[static_cast<size_t>(v)];
            const Point& p = vertices[v].position;
            if (visit.depth > 0) {
                EXPECT_TRUE(visit.box->Contains(p)) << "vertex " << v;
            }
            for (const BoundingBox& child : visit.box->children)
                EXPECT_FALSE(child.Contains(p)) << "vertex " << v << " could go deeper";
        }
    }
    for (size_t v = 0; v < seen.size(); ++v)
        ASSERT_EQ(seen[v], 1) << "vertex " << v;
    // Five levels below the root are reached, so every split rule took part.
    EXPECT_EQ(deepest, 5);
}

TEST_P(BoundBoxHierarchy, SplitsByTheGridTableAndTheFiftyRule)
{
    auto object = DenseTorus(GetParam());
    object->CalculateBoundBox();
    const BoundingBox& root = object->GetBoundBox();
    for (const BoxVisit& visit : AllBoxes(root)) {
        const BoundingBox& box = *visit.box;
        // What the box held before it was split: items only move down, so its whole subtree
        // holds them.
        size_t vertexCount = 0;
        std::set<int32_t> faces;
        for (const BoxVisit& inner : AllBoxes(box)) {
            vertexCount += inner.box->vertices.size();
            faces.insert(inner.box->faces.begin(), inner.box->faces.end());
        }
        const bool worthSplitting = vertexCount >= 50 && faces.size() >= 50;
        if (visit.depth == 0) {
            EXPECT_FALSE(box.children.empty());
        } else if (visit.depth == 5) {
            EXPECT_TRUE(box.children.empty());
        } else {
            EXPECT_EQ(!box.children.empty(), worthSplitting) << "depth " << visit.depth;
        }

        if (box.children.empty())
            continue;
        Vector size(box.max, box.min);
        if (visit.depth == 0)
            size = size + Vector(0.002f, 0.002f, 0.002f);
        const float cell = CellSizeAtDepth(visit.depth);
        const Vector expected(size.x / BoundBoxGridCellCount(size.x, cell),
                              size.y / BoundBoxGridCellCount(size.y, cell),
                              size.z / BoundBoxGridCellCount(size.z, cell));
        for (const BoundingBox& child : box.children) {
            EXPECT_NEAR(child.max.x - child.min.x, expected.x, 1e-4f) << "depth " << visit.depth;
            EXPECT_NEAR(child.max.y - child.min.y, expected.y, 1e-4f) << "depth " << visit.depth;
            EXPECT_NEAR(child.max.z - child.min.z, expected.z, 1e-4f) << "depth " << visit.depth;
            EXPECT_FALSE(child.vertices.empty() && child.faces.empty());
        }
    }
}

TEST_P(BoundBoxHierarchy, LeavesListEveryFaceReachingThem)
{
    auto object = DenseTorus(GetParam());
    object->CalculateBoundBox();
    const BoundingBox& root = object->GetBoundBox();
    const Vertex* vertices = object->GetVertices();
    const Face* faces = object->GetFaces();
    int checked = 0;
    for (int f = 0; f < object->GetFaceCount(); ++f) {
        const Point corners[3] = {vertices[faces[f].corners[0]].position,
                                  vertices[faces[f].corners[1]].position,
                                  vertices[faces[f].corners[2]].position};
        // The corners and the centre of the face: each point of the face lies in the leaf
        // that holds it, which must therefore list the face.
        const Point centre((corners[0].x + corners[1].x + corners[2].x) / 3.0f,
                           (corners[0].y + corners[1].y + corners[2].y) / 3.0f,
                           (corners[0].z + corners[1].z + corners[2].z) / 3.0f);
        for (const Point& p : {corners[0], corners[1], corners[2], centre}) {
            const BoundingBox* leaf = LeafHolding(root, p);
            if (!leaf)
                continue;
            ++checked;
            ASSERT_TRUE(Lists(leaf->faces, f)) << "face " << f;
        }
        // A face wholly inside one level-1 cell stands in no list above it.
        for (const BoundingBox& cell : root.children) {
            if (StrictlyInside(cell, corners[0], 0) && StrictlyInside(cell, corners[1], 0) &&
                StrictlyInside(cell, corners[2], 0)) {
                EXPECT_FALSE(Lists(root.faces, f)) << "face " << f;
            }
        }
    }
    EXPECT_GT(checked, object->GetFaceCount());
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoundBoxHierarchy, ::testing::Values(1u, 2u, 77u));

std::unique_ptr<GeometryObject> PointCloud(const Vector& extent, int count)
{
    // Small faces scattered through the box, so that every cell of the first grid gets some.
    auto object = std::make_unique<GeometryObject>(nullptr, false);
    EXPECT_TRUE(object->CreateVertices(static_cast<unsigned>(count * 3)));
    EXPECT_TRUE(object->CreateFaces(static_cast<unsigned>(count)));
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Vertex* vertices = object->GetVertices();
    for (int f = 0; f < count; ++f) {
        const Point p(unit(random) * (extent.x - 0.01f), unit(random) * (extent.y - 0.01f),
                      unit(random) * (extent.z - 0.01f));
        vertices[3 * f].position = p;
        vertices[3 * f + 1].position = p + Vector(0.01f, 0, 0);
        vertices[3 * f + 2].position = p + Vector(0, 0.01f, 0);
        object->GetFaces()[f] = Face(3 * f, 3 * f + 1, 3 * f + 2);
    }
    // The extreme corners make the box exactly the extent.
    vertices[0].position = Point(0, 0, 0);
    vertices[1].position = Point(extent.x, extent.y, extent.z);
    object->UpdateBoundingBox();
    return object;
}

size_t SubtreeVertexCount(const BoundingBox& box)
{
    size_t count = 0;
    for (const BoxVisit& visit : AllBoxes(box))
        count += visit.box->vertices.size();
    return count;
}

std::set<float> DistinctMinimaX(const BoundingBox& box)
{
    std::set<float> minima;
    for (const BoundingBox& child : box.children)
        minima.insert(child.min.x);
    return minima;
}

TEST(BoundBoxHierarchyRootGrid, HasFourCellsUpToHundredAndSixAtTwoHundred)
{
    const struct {
        Vector extent;
        size_t cellsX;
        size_t children;
    } cases[] = {
        {{100, 100, 100}, 4, 64},
        {{40, 10, 5}, 4, 64},
        {{200, 50, 50}, 6, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extent.x);
        auto object = PointCloud(c.extent, 4000);
        object->CalculateBoundBox();
        const BoundingBox& root = object->GetBoundBox();
        EXPECT_EQ(root.children.size(), c.children);
        EXPECT_EQ(DistinctMinimaX(root).size(), c.cellsX);
        EXPECT_FLOAT_EQ(root.children.front().min.x, -0.001f);
        EXPECT_NEAR(root.children.front().max.x - root.children.front().min.x,
                    (c.extent.x + 0.002f) / static_cast<float>(c.cellsX), 1e-4f);
        // Tags count the kept children from the root's tag + 1.
        for (size_t k = 0; k < root.children.size(); ++k)
            EXPECT_EQ(root.children[k].tag, static_cast<int>(k) + 1);
    }
}

TEST(BoundBoxHierarchyRootGrid, CellWithFortyNineVerticesIsNotSplit)
{
    // 49 faces of their own (49 × 3 vertices) would be split; 49 vertices shared by 200 faces
    // are not.
    auto object = std::make_unique<GeometryObject>(nullptr, false);
    ASSERT_TRUE(object->CreateVertices(49 + 2));
    ASSERT_TRUE(object->CreateFaces(200));
    Vertex* vertices = object->GetVertices();
    for (int v = 0; v < 49; ++v)
        vertices[v].position = Point(1.0f + 0.1f * v, 1.0f + 0.05f * (v % 7), 1.0f + 0.03f * (v % 5));
    vertices[49].position = Point(0, 0, 0);
    vertices[50].position = Point(100, 100, 100);
    for (int f = 0; f < 200; ++f)
        object->GetFaces()[f] = Face(f % 49, (f + 1) % 49, (f + 3) % 49);
    object->UpdateBoundingBox();
    object->CalculateBoundBox();
    const BoundingBox& first = object->GetBoundBox().children.front();
    EXPECT_EQ(SubtreeVertexCount(first), 50u); // 49 plus the corner vertex at the origin
    EXPECT_FALSE(first.children.empty());

    // The same with one vertex fewer in the cell.
    vertices[48].position = Point(60, 60, 60);
    object->UpdateBoundingBox();
    object->ResetBoundBox();
    object->CalculateBoundBox();
    const BoundingBox& again = object->GetBoundBox().children.front();
    EXPECT_EQ(again.vertices.size(), 49u);
    EXPECT_TRUE(again.children.empty());
}

TEST(BoundBoxHierarchyBuild, LogsOnceAndKeepsTheHierarchyUntilReset)
{
    Tovo::Test::LogCapture log;
    auto object = DenseTorus(3);
    object->CalculateBoundBox();
    EXPECT_TRUE(object->IsBoundBoxCalculated());
    QStringList messages = log.Lines();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QByteArray("Calculate bound box 37000 faces 21000 vertices"));
    EXPECT_TRUE(messages[1].startsWith("Bound box calculated in ")) << messages[1].toStdString();
    EXPECT_TRUE(messages[1].endsWith(" ms"));

    // Moved vertices do not rebuild the hierarchy by themselves.
    const size_t children = object->GetBoundBox().children.size();
    const std::vector<int32_t> rootFaces = object->GetBoundBox().faces;
    for (int v = 0; v < object->GetVertexCount(); ++v)
        object->GetVertices()[v].position = Point(0.5f, 0.5f, 0.5f);
    object->CalculateBoundBox();
    EXPECT_EQ(log.Lines().size(), 2);
    EXPECT_EQ(object->GetBoundBox().children.size(), children);
    EXPECT_EQ(object->GetBoundBox().faces, rootFaces);

    object->UpdateBoundingBox();
    object->ResetBoundBox();
    EXPECT_FALSE(object->IsBoundBoxCalculated());
    EXPECT_TRUE(object->GetBoundBox().children.empty());
    object->CalculateBoundBox();
    EXPECT_EQ(log.Lines().size(), 4);
    // All vertices in one point: one first-level cell holds them all.
    EXPECT_EQ(object->GetBoundBox().children.size(), 1u);
}

TEST(BoundBoxHierarchyBuild, StrayFarOrNonFiniteVertexKeepsTheGridBounded)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x;
        size_t maxChildren;
    } cases[] = {{1.0e7f, 8 * 4 * 4}, {inf, 4 * 4 * 4}, {nan, 4 * 4 * 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        auto object = PointCloud(Vector(30, 30, 30), 500);
        // The first vertex is not the stray one, so the box is built around the others.
        object->GetVertices()[5].position = Point(c.x, 1, 1);
        object->UpdateBoundingBox();
        object->CalculateBoundBox();
        const BoundingBox& root = object->GetBoundBox();
        EXPECT_LE(root.children.size(), c.maxChildren);
        size_t vertices = 0;
        for (const BoxVisit& visit : AllBoxes(root))
            vertices += visit.box->vertices.size();
        EXPECT_EQ(vertices, static_cast<size_t>(object->GetVertexCount()));
    }
}

// A strip of 62 vertices and 60 faces whose first and last corners lie at (±far, ±far, ±far).
// A grid of a far-reaching mesh separates nothing but the faces reaching out (1e30 units out,
// the strip never leaves one cell), so each level adds at most 4 × 4 × 4 boxes, as for an
// ordinary mesh, whatever the size of the first-level cells: the first level of so few items
// gets no finer grid than a mesh of ordinary size.
TEST(BoundBoxHierarchyBuild, FarCornersAddNoMoreBoxesPerLevelThanOrdinaryGrids)
{
    for (float far : {1000.0f, 1e30f}) {
        SCOPED_TRACE(far);
        GeometryObject object(nullptr, false);
        ASSERT_TRUE(object.CreateVertices(62));
        ASSERT_TRUE(object.CreateFaces(60));
        Vertex* vertices = object.GetVertices();
        for (int i = 0; i < 62; ++i) {
            vertices[i].position = Point(0.05f * static_cast<float>(i / 2), 0.05f * static_cast<float>(i % 2),
                                         0.01f * static_cast<float>(i % 2));
        }
        vertices[0].position = Point(far, far, far);
        vertices[61].position = Point(-far, -far, -far);
        for (int f = 0; f < 60; ++f)
            object.GetFaces()[f] = Face(f, f + 1, f + 2);
        object.UpdateBoundingBox();
        object.CalculateBoundBox();
        EXPECT_EQ(SubtreeVertexCount(object.GetBoundBox()), 62u);
        std::vector<size_t> boxesAtDepth(6, 0);
        for (const BoxVisit& visit : AllBoxes(object.GetBoundBox()))
            ++boxesAtDepth[static_cast<size_t>(visit.depth)];
        for (size_t depth = 1; depth < boxesAtDepth.size(); ++depth)
            EXPECT_LE(boxesAtDepth[depth], 4u * 4u * 4u) << "depth " << depth;
    }
}

TEST(BoundBoxHierarchyBuild, EmptyObjectKeepsEmptyRoot)
{
    GeometryObject object(nullptr, false);
    object.UpdateBoundingBox();
    object.CalculateBoundBox();
    EXPECT_TRUE(object.IsBoundBoxCalculated());
    EXPECT_TRUE(object.GetBoundBox().children.empty());
    EXPECT_TRUE(object.GetBoundBox().vertices.empty());
    EXPECT_TRUE(object.GetBoundBox().faces.empty());
}

} // namespace
