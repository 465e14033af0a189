#include "tovo/geometry/GeometryObject.h"

#include "tovo/geometry/BoundBoxGrid.h"
#include "tovo/geometry/CollisionTree.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/utils/Log.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace Tovo::Geometry {

namespace {

// Cell sizes of the first two levels of the hierarchy; deeper levels halve the second.
constexpr float FirstLevelCellSize = 40.0f;
constexpr float SecondLevelCellSize = 20.0f;
// Depth of the halving levels below the second (cells 10, 5 and 2.5).
constexpr int DeeperLevels = 3;
// Margin added around the object's box on every side before the first split, so that the
// grid's rounding never leaves a vertex on the box's own border outside every cell.
constexpr float FirstLevelMargin = 0.001f;
// Cells along each axis below the first level. There a box is one cell of its parent, which is
// 40 units for any mesh under 280 units, so the table's count is 4 anyway; a mesh reaching a
// stray far vertex has far larger first-level cells, and its deeper grids, which separate
// nothing but the faces that reach out, get no more cells than an ordinary mesh's.
constexpr int DeeperLevelGridCells = 4;
// Boxes with fewer vertices or fewer faces are not worth another level.
constexpr size_t MinimumSplitCount = 50;
// Meshes with fewer faces build their hierarchy on the calling thread.
constexpr int MinimumParallelFaces = 20000;
// The priority of freeing a hierarchy that was replaced: below the default of the builds.
constexpr int LeftoverPriority = -1;

// Cells along each axis of a first-level grid at least.
constexpr int MinimumGridCells = 4;

// Cells along each axis of the first-level grid at most: a grid of more cells than items
// separates nothing, so a small mesh reaching a stray far vertex gets no more cells along an
// axis than the cube root of its faces or vertices, whichever are more, and an ordinary mesh
// (under 280 units, or of 512 items and more) is not held back.
int FirstLevelCellLimit(int vertexCount, int faceCount)
{
    const auto items = static_cast<double>(std::max({vertexCount, faceCount, 0}));
    const auto root = static_cast<int>(std::cbrt(items));
    return std::clamp(root, MinimumGridCells, MaxBoundBoxGridCells);
}

bool IsWorthSplitting(const Math::BoundingBox& box)
{
    return box.vertices.size() >= MinimumSplitCount && box.faces.size() >= MinimumSplitCount;
}

// Empties the root's lists. A large mesh's hierarchy holds some hundred thousand lists, which
// a worker thread frees after the work queued before it: the caller, which is about to build
// the new hierarchy, does not wait for them.
void EmptyHierarchy(Math::BoundingBox& root, bool parallel)
{
    auto children = std::make_shared<std::vector<Math::BoundingBox>>();
    children->swap(root.children);
    root.vertices.clear();
    root.faces.clear();
    if (parallel && !children->empty())
        QThreadPool::globalInstance()->start([children]() mutable { children.reset(); }, LeftoverPriority);
}

} // namespace

