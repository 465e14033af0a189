#include "tovo/geometry/BoundBoxGrid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

namespace {

// The grid of one split. Cells are visited in creation order (x index outermost, then y,
// then z), and each item goes to the cells the sequential hand-down would give it to. To
// avoid testing every item against every cell, an item is tested only against the cells
// its coordinates fall into, widened by a slack that covers the rounding of the cell
// corners; the tests themselves are the box's own Contains and MayIntersectTriangle.
class Grid
{
public:
    Grid(const Math::Point& gridMin, const Math::Vector& gridSize, float cellSize, int minCells, int maxCells)
        : m_Origin(gridMin)
    {
        const float minimum[3] = {gridMin.x, gridMin.y, gridMin.z};
        const float size[3] = {gridSize.x, gridSize.y, gridSize.z};
        for (int axis = 0; axis < 3; ++axis) {
            m_Count[axis] = BoundBoxGridCellCount(size[axis], cellSize, minCells, maxCells);
            m_Cell[axis] = size[axis] / static_cast<float>(m_Count[axis]);
            m_Min[axis] = minimum[axis];
            m_Slack[axis] = 16.0 * FLT_EPSILON * (std::fabs(static_cast<double>(minimum[axis])) +
                                                  std::fabs(static_cast<double>(size[axis])))
                + 2.0 * FLT_EPSILON;
        }
    }

    int Count(int axis) const { return m_Count[axis]; }
    size_t CellCount() const
    {
        return static_cast<size_t>(m_Count[0]) * static_cast<size_t>(m_Count[1]) * static_cast<size_t>(m_Count[2]);
    }

    uint32_t CellId(int i, int j, int k) const
    {
        return static_cast<uint32_t>((i * m_Count[1] + j) * m_Count[2] + k);
    }

    Math::BoundingBox CellBox(int i, int j, int k, int tag = 0) const
    {
        const Math::Point cellMin = m_Origin
            + Math::Vector(static_cast<float>(i) * m_Cell[0], static_cast<float>(j) * m_Cell[1],
                           static_cast<float>(k) * m_Cell[2]);
        return Math::BoundingBox(cellMin, cellMin + Math::Vector(m_Cell[0], m_Cell[1], m_Cell[2]),
                                 tag);
    }

    Math::BoundingBox CellBoxOfId(uint32_t id, int tag) const
    {
        const int k = static_cast<int>(id % static_cast<uint32_t>(m_Count[2]));
        const int j = static_cast<int>(id / static_cast<uint32_t>(m_Count[2]) % static_cast<uint32_t>(m_Count[1]));
        const int i = static_cast<int>(id / static_cast<uint32_t>(m_Count[2] * m_Count[1]));
        return CellBox(i, j, k, tag);
    }

    // Widens [first, last] on one axis by the cells a coordinate may fall into; a coordinate
    // that is not a number may meet any cell, and so may every coordinate when the cells are
    // not finite (a box with an infinite corner).
    void Widen(int axis, float value, int& first, int& last) const
    {
        if (!std::isfinite(m_Cell[axis]) || !std::isfinite(m_Min[axis])) {
            first = 0;
            last = m_Count[axis] - 1;
            return;
        }
        const double position = (static_cast<double>(value) - m_Min[axis]) / m_Cell[axis];
        const double slack = m_Slack[axis] / m_Cell[axis];
        const int top = m_Count[axis] - 1;
        first = std::min(first, Clamp(std::floor(position - slack), 0, top));
        last = std::max(last, Clamp(std::floor(position + slack), top, top));
    }

private:
    // Cell index of a floored position, limited to 0 .. top; nanValue when not a number.
    static int Clamp(double index, int nanValue, int top)
    {
        if (std::isnan(index))
            return nanValue;
        if (index < 0.0)
            return 0;
        if (index > top)
            return top;
        return static_cast<int>(index);
    }

    Math::Point m_Origin;
    int m_Count[3];
    float m_Cell[3];
    float m_Min[3];
    double m_Slack[3];
};

struct CellRange {
    int first[3];
    int last[3];

    explicit CellRange(const Grid& grid)
        : first{grid.Count(0), grid.Count(1), grid.Count(2)}
        , last{-1, -1, -1}
    {
    }

    void Add(const Grid& grid, const Math::Point& p)
    {
        grid.Widen(0, p.x, first[0], last[0]);
        grid.Widen(1, p.y, first[1], last[1]);
        grid.Widen(2, p.z, first[2], last[2]);
    }
};

// Items handed to cells, in the order they were handed; Group arranges them by cell (a stable
// counting sort), so that each child's list keeps the parent's order.
class CellItems
{
public:
    void Add(uint32_t cell, int32_t item)
    {
        m_Cells.push_back(cell);
        m_Items.push_back(item);
    }

