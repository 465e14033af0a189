#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/TrianglePlanes.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Tovo::Geometry {

namespace {

// A face of a leaf placed by its object's matrix: its world corners and their box, widened by
// far more than the rounding of the face-against-face test, so that two faces whose boxes are
// apart can never be found to cross.
struct PlacedFace {
    Math::Point corners[3];
    float min[3];
    float max[3];
};

float Coordinate(const Math::Point& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// The boxes overlap in y and z (the sweep along x has matched them in x).
bool BoxesOverlap(const PlacedFace& a, const PlacedFace& b)
{
    return a.min[1] <= b.max[1] && b.min[1] <= a.max[1] && a.min[2] <= b.max[2] && b.min[2] <= a.max[2];
}

// A hierarchy box placed by its object's matrix, with its children and (for a leaf) its faces
// once the walk needed them: ranges in its side's lists of placed boxes and placed faces.
struct PlacedBox {
    PlacedBox(const Math::BoundingBox& source, const Math::Matrix& matrix, int boxDepth)
        : box(&source)
        , placement(source.Place(matrix))
        , depth(boxDepth)
    {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = high[axis] = Coordinate(placement.corners[0], axis);
            for (const Math::Point& corner : placement.corners) {
                low[axis] = std::min(low[axis], Coordinate(corner, axis));
                high[axis] = std::max(high[axis], Coordinate(corner, axis));
            }
        }
    }

    // Two placed boxes whose world boxes are apart cannot intersect; most pairs the walk
    // meets are told apart by this before the plane test.
    bool Intersects(const PlacedBox& other) const
    {
        for (int axis = 0; axis < 3; ++axis) {
            if (high[axis] < other.low[axis] || other.high[axis] < low[axis])
                return false;
        }
        return placement.Intersects(other.placement);
    }

    const Math::BoundingBox* box;
    Math::BoundingBox::Placement placement;
    // The world box of the placed corners.
    float low[3];
    float high[3];
    int depth;
    size_t firstChild = NotPlaced;
    size_t firstFace = NotPlaced;

    static constexpr size_t NotPlaced = SIZE_MAX;
};

// The lists one side of a walk fills. A collision test places most of two large meshes'
// faces; the lists keep their memory on their thread for the next test, because fresh memory
// of that size costs more than the test itself (the occlusion searches test thousands of
// times).
struct PlacementLists {
    std::vector<PlacedBox> boxes;
    std::vector<PlacedFace> faces;
    // A leaf's faces before sorting and their order by low x.
    std::vector<PlacedFace> unsorted;
    std::vector<uint32_t> order;
    // World positions of the vertices placed in the current walk: a vertex is placed once
    // though six faces use it. A vertex's position is current when its stamp is the walk's.
    std::vector<Math::Point> vertices;
    std::vector<uint32_t> stamps;
    uint32_t walk = 0;
};

// One object's side of a walk: the boxes and faces placed so far, kept until the walk ends
// because the walk meets the same boxes again and again.
class PlacedHierarchy
{
public:
    PlacedHierarchy(const GeometryObject* object, const Math::BoundingBox& root, const Math::Matrix& matrix,
                    PlacementLists& lists)
        : m_Object(object)
        , m_Matrix(matrix)
        , m_Boxes(lists.boxes)
        , m_Faces(lists.faces)
        , m_Unsorted(lists.unsorted)
        , m_Order(lists.order)
    {
        m_Boxes.clear();
        m_Faces.clear();
        m_Boxes.emplace_back(root, matrix, 0);
        const size_t vertexCount = static_cast<size_t>(std::max(object->GetVertexCount(), 0));
        if (++lists.walk == 0) {
            lists.stamps.assign(lists.stamps.size(), 0);
            lists.walk = 1;
        }
        if (lists.stamps.size() < vertexCount) {
            lists.stamps.resize(vertexCount, 0);
            lists.vertices.resize(vertexCount);
        }
        m_PlacedVertices = lists.vertices.data();
        m_Stamps = lists.stamps.data();
        m_Walk = lists.walk;
    }

    PlacedBox& Box(size_t index) { return m_Boxes[index]; }

    // The index of the box's first child; its children follow it in order.
    size_t FirstChild(size_t index)
    {
        if (m_Boxes[index].firstChild == PlacedBox::NotPlaced) {
            const size_t first = m_Boxes.size();
            const int depth = m_Boxes[index].depth + 1;
            for (const Math::BoundingBox& child : m_Boxes[index].box->children)
                m_Boxes.emplace_back(child, m_Matrix, depth);
            m_Boxes[index].firstChild = first;
        }
        return m_Boxes[index].firstChild;
    }

