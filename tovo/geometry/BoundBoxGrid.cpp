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

// The lowest and highest coordinates of a few points along each axis, taken once for both
// tests of an item; an axis on which a coordinate is not a number is marked.
struct Extent {
    float low[3];
    float high[3];
    bool notANumber[3];

    // From the coordinates of count points along each axis (coordinates[axis][point]).
    Extent(const float coordinates[3][3], int count)
    {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = high[axis] = coordinates[axis][0];
            notANumber[axis] = false;
            for (int p = 0; p < count; ++p) {
                const float c = coordinates[axis][p];
                notANumber[axis] = notANumber[axis] | std::isnan(c);
                low[axis] = std::min(low[axis], c);
                high[axis] = std::max(high[axis], c);
            }
        }
    }
};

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
            m_Finite[axis] = std::isfinite(m_Cell[axis]) && std::isfinite(m_Min[axis]);
        }
        // The cells' boxes, made once for all the items handed down, and their corners along each
        // axis by cell index there (a cell's corners along an axis are those of every cell of its
        // index there).
        m_Boxes.reserve(CellCount());
        for (int i = 0; i < m_Count[0]; ++i)
            for (int j = 0; j < m_Count[1]; ++j)
                for (int k = 0; k < m_Count[2]; ++k)
                    m_Boxes.push_back(CellBox(i, j, k));
        for (int axis = 0; axis < 3; ++axis) {
            for (int index = 0; index < m_Count[axis]; ++index) {
                const Math::BoundingBox& cell = Box(axis == 0 ? index : 0, axis == 1 ? index : 0, axis == 2 ? index : 0);
                m_Low[axis].push_back(axis == 0 ? cell.min.x : axis == 1 ? cell.min.y : cell.min.z);
                m_High[axis].push_back(axis == 0 ? cell.max.x : axis == 1 ? cell.max.y : cell.max.z);
            }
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

    // The box of cell (i, j, k) as CellBox makes it.
    const Math::BoundingBox& Box(int i, int j, int k) const { return m_Boxes[CellId(i, j, k)]; }

    // Per cell along the axis from first to last: bit c set when corner c lies within the cell
    // along the axis (the axis's part of the cell's Contains), bit 3 when the three corners lie
    // beyond one side of it (the axis's part of its MayIntersectTriangle). A cell's corners
    // along an axis are those of every cell of its index there, as CellBox makes them.
    void AxisBits(int axis, const float corners[3], int first, int last, unsigned bits[]) const
    {
        const float* const lows = m_Low[axis].data();
        const float* const highs = m_High[axis].data();
        for (int index = first; index <= last; ++index) {
            const float low = lows[index];
            const float high = highs[index];
            // Each comparison made whatever the others give: the corners' places are not
            // foreseeable, and a guess that fails costs more than the tests it skips.
            unsigned value = 0;
            unsigned below = 1;
            unsigned above = 1;
            for (int c = 0; c < 3; ++c) {
                const float corner = corners[c];
                const unsigned within = static_cast<unsigned>(corner >= low - FLT_EPSILON)
                    & static_cast<unsigned>(corner <= high + FLT_EPSILON);
                value |= within << c;
                below &= static_cast<unsigned>(corner < low);
                above &= static_cast<unsigned>(corner > high);
            }
            bits[index] = value | (below | above) << 3;
        }
    }

    Math::BoundingBox CellBoxOfId(uint32_t id, int tag) const
    {
        const int k = static_cast<int>(id % static_cast<uint32_t>(m_Count[2]));
        const int j = static_cast<int>(id / static_cast<uint32_t>(m_Count[2]) % static_cast<uint32_t>(m_Count[1]));
        const int i = static_cast<int>(id / static_cast<uint32_t>(m_Count[2] * m_Count[1]));
        return CellBox(i, j, k, tag);
    }

    // The cells along the axis that coordinates from low to high may fall into, widened by the
    // slack, as first .. last: all of them when a coordinate is not a number (notANumber), and so
    // for every coordinate when the cells are not finite (a box with an infinite corner). True
    // when one cell holds them all clear of its borders by the slack, so that the cell's own
    // tests find them inside it and no other cell's can (never when a coordinate is not a number
    // or lies outside the grid).
    bool Span(int axis, float low, float high, bool notANumber, int& first, int& last) const
    {
        const int top = m_Count[axis] - 1;
        first = 0;
        last = top;
        if (notANumber)
            return false;
        const double from = (static_cast<double>(low) - m_Min[axis]) * m_Inverse[axis] - m_SlackCells[axis];
        const double to = (static_cast<double>(high) - m_Min[axis]) * m_Inverse[axis] + m_SlackCells[axis];
        // The positions are monotonic in the coordinate, so the lowest and the highest give the
        // range every coordinate between would give.
        if (m_Finite[axis]) {
            first = FloorClamp(from, 0, top);
            last = FloorClamp(to, top, top);
        }
        return from >= 0.0 && to < static_cast<double>(m_Count[axis]) && static_cast<int>(from) == static_cast<int>(to);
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
    // Cells and origin finite along the axis.
    bool m_Finite[3];
    std::vector<Math::BoundingBox> m_Boxes;
    // The cells' lower and upper corners along each axis, by cell index there.
    std::vector<float> m_Low[3];
    std::vector<float> m_High[3];
};

// The cells an item's extent may meet, axis by axis, and whether one cell holds it clear.
struct CellRange {
    int first[3];
    int last[3];
    // Per axis: one cell index there holds the item clear of its borders (first = last).
    bool clearAlong[3];
    bool clear = true;

    CellRange(const Grid& grid, const Extent& extent)
    {
        for (int axis = 0; axis < 3; ++axis) {
            clearAlong[axis] =
                grid.Span(axis, extent.low[axis], extent.high[axis], extent.notANumber[axis], first[axis], last[axis])
                && first[axis] == last[axis];
            clear = clearAlong[axis] && clear;
        }
    }
};

// Items handed to cells by a run of consecutive parent items, as (cell, item) entries in the
// order they were handed, with their number per cell, and the run's items that stay with the
// parent box. One list for all cells, so that a split grows no list per cell: each child's list
// is made at its full length.
struct HandedItems {
    // A cell (high half) and the item handed to it (low half), in one word so that an entry
    // is stored and read whole.
    using Entry = uint64_t;
    std::vector<Entry> handed;
    std::vector<uint32_t> cellCounts;
    std::vector<int32_t> kept;
    // Room for the run's face tests: one entry per cell index along each axis, x's first.
    std::vector<unsigned> axisBits;

    void Add(uint32_t cell, int32_t item)
    {
        handed.push_back(static_cast<Entry>(cell) << 32 | static_cast<uint32_t>(item));
    }
    static uint32_t CellOf(Entry entry) { return static_cast<uint32_t>(entry >> 32); }
    static int32_t ItemOf(Entry entry) { return static_cast<int32_t>(static_cast<uint32_t>(entry)); }
};

// Parent lists at least this long are handed down as runs on parallel threads (a large mesh's
// first split); shorter ones are not worth the threads.
constexpr size_t MinimumItemsPerRun = 50000;

// Calls body(from, to) over the runs: side by side when there are several, else at once (one
// run, as for every box below the first split, needs no asking for the cores).
template <typename Body>
void ForRuns(size_t runs, const Body& body)
{
    if (runs == 1)
        body(size_t(0), size_t(1));
    else
        Utils::ParallelSlabs(runs, 1, body);
}

// Hands every item of the list down to the grid's cells with handDown(item, run): the list cut
// into consecutive runs, side by side when it is long. The runs in list order.
template <typename HandDown>
std::vector<HandedItems> HandDownInRuns(const std::vector<int32_t>& items, size_t cellCount, const HandDown& handDown)
{
    const size_t runs = items.size() < 2 * MinimumItemsPerRun
        ? 1
        : std::min(Utils::Platform::WorkerThreads(), items.size() / MinimumItemsPerRun);
    std::vector<HandedItems> handed(runs);
    ForRuns(runs, [&](size_t from, size_t to) {
        for (size_t run = from; run < to; ++run) {
            const size_t begin = items.size() * run / runs;
            const size_t end = items.size() * (run + 1) / runs;
            HandedItems& result = handed[run];
            // Most items go to one cell; the rest grow the list a few times at most.
            result.handed.reserve(end - begin);
            for (size_t i = begin; i < end; ++i)
                handDown(items[i], result);
            result.cellCounts.assign(cellCount, 0);
            for (const HandedItems::Entry entry : result.handed)
                ++result.cellCounts[HandedItems::CellOf(entry)];
        }
    });
    return handed;
}

// The number of items the runs handed to each cell.
std::vector<uint32_t> CellItemCounts(const std::vector<HandedItems>& runs, size_t cellCount)
{
    std::vector<uint32_t> counts(cellCount, 0);
    for (const HandedItems& run : runs)
        for (size_t cell = 0; cell < cellCount; ++cell)
            counts[cell] += run.cellCounts[cell];
    return counts;
}

// The items the runs handed to the cells, written into the list of each cell's child box
// (childOf: index in children by cell; each list as long as its cell's items), runs in order,
// so that a child's list keeps the parent's order, as one run over the whole list gives it.
// Each run writes its own part of the lists, side by side with the others.
template <typename List>
void DealCellItems(const std::vector<HandedItems>& runs, size_t cellCount, const std::vector<uint32_t>& childOf,
                   std::vector<Math::BoundingBox>& children, List list)
{
    // Where each run's items of a cell start in the cell's list: after the earlier runs' items.
    std::vector<uint32_t> starts(runs.size() * cellCount, 0);
    for (size_t cell = 0; cell < cellCount; ++cell) {
        uint32_t start = 0;
        for (size_t run = 0; run < runs.size(); ++run) {
            starts[run * cellCount + cell] = start;
            start += runs[run].cellCounts[cell];
        }
    }
    ForRuns(runs.size(), [&](size_t from, size_t to) {
        for (size_t run = from; run < to; ++run) {
            uint32_t* const next = starts.data() + run * cellCount;
            for (const HandedItems::Entry entry : runs[run].handed) {
                const uint32_t cell = HandedItems::CellOf(entry);
                (children[childOf[cell]].*list)[next[cell]++] = HandedItems::ItemOf(entry);
            }
        }
    });
}

// The items that stayed with the parent, runs in order.
std::vector<int32_t> KeptItems(std::vector<HandedItems>& runs)
{
    if (runs.size() == 1)
        return std::move(runs.front().kept);
    size_t total = 0;
    for (const HandedItems& run : runs)
        total += run.kept.size();
    std::vector<int32_t> kept;
    kept.reserve(total);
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
    const size_t cellCount = grid.CellCount();

    std::vector<int32_t> parentVertices;
    parentVertices.swap(box.vertices);
    std::vector<HandedItems> vertexRuns = HandDownInRuns(parentVertices, cellCount, [&](int32_t vertex, HandedItems& run) {
        const Math::Point& p = vertices[vertex].position;
        const float coordinates[3][3] = {{p.x}, {p.y}, {p.z}};
        const CellRange range(grid, Extent(coordinates, 1));
        if (range.clear) {
            run.Add(grid.CellId(range.first[0], range.first[1], range.first[2]), vertex);
            return;
        }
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
    std::vector<HandedItems> faceRuns = HandDownInRuns(parentFaces, cellCount, [&](int32_t faceIndex, HandedItems& run) {
        const Face& face = faces[faceIndex];
        const Math::Point& p0 = vertices[face.corners[0]].position;
        const Math::Point& p1 = vertices[face.corners[1]].position;
        const Math::Point& p2 = vertices[face.corners[2]].position;
        const float coordinates[3][3] = {{p0.x, p1.x, p2.x}, {p0.y, p1.y, p2.y}, {p0.z, p1.z, p2.z}};
        // Most faces lie inside one cell, which the cell-by-cell tests below would find alone.
        const CellRange range(grid, Extent(coordinates, 3));
        if (range.clear) {
            run.Add(grid.CellId(range.first[0], range.first[1], range.first[2]), faceIndex);
            return;
        }
        // The cells' Contains and MayIntersectTriangle hold axis by axis, so they are taken once
        // per axis and cell index and joined per cell.
        run.axisBits.resize(static_cast<size_t>(grid.Count(0) + grid.Count(1) + grid.Count(2)));
        unsigned* const bits[3] = {run.axisBits.data(), run.axisBits.data() + grid.Count(0),
                                   run.axisBits.data() + grid.Count(0) + grid.Count(1)};
        for (int axis = 0; axis < 3; ++axis) {
            // Along an axis where one cell index holds the face clear of its borders, the three
            // corners lie within that index's cells there and beyond no side of them.
            if (range.clearAlong[axis])
                bits[axis][range.first[axis]] = 7u;
            else
                grid.AxisBits(axis, coordinates[axis], range.first[axis], range.last[axis], bits[axis]);
        }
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
    const std::vector<uint32_t> vertexCounts = CellItemCounts(vertexRuns, cellCount);
    const std::vector<uint32_t> faceCounts = CellItemCounts(faceRuns, cellCount);
    std::vector<uint32_t> childOf(cellCount, 0);
    const auto isFilled = [&](size_t cell) { return vertexCounts[cell] != 0 || faceCounts[cell] != 0; };
    size_t filled = 0;
    for (size_t cell = 0; cell < cellCount; ++cell)
        filled += isFilled(cell) ? 1 : 0;
    box.children.reserve(box.children.size() + filled);
    int tag = firstTag;
    for (size_t cell = 0; cell < cellCount; ++cell) {
        if (!isFilled(cell))
            continue;
        childOf[cell] = static_cast<uint32_t>(box.children.size());
        Math::BoundingBox child = grid.CellBoxOfId(static_cast<uint32_t>(cell), tag++);
        child.vertices.resize(vertexCounts[cell]);
        child.faces.resize(faceCounts[cell]);
        box.children.push_back(std::move(child));
    }
    DealCellItems(vertexRuns, cellCount, childOf, box.children, &Math::BoundingBox::vertices);
    DealCellItems(faceRuns, cellCount, childOf, box.children, &Math::BoundingBox::faces);
    return tag;
}

} // namespace Tovo::Geometry