    // After Group, the items of cell c are grouped[start[c]] .. grouped[start[c + 1] − 1].
    void Group(size_t cellCount)
    {
        start.assign(cellCount + 1, 0);
        for (uint32_t cell : m_Cells)
            ++start[cell + 1];
        for (size_t c = 0; c < cellCount; ++c)
            start[c + 1] += start[c];
        grouped.resize(m_Items.size());
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (size_t k = 0; k < m_Items.size(); ++k)
            grouped[next[m_Cells[k]]++] = m_Items[k];
    }

    std::vector<size_t> start;
    std::vector<int32_t> grouped;

private:
    std::vector<uint32_t> m_Cells;
    std::vector<int32_t> m_Items;
};

} // namespace

int BoundBoxGridCellCount(float size, float cellSize, int minCells, int maxCells)
{
    const float cells = 1.0f + size / cellSize;
    if (!std::isfinite(cells) || cells < static_cast<float>(minCells))
        return minCells;
    if (cells >= static_cast<float>(maxCells))
        return maxCells;
    return static_cast<int>(cells);
}

int SplitBoundBoxIntoGrid(Math::BoundingBox& box, const Math::Point& gridMin,
                          const Math::Vector& gridSize, float cellSize, int firstTag,
                          const Vertex* vertices, const Face* faces, int minCells, int maxCells)
{
    const Grid grid(gridMin, gridSize, cellSize, minCells, maxCells);

    std::vector<int32_t> parentVertices;
    parentVertices.swap(box.vertices);
    CellItems vertexCells;
    for (int32_t vertex : parentVertices) {
        const Math::Point& p = vertices[vertex].position;
        CellRange range(grid);
        range.Add(grid, p);
        bool taken = false;
        for (int i = range.first[0]; i <= range.last[0] && !taken; ++i) {
            for (int j = range.first[1]; j <= range.last[1] && !taken; ++j) {
                for (int k = range.first[2]; k <= range.last[2] && !taken; ++k) {
                    if (grid.CellBox(i, j, k).Contains(p)) {
                        vertexCells.Add(grid.CellId(i, j, k), vertex);
                        taken = true;
                    }
                }
            }
        }
        if (!taken)
            box.vertices.push_back(vertex);
    }

    std::vector<int32_t> parentFaces;
    parentFaces.swap(box.faces);
    CellItems faceCells;
    for (int32_t faceIndex : parentFaces) {
        const Face& face = faces[faceIndex];
        const Math::Point& p0 = vertices[face.corners[0]].position;
        const Math::Point& p1 = vertices[face.corners[1]].position;
        const Math::Point& p2 = vertices[face.corners[2]].position;
        CellRange range(grid);
        range.Add(grid, p0);
        range.Add(grid, p1);
        range.Add(grid, p2);
        bool moved = false;
        for (int i = range.first[0]; i <= range.last[0] && !moved; ++i) {
            for (int j = range.first[1]; j <= range.last[1] && !moved; ++j) {
                for (int k = range.first[2]; k <= range.last[2] && !moved; ++k) {
                    const Math::BoundingBox cell = grid.CellBox(i, j, k);
                    const int inside = static_cast<int>(cell.Contains(p0))
                        + static_cast<int>(cell.Contains(p1)) + static_cast<int>(cell.Contains(p2));
                    if (inside == 3)
                        moved = true;
                    if (inside > 0 || cell.MayIntersectTriangle(p0, p1, p2))
                        faceCells.Add(grid.CellId(i, j, k), faceIndex);
                }
            }
        }
        if (!moved)
            box.faces.push_back(faceIndex);
    }

    // One child per cell that received anything, in cell order; cells that received nothing
    // are the children dropped at once, which take no tag.
    const size_t cellCount = grid.CellCount();
    vertexCells.Group(cellCount);
    faceCells.Group(cellCount);
    int tag = firstTag;
    for (size_t cell = 0; cell < cellCount; ++cell) {
        const size_t vertexBegin = vertexCells.start[cell], vertexEnd = vertexCells.start[cell + 1];
        const size_t faceBegin = faceCells.start[cell], faceEnd = faceCells.start[cell + 1];
        if (vertexBegin == vertexEnd && faceBegin == faceEnd)
            continue;
        Math::BoundingBox child = grid.CellBoxOfId(static_cast<uint32_t>(cell), tag++);
        child.vertices.assign(vertexCells.grouped.begin() + static_cast<std::ptrdiff_t>(vertexBegin),
                              vertexCells.grouped.begin() + static_cast<std::ptrdiff_t>(vertexEnd));
        child.faces.assign(faceCells.grouped.begin() + static_cast<std::ptrdiff_t>(faceBegin),
                           faceCells.grouped.begin() + static_cast<std::ptrdiff_t>(faceEnd));
        box.children.push_back(std::move(child));
    }
    return tag;
}

} // namespace Tovo::Geometry