    // Places the leaf's faces in world space, sorted by the low x of their boxes, on first need.
    void PlaceFaces(size_t index)
    {
        PlacedBox& leaf = m_Boxes[index];
        if (leaf.firstFace != PlacedBox::NotPlaced)
            return;
        leaf.firstFace = m_Faces.size();
        const Vertex* vertices = m_Object->GetVertices();
        const Face* faces = m_Object->GetFaces();
        m_Unsorted.clear();
        for (int32_t f : leaf.box->faces) {
            PlacedFace placed;
            for (int k = 0; k < 3; ++k)
                placed.corners[k] = PlacedVertex(vertices, faces[f].corners[k]);
            for (int axis = 0; axis < 3; ++axis) {
                const auto [low, high] = std::minmax({Coordinate(placed.corners[0], axis), Coordinate(placed.corners[1], axis),
                                                      Coordinate(placed.corners[2], axis)});
                placed.min[axis] = Widened(low, -1.0f);
                placed.max[axis] = Widened(high, 1.0f);
            }
            m_Unsorted.push_back(placed);
        }
        m_Order.resize(m_Unsorted.size());
        for (uint32_t k = 0; k < m_Order.size(); ++k)
            m_Order[k] = k;
        std::sort(m_Order.begin(), m_Order.end(),
                  [this](uint32_t l, uint32_t r) { return m_Unsorted[l].min[0] < m_Unsorted[r].min[0]; });
        for (uint32_t k : m_Order)
            m_Faces.push_back(m_Unsorted[k]);
    }

    const PlacedFace* Faces(size_t index) const { return m_Faces.data() + m_Boxes[index].firstFace; }

private:
    const Math::Point& PlacedVertex(const Vertex* vertices, int32_t v)
    {
        if (m_Stamps[v] != m_Walk) {
            m_PlacedVertices[v] = vertices[v].position.Transform(m_Matrix);
            m_Stamps[v] = m_Walk;
        }
        return m_PlacedVertices[v];
    }

    // A box bound moved outwards by 1e-4 plus 1e-6 of its size: the crossing test works in
    // double on these float corners, so its rounding stays many orders of magnitude smaller.
    static float Widened(float value, float direction)
    {
        return value + direction * (1e-4f + 1e-6f * std::fabs(value));
    }

    const GeometryObject* m_Object;
    const Math::Matrix& m_Matrix;
    std::vector<PlacedBox>& m_Boxes;
    std::vector<PlacedFace>& m_Faces;
    std::vector<PlacedFace>& m_Unsorted;
    std::vector<uint32_t>& m_Order;
    Math::Point* m_PlacedVertices;
    uint32_t* m_Stamps;
    uint32_t m_Walk;
};

// One walk over two placed hierarchies. Two overlapping boxes are split where the hierarchy
// is coarser (a's first when both are as deep), and two overlapping leaves compare only the
// faces whose boxes overlap, found by a sweep along x.
class CollisionWalk
{
public:
    CollisionWalk(PlacedHierarchy& a, PlacedHierarchy& b)
        : m_A(a)
        , m_B(b)
    {
    }

    bool Collides(size_t a, size_t b)
    {
        const PlacedBox& boxA = m_A.Box(a);
        const PlacedBox& boxB = m_B.Box(b);
        if (!boxA.Intersects(boxB))
            return false;
        const size_t childrenA = boxA.box->children.size();
        const size_t childrenB = boxB.box->children.size();
        if (childrenA != 0 && (childrenB == 0 || boxA.depth <= boxB.depth)) {
            const size_t first = m_A.FirstChild(a);
            for (size_t child = first; child < first + childrenA; ++child) {
                if (Collides(child, b))
                    return true;
            }
            return false;
        }
        if (childrenB != 0) {
            const size_t first = m_B.FirstChild(b);
            for (size_t child = first; child < first + childrenB; ++child) {
                if (Collides(a, child))
                    return true;
            }
            return false;
        }
        const size_t facesA = boxA.box->faces.size();
        const size_t facesB = boxB.box->faces.size();
        if (facesA == 0 || facesB == 0)
            return false;
        m_A.PlaceFaces(a);
        m_B.PlaceFaces(b);
        return LeavesCollide(m_A.Faces(a), facesA, m_B.Faces(b), facesB);
    }

private:
    // Every pair of faces whose boxes overlap, a's face taking the role of the plane as the
    // face-against-face test defines it. The two lists are swept in order of their low x; a
    // face meets the faces of the other list that start before it ends.
    static bool LeavesCollide(const PlacedFace* facesA, size_t countA, const PlacedFace* facesB, size_t countB)
    {
        size_t i = 0;
        size_t j = 0;
        while (i < countA && j < countB) {
            if (facesA[i].min[0] <= facesB[j].min[0]) {
                const PlacedFace& a = facesA[i++];
                for (size_t k = j; k < countB && facesB[k].min[0] <= a.max[0]; ++k) {
                    if (BoxesOverlap(a, facesB[k]) && Cross(a, facesB[k]))
                        return true;
                }
            } else {
                const PlacedFace& b = facesB[j++];
                for (size_t k = i; k < countA && facesA[k].min[0] <= b.max[0]; ++k) {
                    if (BoxesOverlap(facesA[k], b) && Cross(facesA[k], b))
                        return true;
                }
            }
        }
        return false;
    }

    static bool Cross(const PlacedFace& a, const PlacedFace& b)
    {
        return TrianglePlanes(a.corners[0], a.corners[1], a.corners[2]).Crosses(b.corners);
    }

    PlacedHierarchy& m_A;
    PlacedHierarchy& m_B;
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
    static thread_local PlacementLists listsA;
    static thread_local PlacementLists listsB;
    PlacedHierarchy placedA(a, boxA, matrixA, listsA);
    PlacedHierarchy placedB(b, boxB, matrixB, listsB);
    return CollisionWalk(placedA, placedB).Collides(0, 0);
}

} // namespace Tovo::Geometry
