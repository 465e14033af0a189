#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/TrianglePlanes.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <vector>

namespace Tovo::Geometry {

namespace {

// A hierarchy box placed by its object's matrix. The walk tests every leaf of a against b's
// boxes from the root down, so b's boxes are met again and again: each is placed once, its
// children and (for a leaf) the world positions of its faces on first need, and kept until
// the walk ends.
struct PlacedBox {
    explicit PlacedBox(const Math::BoundingBox& source, const Math::Matrix& matrix)
        : box(&source)
        , placement(source.Place(matrix))
    {
    }

    const Math::BoundingBox* box;
    Math::BoundingBox::Placement placement;
    bool childrenPlaced = false;
    std::vector<PlacedBox> children;
    bool facesPlaced = false;
    // The world positions of the vertices that the listed faces use, each once, and the
    // faces as three indices into them, in list order.
    std::vector<Math::Point> faceVertices;
    std::vector<std::array<int32_t, 3>> faces;
};

// One walk over two hierarchies placed by their matrices: descends a's children first, then
// b's, and compares the faces of two overlapping leaves.
class CollisionWalk
{
public:
    CollisionWalk(const GeometryObject* a, const Math::Matrix& matrixA, const GeometryObject* b,
                  const Math::Matrix& matrixB)
        : m_A(a)
        , m_MatrixA(matrixA)
        , m_B(b)
        , m_MatrixB(matrixB)
    {
    }

    bool Collides(PlacedBox& boxA, PlacedBox& boxB)
    {
        if (!boxA.placement.Intersects(boxB.placement))
            return false;
        if (!boxA.box->children.empty()) {
            for (PlacedBox& child : Children(boxA, m_MatrixA)) {
                if (Collides(child, boxB))
                    return true;
            }
            return false;
        }
        if (!boxB.box->children.empty()) {
            for (PlacedBox& child : Children(boxB, m_MatrixB)) {
                if (Collides(boxA, child))
                    return true;
            }
            return false;
        }
        if (boxA.box->faces.empty() || boxB.box->faces.empty())
            return false;
        return LeavesCollide(boxA, boxB);
    }

private:
    static std::vector<PlacedBox>& Children(PlacedBox& placed, const Math::Matrix& matrix)
    {
        if (!placed.childrenPlaced) {
            placed.children.reserve(placed.box->children.size());
            for (const Math::BoundingBox& child : placed.box->children)
                placed.children.emplace_back(child, matrix);
            placed.childrenPlaced = true;
        }
        return placed.children;
    }

    // Every face of a's leaf against every face of b's leaf. A pair can only cross when
    // b's face has corners on both sides of a's face plane, so each of b's vertices is put on
    // its side once per face of a, and only the faces it leaves on both sides are tested.
    bool LeavesCollide(const PlacedBox& leafA, PlacedBox& leafB)
    {
        const std::vector<TrianglePlanes>& planesA = FacePlanesOfA(leafA);
        PlaceFacesOfB(leafB);
        const std::vector<Math::Point>& vertices = leafB.faceVertices;
        m_Sides.resize(vertices.size());
        for (const TrianglePlanes& planes : planesA) {
            if (!PutOnSides(planes.GetPlaneTest(), vertices))
                continue;
            for (const std::array<int32_t, 3>& face : leafB.faces) {
                if (m_Sides[face[0]] == m_Sides[face[1]] && m_Sides[face[1]] == m_Sides[face[2]])
                    continue;
                const Math::Point corners[3] = {vertices[face[0]], vertices[face[1]], vertices[face[2]]};
                if (planes.Crosses(corners))
                    return true;
            }
        }
        return false;
    }

    // Fills m_Sides with the side of the plane of each vertex; false when all lie on one side.
    // The sides are taken without branches and asked one by one only when some vertex lies
    // too near the plane to tell at once.
    bool PutOnSides(const Math::PlaneFrontTest& plane, const std::vector<Math::Point>& vertices)
    {
        size_t inFront = 0;
        bool unsure = false;
        for (size_t v = 0; v < vertices.size(); ++v) {
            const double value = plane.GetPlane().Evaluate(vertices[v]);
            const bool front = plane.IsSurelyInFront(value);
            unsure |= !front & !plane.IsSurelyBehind(value);
            m_Sides[v] = front;
            inFront += front;
        }
        if (unsure) {
            inFront = 0;
            for (size_t v = 0; v < vertices.size(); ++v) {
                m_Sides[v] = plane.IsInFront(vertices[v]);
                inFront += m_Sides[v];
            }
        }
        return inFront != 0 && inFront != vertices.size();
    }

