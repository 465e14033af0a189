// The cell index of an implant layer's mesh: its grid sizes, where vertices and faces land, and
// a box query through the index against a search over every face.
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/implants/ImplantLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <vector>

namespace Tovo::Test {
namespace {

using Implants::ImplantLayer;

// A solid cylinder layer of the given radius and height.
void BuildCylinder(ImplantLayer& layer, double radius, double height, int sides)
{
    layer.SetHeights({height});
    layer.SetRadii({radius, radius});
    layer.SetSides(sides);
    ASSERT_TRUE(layer.Generate());
}

// Every box of the index with its depth (the root at 0).
void Walk(const Math::BoundingBox& box, int depth,
          const std::function<void(const Math::BoundingBox&, int)>& visit)
{
    visit(box, depth);
    for (const Math::BoundingBox& child : box.children)
        Walk(child, depth + 1, visit);
}

TEST(ImplantLayerCellTree, GridOfTheFirstLevelFollowsTheLayerSize)
{
    struct Case {
        double radius, height;
        int sides;
        size_t children; // level-1 cells
    };
    const Case cases[] = {
        {4.995, 9.99, 40, 0}, // under 10 along every axis with the margin: the root keeps all
        {2.0, 25.0, 40, 3},   // three cells along z, one across
        {8.0, 25.0, 120, 12}, // 2 × 2 × 3 cells, every one reached by the cylinder
    };
    for (const Case& c : cases) {
        ImplantLayer layer;
        BuildCylinder(layer, c.radius, c.height, c.sides);
        layer.BuildCellTree();
        const Math::BoundingBox& root = layer.GetBoundingBox();
        ASSERT_EQ(root.children.size(), c.children) << c.radius << " x " << c.height;
        if (c.children == 0) {
            EXPECT_EQ(root.vertices.size(), static_cast<size_t>(layer.GetVertexCount()));
            EXPECT_EQ(root.faces.size(), static_cast<size_t>(layer.GetFaceCount()));
        }
    }
    // 25 long along z: cells of 25.002 / 3 from 0.001 above the top.
    ImplantLayer layer;
    BuildCylinder(layer, 2.0, 25.0, 40);
    layer.BuildCellTree();
    const std::vector<Math::BoundingBox>& cells = layer.GetBoundingBox().children;
    for (size_t k = 0; k < cells.size(); ++k) {
        EXPECT_NEAR(cells[k].max.z - cells[k].min.z, 25.002 / 3.0, 1e-4);
        EXPECT_NEAR(cells[k].min.z, -25.001 + k * 25.002 / 3.0, 1e-4);
        EXPECT_EQ(cells[k].tag, static_cast<int>(k) + 1);
    }
}

TEST(ImplantLayerCellTree, VerticesLandOnceInCellsThatHoldThem)
{
    ImplantLayer layer;
    BuildCylinder(layer, 8.0, 25.0, 360);
    layer.BuildCellTree();
    const Geometry::Vertex* vertices = layer.GetVertices();
    std::vector<int> seen(static_cast<size_t>(layer.GetVertexCount()), 0);
    int deepest = 0;
    Walk(layer.GetBoundingBox(), 0, [&](const Math::BoundingBox& box, int depth) {
        deepest = std::max(deepest, depth);
        for (int32_t v : box.vertices) {
            ++seen[static_cast<size_t>(v)];
            EXPECT_TRUE(box.Contains(vertices[v].position)) << "vertex " << v << " at depth " << depth;
        }
        // A cell is split only while it holds at least 50 vertices: its own and its children's.
        if (depth > 0 && !box.children.empty()) {
            size_t held = 0;
            Walk(box, 0, [&held](const Math::BoundingBox& b, int) { held += b.vertices.size(); });
            EXPECT_GE(held, 50u) << "cell " << box.tag;
        }
    });
    for (size_t v = 0; v < seen.size(); ++v)
        ASSERT_EQ(seen[v], 1) << "vertex " << v;
    EXPECT_GE(deepest, 3); // rings of 360 points a millimetre apart are split down to small cells
}

// Faces found by walking the index into the cells that overlap the query box.
std::set<int32_t> FacesNear(const Math::BoundingBox& box, const Math::BoundingBox& query)
{
    std::set<int32_t> found;
    const bool overlaps = box.min.x <= query.max.x && query.min.x <= box.max.x && box.min.y <= query.max.y
        && query.min.y <= box.max.y && box.min.z <= query.max.z && query.min.z <= box.max.z;
    if (!overlaps)
        return found;
    if (box.children.empty())
        return std::set<int32_t>(box.faces.begin(), box.faces.end());
    for (const Math::BoundingBox& child : box.children) {
        const std::set<int32_t> below = FacesNear(child, query);
        found.insert(below.begin(), below.end());
    }
    return found;
}

TEST(ImplantLayerCellTree, BoxQueryFindsEveryFaceASearchOverAllFacesFinds)
{
    // A leaning, tapering body with a split first segment, turned about its axis.
    ImplantLayer layer;
    layer.SetHeights({3.0, 14.0, 9.5});
    layer.SetRadii({3.0, 6.5, 5.0, 1.0});
    layer.SetTopSegmentAngle(15.0);
    layer.SetRotation(33.0);
    layer.SetSides(90);
    ASSERT_TRUE(layer.Generate());
    layer.BuildCellTree();
    const Geometry::Vertex* vertices = layer.GetVertices();
    const Geometry::Face* faces = layer.GetFaces();
    const Math::BoundingBox& root = layer.GetBoundingBox();

    std::mt19937 random(28);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int query = 0; query < 300; ++query) {
        Math::Point corner(root.min.x + (root.max.x - root.min.x) * unit(random),
                           root.min.y + (root.max.y - root.min.y) * unit(random),
                           root.min.z + (root.max.z - root.min.z) * unit(random));
        const float size = 0.05f + 3.0f * unit(random);
        const Math::BoundingBox box(corner, corner + Math::Vector(size, size, 0.5f * size));
        const std::set<int32_t> found = FacesNear(root, box);
        for (int f = 0; f < layer.GetFaceCount(); ++f) {
            // A face reaches into the query when a point of a fine grid over it lies inside.
            const Math::Point& p0 = vertices[faces[f].corners[0]].position;
            const Math::Point& p1 = vertices[faces[f].corners[1]].position;
            const Math::Point& p2 = vertices[faces[f].corners[2]].position;
            bool reaches = false;
            for (int i = 0; i <= 12 && !reaches; ++i) {
                for (int j = 0; i + j <= 12 && !reaches; ++j) {
                    const float a = i / 12.0f, b = j / 12.0f;
                    const Math::Point p = p0 + (p1 - p0) * a + (p2 - p0) * b;
                    reaches = p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y
                        && p.z >= box.min.z && p.z <= box.max.z;
                }
            }
            if (reaches) {
                ASSERT_TRUE(found.count(f)) << "query " << query << " misses face " << f;
            }
        }
    }
}

TEST(ImplantLayerCellTree, IsBuiltOncePerMeshAndDroppedByARebuild)
{
    ImplantLayer layer;
    BuildCylinder(layer, 2.0, 25.0, 40);
    EXPECT_FALSE(layer.IsCellTreeBuilt());
    layer.BuildCellTree();
    ASSERT_TRUE(layer.IsCellTreeBuilt());
    const size_t cells = layer.GetBoundingBox().children.size();
    layer.BuildCellTree();
    EXPECT_EQ(layer.GetBoundingBox().children.size(), cells);

    ASSERT_TRUE(layer.Generate());
    EXPECT_FALSE(layer.IsCellTreeBuilt());
    EXPECT_TRUE(layer.GetBoundingBox().children.empty());
    EXPECT_TRUE(layer.GetBoundingBox().faces.empty());
    EXPECT_EQ(layer.GetBoundingBox().tag, 0);
}

} // namespace
} // namespace Tovo::Test
