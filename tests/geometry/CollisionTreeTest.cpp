#include "tovo/geometry/CollisionTree.h"
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/NoisyTorusMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using Tovo::Geometry::CollisionTree;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::BoundingBox;
using Tovo::Math::Point;

namespace {

using Corners = std::array<int32_t, 3>;

// The faces listed in the leaves below box, each once.
std::vector<Corners> LeafFaces(const GeometryObject& object, const BoundingBox& box)
{
    std::vector<Corners> faces;
    const std::function<void(const BoundingBox&)> collect = [&](const BoundingBox& node) {
        if (node.children.empty()) {
            for (int32_t f : node.faces) {
                const int32_t* c = object.GetFaces()[f].corners;
                faces.push_back({c[0], c[1], c[2]});
            }
        }
        for (const BoundingBox& child : node.children)
            collect(child);
    };
    collect(box);
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

// A noisy torus whose hierarchy has some two thousand leaves, with faces crossing cell
// borders listed in leaves far apart in the hierarchy's order.
bool BuildLargeTorus(GeometryObject& object)
{
    Tovo::Test::NoisyTorus shape;
    shape.rings = 150;
    shape.sides = 40;
    shape.noise = 0.3f;
    return Tovo::Test::BuildNoisyTorus(object, shape);
}

bool Holds(const CollisionTree::Node& node, const Point& p)
{
    const float coordinates[3] = {p.x, p.y, p.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (coordinates[axis] < node.centre[axis] - node.half[axis]
            || coordinates[axis] > node.centre[axis] + node.half[axis])
            return false;
    }
    return true;
}

// Walks the tree from index: every node's box holds its faces' corners and its children's
// boxes' faces; nodes without children hold one to FacesPerNode faces; collects the faces.
void CheckNode(const CollisionTree& tree, const GeometryObject& object, uint32_t index, std::vector<Corners>& faces,
               std::vector<uint32_t>& reachedFrom)
{
    const CollisionTree::Node& node = tree.GetNode(index);
    if (node.childCount == 0) {
        EXPECT_GE(node.faceCount, 1u);
        EXPECT_LE(node.faceCount, CollisionTree::FacesPerNode);
        for (uint32_t k = 0; k < node.faceCount; ++k) {
            const CollisionTree::FaceCorners& face = tree.GetFaces()[node.first + k];
            faces.push_back({face.corners[0], face.corners[1], face.corners[2]});
            for (int32_t v : face.corners) {
                for (uint32_t up : reachedFrom)
                    EXPECT_TRUE(Holds(tree.GetNode(up), object.GetVertices()[v].position)) << "node " << up;
                EXPECT_TRUE(Holds(node, object.GetVertices()[v].position));
            }
        }
        return;
    }
    reachedFrom.push_back(index);
    for (uint32_t child = node.first; child < node.first + node.childCount; ++child)
        CheckNode(tree, object, child, faces, reachedFrom);
    reachedFrom.pop_back();
}

} // namespace

// The tree holds exactly the faces of the hierarchy's leaves below the box it was built from,
// each once although the hierarchy lists a face crossing a cell border in every cell it
// reaches, each inside the box of every node above it, whether the leaf trees were built side by side
// or one after another and whether it starts at the root or lower.
TEST(CollisionTree, HoldsEveryLeafFaceOnceInsideEveryBoxAboveIt)
{
    GeometryObject object(nullptr, false);
    ASSERT_TRUE(BuildLargeTorus(object));
    object.CalculateBoundBox();
    const BoundingBox& root = object.GetBoundBox();
    ASSERT_FALSE(root.children.empty());
    ASSERT_NE(object.GetCollisionTree(), nullptr);

    struct Row {
        const BoundingBox* box;
        bool parallel;
    };
    const Row rows[] = {{&root, true}, {&root, false}, {&root.children.front(), false}, {&root.children.back(), true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.box == &root ? "root" : "child") << " parallel " << row.parallel);
        const CollisionTree tree(*row.box, object.GetVertices(), object.GetFaces(), row.parallel);
        std::vector<Corners> faces;
        std::vector<uint32_t> reachedFrom;
        ASSERT_FALSE(tree.IsEmpty());
        CheckNode(tree, object, 0, faces, reachedFrom);
        std::sort(faces.begin(), faces.end());
        EXPECT_EQ(faces, LeafFaces(object, *row.box));
    }
    // The tree kept with the hierarchy is the same as one built from its root.
    std::vector<Corners> kept;
    std::vector<uint32_t> reachedFrom;
    CheckNode(*object.GetCollisionTree(), object, 0, kept, reachedFrom);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, LeafFaces(object, root));
}

