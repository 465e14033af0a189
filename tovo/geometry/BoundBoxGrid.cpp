#include "tovo/geometry/BoundBoxGrid.h"

#include "tovo/utils/ParallelSlabs.h"
#include "tovo/utils/Platform.h"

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
            const double slack = 16.0 * FLT_EPSILON * (std::fabs(static_cast<double>(minimum[axis])) +
                                                       std::fabs(static_cast<double>(size[axis])))
                + 2.0 * FLT_EPSILON;
            // In cells: the reciprocal's rounding is some 1e-16 of a position of at most a few
            // cells, far below the slack.
            m_Inverse[axis] = 1.0 / m_Cell[axis];
            m_SlackCells[axis] = slack * m_Inverse[axis];
        }
        // The cells' boxes, made once for all the items handed down.
        m_Boxes.reserve(CellCount());
        for (int i = 0; i < m_Count[0]; ++i)
            for (int j = 0; j < m_Count[1]; ++j)
                for (int k = 0; k < m_Count[2]; ++k)
                    m_Boxes.push_back(CellBox(i, j, k));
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

    // The box of cell (i, j, k) as CellBox makes it.
    const Math::BoundingBox& Box(int i, int j, int k) const { return m_Boxes[CellId(i, j, k)]; }

    // Per cell along the axis from first to last: bit c set when corner c lies within the cell
    // along the axis (the axis's part of the cell's Contains), bit 3 when the three corners lie
    // beyond one side of it (the axis's part of its MayIntersectTriangle). A cell's corners
    // along an axis are those of every cell of its index there, as CellBox makes them.
    void AxisBits(int axis, const float corners[3], int first, int last, unsigned bits[]) const
    {
        for (int index = first; index <= last; ++index) {
            const Math::BoundingBox& cell = Box(axis == 0 ? index : 0, axis == 1 ? index : 0, axis == 2 ? index : 0);
            const float low = axis == 0 ? cell.min.x : axis == 1 ? cell.min.y : cell.min.z;
            const float high = axis == 0 ? cell.max.x : axis == 1 ? cell.max.y : cell.max.z;
            unsigned value = 0;
            for (int c = 0; c < 3; ++c)
                if (corners[c] >= low - FLT_EPSILON && corners[c] <= high + FLT_EPSILON)
                    value |= 1u << c;
            if ((corners[0] < low && corners[1] < low && corners[2] < low) ||
                (corners[0] > high && corners[1] > high && corners[2] > high))
                value |= 8u;
            bits[index] = value;
        }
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
        const double position = (static_cast<double>(value) - m_Min[axis]) * m_Inverse[axis];
        const double slack = m_SlackCells[axis];
        const int top = m_Count[axis] - 1;
        first = std::min(first, FloorClamp(position - slack, 0, top));
        last = std::max(last, FloorClamp(position + slack, top, top));
    }

    // The cell along the axis that holds every coordinate from low to high clear of its borders
    // by the slack, so that the cell's own tests find them inside it and no other cell's can;
    // -1 when there is none (a border in between or near, a coordinate outside the grid or not
    // a number, cells that are not finite).
    int CellHoldingClear(int axis, float low, float high) const
    {
        const double first = (static_cast<double>(low) - m_Min[axis]) * m_Inverse[axis] - m_SlackCells[axis];
        const double last = (static_cast<double>(high) - m_Min[axis]) * m_Inverse[axis] + m_SlackCells[axis];
        if (!(first >= 0.0) || !(last < static_cast<double>(m_Count[axis])))
            return -1;
        const int cell = static_cast<int>(first);
        return static_cast<int>(last) == cell ? cell : -1;
    }

    // The one cell that holds the points clear of its borders, as CellHoldingClear on each axis;
    // false when there is none.
    bool CellHoldingClear(const Math::Point* points, int count, uint32_t& cell) const
    {
        const auto coordinate = [](const Math::Point& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
        int index[3];
        for (int axis = 0; axis < 3; ++axis) {
            float low = coordinate(points[0], axis);
            float high = low;
            for (int p = 0; p < count; ++p) {
                const float c = coordinate(points[p], axis);
                if (std::isnan(c))
                    return false;
                low = std::min(low, c);
                high = std::max(high, c);
            }
            index[axis] = CellHoldingClear(axis, low, high);
            if (index[axis] < 0)
                return false;
        }
        cell = CellId(index[0], index[1], index[2]);
        return true;
    }

private:
    // The cell index of a position (its floor), limited to 0 .. top; nanValue when not a
    // number. Within 0 .. top + 1 truncation is the floor, so no rounding call is made.
    static int FloorClamp(double position, int nanValue, int top)
    {
        if (std::isnan(position))
            return nanValue;
        if (position < 0.0)
            return 0;
        if (position >= static_cast<double>(top))
            return top;
        return static_cast<int>(position);
    }

    Math::Point m_Origin;
    int m_Count[3];
    float m_Cell[3];
    float m_Min[3];
    double m_Inverse[3];
    double m_SlackCells[3];
    std::vector<Math::BoundingBox> m_Boxes;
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

    // The cells of a triangle's corners: widening is monotonic in the coordinate, so along
    // each axis the lowest and the highest coordinate give the range the three would give
    // (all of it when one is not a number).
    void Add(const Grid& grid, const Math::Point& p0, const Math::Point& p1, const Math::Point& p2)
    {
        const float coordinates[3][3] = {{p0.x, p1.x, p2.x}, {p0.y, p1.y, p2.y}, {p0.z, p1.z, p2.z}};
        for (int axis = 0; axis < 3; ++axis) {
            const float* c = coordinates[axis];
            if (std::isnan(c[0]) || std::isnan(c[1]) || std::isnan(c[2])) {
                first[axis] = 0;
                last[axis] = grid.Count(axis) - 1;
                continue;
            }
            const auto [low, high] = std::minmax({c[0], c[1], c[2]});
            grid.Widen(axis, low, first[axis], last[axis]);
            grid.Widen(axis, high, first[axis], last[axis]);
        }
    }
};

