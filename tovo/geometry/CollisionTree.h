#pragma once
// A mesh's box hierarchy laid out for the collision walk, with a small tree of faces below
// each leaf.
#include "tovo/math/BoundingBox.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tovo::Geometry {

/// The point's coordinate along axis 0 (x), 1 (y) or 2 (z).
inline float AxisCoordinate(const Math::Point& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

struct Face;
struct Vertex;

/// The boxes of a box hierarchy (or of one of its boxes with its descendants) in one array,
/// in the mesh's own frame: each face kept in one leaf only (the first, depth first, whose list
/// has it), each box shrunk to the faces of its leaves, and below each leaf a binary tree of
/// its faces, split at the median of their centres along the longest side
/// down to at most FacesPerNode faces. The hierarchy's boxes are made at once; a leaf's face
/// tree when a walk first goes into the leaf, so that a test which stops early, or meets the
/// other mesh along a strip, builds only the leaves it reaches. Read by any number of collision
/// tests at once, each placing the other mesh's boxes by the matrix between the two meshes;
/// it reads the mesh while it is used. Leaves left without faces are left out.
class CollisionTree
{
public:
    /// Most faces in a node without children.
    static constexpr uint32_t FacesPerNode = 1;

    /// A box as centre and half sizes; children (childCount of them from first on) or, when it
    /// has none, faceCount faces from first on. Half a cache line each.
    struct alignas(32) Node {
        // Left unset: the build writes every node once, and a tree's nodes are many.
        Node() {}

        float centre[3];
        float half[3];
        uint32_t first;
        uint32_t childCount : 26;
        uint32_t faceCount : 6;
    };
    static_assert(sizeof(Node) == 32 && FacesPerNode < 64, "a node fills half a cache line");

    /// A face's corners (vertex indices).
    struct FaceCorners {
        int32_t corners[3];
    };

    /// The tree of box and its descendants over the mesh's vertices and faces; the leaves'
    /// boxes are measured side by side when parallel is set.
    CollisionTree(const Math::BoundingBox& box, const Vertex* vertices, const Face* faces, bool parallel);
    ~CollisionTree();
    CollisionTree(const CollisionTree&) = delete;
    CollisionTree& operator=(const CollisionTree&) = delete;

    /// True when no leaf holds a face (nothing to collide with).
    bool IsEmpty() const { return m_NodeCount == 0; }
    /// A node with its children and faces; a leaf's face tree is built on the first call (one
    /// caller builds it, others at the same time wait for it). The root is node 0.
    const Node& GetNode(uint32_t index) const
    {
        if (index < m_LeafOf.size() && m_LeafOf[index] >= 0)
            ReadyLeaf(static_cast<size_t>(m_LeafOf[index]));
        return m_Nodes[index];
    }
    /// A node for its box alone (centre and half sizes, always made): its children and faces
    /// may not be there yet.
    const Node& GetNodeBox(uint32_t index) const { return m_Nodes[index]; }
    /// The faces of the nodes without children, node by node.
    const FaceCorners* GetFaces() const { return m_Faces.get(); }
    /// The largest absolute coordinate of the faces' corners.
    float GetMaximumCoordinate() const { return m_MaximumCoordinate; }

private:
    struct Leaf;

    // Builds the face tree of leaf slot unless it is built.
    void ReadyLeaf(size_t slot) const;

    std::unique_ptr<Node[]> m_Nodes;
    size_t m_NodeCount = 0;
    std::unique_ptr<FaceCorners[]> m_Faces;
    float m_MaximumCoordinate = 0.0f;
    const Vertex* m_Vertices = nullptr;
    const Face* m_MeshFaces = nullptr;
    // The leaves' faces, leaf after leaf, each face in one leaf only.
    std::vector<int32_t> m_LeafFaces;
    // Per hierarchy box: its leaf slot, or -1 for a box with children.
    std::vector<int32_t> m_LeafOf;
    std::vector<Leaf> m_Leaves;
    // Per leaf slot: 0 not built, 1 being built, 2 built.
    std::unique_ptr<std::atomic<uint8_t>[]> m_LeafStates;
};

} // namespace Tovo::Geometry