    // The planes of a leaf of a's faces. A leaf of a meets all of b's leaves before the walk
    // moves on, so only the latest leaf's planes are kept.
    const std::vector<TrianglePlanes>& FacePlanesOfA(const PlacedBox& leaf)
    {
        if (m_PlanesLeaf != &leaf) {
            const Vertex* vertices = m_A->GetVertices();
            const Face* faces = m_A->GetFaces();
            m_PlanesA.clear();
            m_PlanesA.reserve(leaf.box->faces.size());
            for (int32_t f : leaf.box->faces) {
                const int32_t* corners = faces[f].corners;
                m_PlanesA.emplace_back(vertices[corners[0]].position.Transform(m_MatrixA),
                                       vertices[corners[1]].position.Transform(m_MatrixA),
                                       vertices[corners[2]].position.Transform(m_MatrixA));
            }
            m_PlanesLeaf = &leaf;
        }
        return m_PlanesA;
    }

    void PlaceFacesOfB(PlacedBox& leaf) const
    {
        if (leaf.facesPlaced)
            return;
        const Face* faces = m_B->GetFaces();
        std::vector<int32_t> used;
        used.reserve(leaf.box->faces.size() * 3);
        for (int32_t f : leaf.box->faces)
            used.insert(used.end(), faces[f].corners, faces[f].corners + 3);
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        const Vertex* vertices = m_B->GetVertices();
        leaf.faceVertices.reserve(used.size());
        for (int32_t v : used)
            leaf.faceVertices.push_back(vertices[v].position.Transform(m_MatrixB));
        leaf.faces.reserve(leaf.box->faces.size());
        for (int32_t f : leaf.box->faces) {
            std::array<int32_t, 3> local;
            for (int k = 0; k < 3; ++k) {
                const auto at = std::lower_bound(used.begin(), used.end(), faces[f].corners[k]);
                local[k] = static_cast<int32_t>(at - used.begin());
            }
            leaf.faces.push_back(local);
        }
        leaf.facesPlaced = true;
    }

    const GeometryObject* m_A;
    const Math::Matrix& m_MatrixA;
    const GeometryObject* m_B;
    const Math::Matrix& m_MatrixB;
    const PlacedBox* m_PlanesLeaf = nullptr;
    std::vector<TrianglePlanes> m_PlanesA;
    // Side of a's face plane per vertex of the current leaf of b (reused to save allocations).
    std::vector<char> m_Sides;
};

} // namespace

bool Geometry::CheckObjectsCollision(GeometryObject* a, GeometryObject* b) const
{
    if (!a || !b)
        return false;
    const Math::Matrix matrixA = a->GetWorldMatrix();
    const Math::Matrix matrixB = b->GetWorldMatrix();
    // Each hierarchy is kept with its mesh and built only after the mesh changed; when both
    // must be built, they are built side by side.
    if (a != b && !a->IsBoundBoxCalculated() && !b->IsBoundBoxCalculated()) {
        QFuture<void> buildB = QtConcurrent::run([b] { b->CalculateBoundBox(); });
        a->CalculateBoundBox();
        buildB.waitForFinished();
    }
    a->CalculateBoundBox();
    b->CalculateBoundBox();
    return CheckBoundBoxesCollision(a, a->GetBoundBox(), matrixA, b, b->GetBoundBox(), matrixB);
}

bool Geometry::CheckBoundBoxesCollision(const GeometryObject* a, const Math::BoundingBox& boxA,
                                        const Math::Matrix& matrixA, const GeometryObject* b,
                                        const Math::BoundingBox& boxB, const Math::Matrix& matrixB)
{
    PlacedBox placedA(boxA, matrixA);
    PlacedBox placedB(boxB, matrixB);
    return CollisionWalk(a, matrixA, b, matrixB).Collides(placedA, placedB);
}

} // namespace Tovo::Geometry