// Items handed to cells by a run of consecutive parent items, in the order they were handed,
// and the run's items that stay with the parent box.
struct HandedItems {
    std::vector<uint32_t> cells;
    std::vector<int32_t> items;
    std::vector<int32_t> kept;
    // Room for the run's face tests: one entry per cell index along each axis, x's first.
    std::vector<unsigned> axisBits;

    void Add(uint32_t cell, int32_t item)
    {
        cells.push_back(cell);
        items.push_back(item);
    }
};

// Parent lists at least this long are handed down as runs on parallel threads (a large mesh's
// first split); shorter ones are not worth the threads.
constexpr size_t MinimumItemsPerRun = 50000;

// Hands every item of the list down with handDown(item, run): the list cut into consecutive
// runs, side by side when it is long. The runs in list order.
template <typename HandDown>
std::vector<HandedItems> HandDownInRuns(const std::vector<int32_t>& items, const HandDown& handDown)
{
    const size_t runs = items.size() < 2 * MinimumItemsPerRun
        ? 1
        : std::min(Utils::Platform::WorkerThreads(), items.size() / MinimumItemsPerRun);
    std::vector<HandedItems> handed(runs);
    Utils::ParallelSlabs(runs, 1, [&](size_t from, size_t to) {
        for (size_t run = from; run < to; ++run) {
            const size_t begin = items.size() * run / runs;
            const size_t end = items.size() * (run + 1) / runs;
            // Most items go to one cell.
            handed[run].cells.reserve(end - begin);
            handed[run].items.reserve(end - begin);
            for (size_t i = begin; i < end; ++i)
                handDown(items[i], handed[run]);
        }
    });
    return handed;
}

// The items of the runs arranged by cell (a stable counting sort over the runs in order), so
// that each child's list keeps the parent's order, as one run over the whole list gives them.
class CellItems
{
public:
    CellItems(const std::vector<HandedItems>& runs, size_t cellCount)
    {
        start.assign(cellCount + 1, 0);
        size_t total = 0;
        for (const HandedItems& run : runs) {
            for (uint32_t cell : run.cells)
                ++start[cell + 1];
            total += run.items.size();
        }
        for (size_t c = 0; c < cellCount; ++c)
            start[c + 1] += start[c];
        grouped.resize(total);
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (const HandedItems& run : runs) {
            for (size_t k = 0; k < run.items.size(); ++k)
                grouped[next[run.cells[k]]++] = run.items[k];
        }
    }