void GeometryObject::CalculateBoundBox()
{
    if (IsBoundBoxCalculated())
        return;
    m_BoundBoxCalculated = true;
    m_BoundBoxGeneration = m_MeshGeneration;
    DropCollisionTree();

    Math::BoundingBox& root = m_BoundingBox;
    EmptyHierarchy(root, m_FaceCount >= MinimumParallelFaces);
    // The grid covers the vertices as they are, whatever box an edit left behind.
    UpdateBoundingBox();
    QElapsedTimer timer;
    timer.start();
    Utils::WriteLog("Calculate bound box %d faces %d vertices", m_FaceCount, m_VertexCount);

    root.vertices.resize(static_cast<size_t>(std::max(m_VertexCount, 0)));
    std::iota(root.vertices.begin(), root.vertices.end(), 0);
    root.faces.resize(static_cast<size_t>(std::max(m_FaceCount, 0)));
    std::iota(root.faces.begin(), root.faces.end(), 0);
    // A coordinate that is no finite number (a damaged file) has no place in any grid: the
    // hierarchy stays the root alone, and the collision tests refuse the object.
    m_BoundBoxFinite = std::all_of(m_Vertices.get(), m_Vertices.get() + m_VertexCount, [](const Vertex& vertex) {
        return std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y) && std::isfinite(vertex.position.z);
    });
    if (!m_BoundBoxFinite) {
        Utils::WriteLog("GeometryObject::CalculateBoundBox vertex coordinates are not finite: no hierarchy (1)");
        return;
    }

    Math::Point gridMin = root.min;
    gridMin -= Math::Vector(FirstLevelMargin, FirstLevelMargin, FirstLevelMargin);
    const Math::Vector gridSize = Math::Vector(root.max, root.min)
        + Math::Vector(2.0f * FirstLevelMargin, 2.0f * FirstLevelMargin, 2.0f * FirstLevelMargin);
    const int firstLevelTag = SplitBoundBoxIntoGrid(root, gridMin, gridSize, FirstLevelCellSize, root.tag + 1,
                                                    m_Vertices.get(), m_Faces.get(), MinimumGridCells,
                                                    FirstLevelCellLimit(m_VertexCount, m_FaceCount));

    // Each box's subtree depends on that box and its first tag alone, so the subtrees are built
    // side by side: each first-level box's second-level split and then the deeper levels of its
    // second-level boxes, with no wait for the other first-level boxes in between. The largest
    // first-level boxes go first, so that none is left alone at the end (a jaw has only a
    // handful of first-level boxes, and they are not worth the threads for a small mesh).
    const auto splitChild = [&](size_t index) {
        Math::BoundingBox& child = root.children[index];
        if (!IsWorthSplitting(child))
            return;
        const int secondLevelTag = SplitBoundBoxIntoGrid(child, child.min, Math::Vector(child.max, child.min),
                                                         SecondLevelCellSize, firstLevelTag, m_Vertices.get(),
                                                         m_Faces.get(), DeeperLevelGridCells, DeeperLevelGridCells);
        for (Math::BoundingBox& grandchild : child.children)
            SplitBoundBox(grandchild, SecondLevelCellSize * 0.5f, secondLevelTag, DeeperLevels);
    };
    std::vector<size_t> children(root.children.size());
    std::iota(children.begin(), children.end(), 0);
    std::stable_sort(children.begin(), children.end(), [&root](size_t l, size_t r) {
        return root.children[l].faces.size() > root.children[r].faces.size();
    });
    if (m_FaceCount >= MinimumParallelFaces && children.size() > 1)
        QtConcurrent::blockingMap(children, splitChild);
    else
        std::for_each(children.begin(), children.end(), splitChild);

    Utils::WriteLog("Bound box calculated in %d ms", static_cast<int>(timer.elapsed()));
}

void GeometryObject::SplitBoundBox(Math::BoundingBox& box, float cellSize, int tag, int depth)
{
    if (depth == 0 || !IsWorthSplitting(box))
        return;
    const int childTag = SplitBoundBoxIntoGrid(box, box.min, Math::Vector(box.max, box.min), cellSize, tag,
                                               m_Vertices.get(), m_Faces.get(), DeeperLevelGridCells,
                                               DeeperLevelGridCells);
    for (Math::BoundingBox& child : box.children)
        SplitBoundBox(child, cellSize * 0.5f, childTag, depth - 1);
}

void GeometryObject::ResetBoundBox()
{
    EmptyHierarchy(m_BoundingBox, m_FaceCount >= MinimumParallelFaces);
    DropCollisionTree();
    m_BoundBoxCalculated = false;
}

void GeometryObject::DropCollisionTree()
{
    const std::lock_guard<std::mutex> lock(m_CollisionTreeMutex);
    m_CollisionTree.reset();
}

std::shared_ptr<const CollisionTree> GeometryObject::GetCollisionTree() const
{
    if (!IsBoundBoxCalculated())
        return nullptr;
    const std::lock_guard<std::mutex> lock(m_CollisionTreeMutex);
    if (!m_CollisionTree) {
        m_CollisionTree = std::make_shared<const CollisionTree>(m_BoundingBox, m_Vertices.get(), m_Faces.get(),
                                                                m_FaceCount >= MinimumParallelFaces);
    }
    return m_CollisionTree;
}

} // namespace Tovo::Geometry