// Built side by side, the tree is the one built one after another, node for node and face for
// face, on a hierarchy of some two thousand leaves, whose faces crossing cell borders are
// listed in leaves far apart in the hierarchy's order.
TEST(CollisionTree, BuiltSideBySideEqualsBuiltOneAfterAnother)
{
    GeometryObject object(nullptr, false);
    ASSERT_TRUE(BuildLargeTorus(object));
    object.CalculateBoundBox();
    const CollisionTree sideBySide(object.GetBoundBox(), object.GetVertices(), object.GetFaces(), true);
    const CollisionTree oneAfterAnother(object.GetBoundBox(), object.GetVertices(), object.GetFaces(), false);
    ASSERT_FALSE(oneAfterAnother.IsEmpty());
    int faces = 0;
    std::vector<uint32_t> pending{0};
    while (!pending.empty()) {
        const uint32_t index = pending.back();
        pending.pop_back();
        const CollisionTree::Node& expected = oneAfterAnother.GetNode(index);
        const CollisionTree::Node& actual = sideBySide.GetNode(index);
        faces += static_cast<int>(expected.faceCount);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_EQ(actual.centre[axis], expected.centre[axis]) << "node " << index;
            ASSERT_EQ(actual.half[axis], expected.half[axis]) << "node " << index;
        }
        ASSERT_EQ(actual.first, expected.first) << "node " << index;
        ASSERT_EQ(actual.childCount, expected.childCount) << "node " << index;
        ASSERT_EQ(actual.faceCount, expected.faceCount) << "node " << index;
        for (uint32_t k = 0; k < expected.faceCount; ++k) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(sideBySide.GetFaces()[expected.first + k].corners[c],
                          oneAfterAnother.GetFaces()[expected.first + k].corners[c]) << "node " << index;
            }
        }
        for (uint32_t child = expected.first; child < expected.first + expected.childCount; ++child)
            pending.push_back(child);
    }
    // Every face of the closed mesh was compared.
    EXPECT_EQ(faces, object.GetFaceCount());
}

// A box whose leaves hold no face gives an empty tree (nothing collides with it).
TEST(CollisionTree, BoxWithoutLeafFacesIsEmpty)
{
    GeometryObject object(nullptr, false);
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(object, Tovo::Test::NoisyTorus()));
    BoundingBox box(Point(0, 0, 0), Point(1, 1, 1));
    EXPECT_TRUE(CollisionTree(box, object.GetVertices(), object.GetFaces(), false).IsEmpty());
    box.children.resize(3);
    EXPECT_TRUE(CollisionTree(box, object.GetVertices(), object.GetFaces(), true).IsEmpty());
    box.children[1].faces = {5};
    const CollisionTree tree(box, object.GetVertices(), object.GetFaces(), true);
    ASSERT_FALSE(tree.IsEmpty());
    EXPECT_EQ(tree.GetNode(0).childCount, 1u);
    ASSERT_EQ(tree.GetNode(1).faceCount, 1u);
    EXPECT_EQ(tree.GetFaces()[tree.GetNode(1).first].corners[2], object.GetFaces()[5].corners[2]);
}

// The tree kept with the hierarchy is built on first need, shared by callers on several
// threads, and dropped when the hierarchy is reset or the mesh is edited.
TEST(CollisionTree, KeptTreeFollowsTheHierarchy)
{
    GeometryObject object(nullptr, false);
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(object, Tovo::Test::NoisyTorus()));
    EXPECT_EQ(object.GetCollisionTree(), nullptr);
    object.CalculateBoundBox();

    std::vector<std::shared_ptr<const CollisionTree>> seen(6);
    std::vector<std::thread> callers;
    for (auto& tree : seen)
        callers.emplace_back([&object, &tree] { tree = object.GetCollisionTree(); });
    for (std::thread& caller : callers)
        caller.join();
    ASSERT_NE(seen.front(), nullptr);
    for (const auto& tree : seen)
        EXPECT_EQ(tree, seen.front());
    EXPECT_EQ(object.GetCollisionTree(), seen.front());

    const std::function<void()> changes[] = {[&object] { object.ResetBoundBox(); },
                                             [&object] { object.MeshEdited(); }};
    for (const auto& change : changes) {
        const std::shared_ptr<const CollisionTree> before = object.GetCollisionTree();
        change();
        EXPECT_EQ(object.GetCollisionTree(), nullptr);
        object.CalculateBoundBox();
        const std::shared_ptr<const CollisionTree> after = object.GetCollisionTree();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before);
    }
}