    // The items of cell c are grouped[start[c]] .. grouped[start[c + 1] − 1].
    std::vector<size_t> start;
    std::vector<int32_t> grouped;
};

// The items that stayed with the parent, runs in order.
std::vector<int32_t> KeptItems(const std::vector<HandedItems>& runs)
{
    std::vector<int32_t> kept;
    for (const HandedItems& run : runs)
        kept.insert(kept.end(), run.kept.begin(), run.kept.end());
    return kept;
}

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
    const std::vector<HandedItems> vertexRuns = HandDownInRuns(parentVertices, [&](int32_t vertex, HandedItems& run) {
        const Math::Point& p = vertices[vertex].position;
        uint32_t clear = 0;
        if (grid.CellHoldingClear(&p, 1, clear)) {
            run.Add(clear, vertex);
            return;
        }
        CellRange range(grid);
        range.Add(grid, p);
        for (int i = range.first[0]; i <= range.last[0]; ++i) {
            for (int j = range.first[1]; j <= range.last[1]; ++j) {
                for (int k = range.first[2]; k <= range.last[2]; ++k) {
                    if (grid.Box(i, j, k).Contains(p)) {
                        run.Add(grid.CellId(i, j, k), vertex);
                        return;
                    }
                }
            }
        }
        run.kept.push_back(vertex);
    });
    box.vertices = KeptItems(vertexRuns);

    std::vector<int32_t> parentFaces;
    parentFaces.swap(box.faces);
    const std::vector<HandedItems> faceRuns = HandDownInRuns(parentFaces, [&](int32_t faceIndex, HandedItems& run) {
        const Face& face = faces[faceIndex];
        const Math::Point& p0 = vertices[face.corners[0]].position;
        const Math::Point& p1 = vertices[face.corners[1]].position;
        const Math::Point& p2 = vertices[face.corners[2]].position;
        // Most faces lie inside one cell, which the cell-by-cell tests below would find alone.
        const Math::Point corners[3] = {p0, p1, p2};
        uint32_t clear = 0;
        if (grid.CellHoldingClear(corners, 3, clear)) {
            run.Add(clear, faceIndex);
            return;
        }
        CellRange range(grid);
        range.Add(grid, p0, p1, p2);
        // The cells' Contains and MayIntersectTriangle hold axis by axis, so they are taken once
        // per axis and cell index and joined per cell.
        const float coordinates[3][3] = {{p0.x, p1.x, p2.x}, {p0.y, p1.y, p2.y}, {p0.z, p1.z, p2.z}};
        run.axisBits.resize(static_cast<size_t>(grid.Count(0) + grid.Count(1) + grid.Count(2)));
        unsigned* const bits[3] = {run.axisBits.data(), run.axisBits.data() + grid.Count(0),
                                   run.axisBits.data() + grid.Count(0) + grid.Count(1)};
        for (int axis = 0; axis < 3; ++axis)
            grid.AxisBits(axis, coordinates[axis], range.first[axis], range.last[axis], bits[axis]);
        for (int i = range.first[0]; i <= range.last[0]; ++i) {
            for (int j = range.first[1]; j <= range.last[1]; ++j) {
                for (int k = range.first[2]; k <= range.last[2]; ++k) {
                    const unsigned x = bits[0][i], y = bits[1][j], z = bits[2][k];
                    const unsigned within = x & y & z & 7u;
                    const bool apart = ((x | y | z) & 8u) != 0;
                    if (within != 0 || !apart)
                        run.Add(grid.CellId(i, j, k), faceIndex);
                    // All three corners inside: the face moves to this cell.
                    if (within == 7u)
                        return;
                }
            }
        }
        run.kept.push_back(faceIndex);
    });
    box.faces = KeptItems(faceRuns);

    // One child per cell that received anything, in cell order; cells that received nothing
    // are the children dropped at once, which take no tag.
    const size_t cellCount = grid.CellCount();
    const CellItems vertexCells(vertexRuns, cellCount);
    const CellItems faceCells(faceRuns, cellCount);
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
