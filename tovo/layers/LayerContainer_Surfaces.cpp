#include "tovo/layers/LayerContainer.h"

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainerResizer.h"
#include "tovo/layers/LayerFilterMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/layers/LayerPool.h"
#include "tovo/layers/PackedBitPlanes.h"
#include "tovo/math/Color.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/utils/LargeArray.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/ParallelSlabs.h"
#include "tovo/utils/Platform.h"
#include "tovo/utils/Progress.h"
#include "tovo/utils/WorkerPool.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tovo::Layers {

using Tovo::Geometry::Face;
using Tovo::Geometry::Vertex;

namespace {

// The six faces of a voxel in the order they are visited: column - 1, column + 1, row - 1,
// row + 1, previous slice, next slice.
constexpr int FaceDirections = 6;

// Corners of one voxel face as (column edge, row edge, slice edge) offsets from the voxel, in the
// order in which its two triangles first use them (so that new corners get their indices in
// triangle order), and the two triangles as positions in that list. Seen from outside the
// selected voxels the corners of every triangle run clockwise, as every mesh of the scene does
// (the scene's x axis is mirrored).
struct FaceCorners {
    std::uint8_t corner[4][3];
    std::uint8_t triangle[2][3];
};

// Column step from a voxel to the neighbour across each face.
constexpr int ColumnStep[FaceDirections] = {-1, 1, 0, 0, 0, 0};

constexpr FaceCorners FaceTable[FaceDirections] = {
    // column - 1: (c, r, s+1) (c, r, s) (c, r+1, s) | (c, r+1, s+1) (c, r, s+1) (c, r+1, s)
    {{{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}}, {{0, 1, 2}, {3, 0, 2}}},
    // column + 1: (c+1, r, s+1) (c+1, r+1, s) (c+1, r, s) | (c+1, r, s+1) (c+1, r+1, s+1) (c+1, r+1, s)
    {{{1, 0, 1}, {1, 1, 0}, {1, 0, 0}, {1, 1, 1}}, {{0, 1, 2}, {0, 3, 1}}},
    // row - 1: (c, r, s+1) (c+1, r, s) (c, r, s) | (c, r, s+1) (c+1, r, s+1) (c+1, r, s)
    {{{0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {1, 0, 1}}, {{0, 1, 2}, {0, 3, 1}}},
    // row + 1: (c, r+1, s+1) (c, r+1, s) (c+1, r+1, s) | (c+1, r+1, s+1) (c, r+1, s+1) (c+1, r+1, s)
    {{{0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}}, {{0, 1, 2}, {3, 0, 2}}},
    // previous slice: (c, r+1, s) (c, r, s) (c+1, r, s) | (c+1, r+1, s) (c, r+1, s) (c+1, r, s)
    {{{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}, {3, 0, 2}}},
    // next slice: (c, r+1, s+1) (c+1, r, s+1) (c, r, s+1) | (c, r+1, s+1) (c+1, r+1, s+1) (c+1, r, s+1)
    {{{0, 1, 1}, {1, 0, 1}, {0, 0, 1}, {1, 1, 1}}, {{0, 1, 2}, {0, 3, 1}}},
};

// Walks the exposed faces of slices begin .. end - 1 of a stack of bit planes (the last plane
// all clear) in the order slice, row, column, face direction, and calls visit(direction, column,
// row, slice) for each; endPlane(slice) after each slice. A whole word of voxels whose six
// neighbours are all set is skipped at once, so the interior of a large selection costs a few
// word operations.
template <typename Visit, typename EndPlane>
void SweepVoxelFaces(const std::vector<std::uint32_t*>& planes, std::size_t begin, std::size_t end,
                     std::uint32_t width, std::uint32_t height,
                     const std::vector<std::uint32_t>& firstColumn,
                     const std::vector<std::uint32_t>& lastColumn, Visit&& visit, EndPlane&& endPlane)
{
    const std::size_t count = std::size_t(width) * height;
    const std::int64_t words = static_cast<std::int64_t>(count / 32 + 1);
    const std::uint32_t* none = planes.back();
    for (std::size_t s = begin; s < end; ++s) {
        const std::uint32_t* plane = planes[s];
        const std::uint32_t* prev = s == 0 ? none : planes[s - 1];
        const std::uint32_t* next = s + 1 == planes.size() ? none : planes[s + 1];
        for (std::int64_t k = 0; k < words; ++k) {
            const std::uint32_t bits = plane[k];
            if (bits == 0)
                continue;
            const std::int64_t base = k * 32;
            // Neighbour bits at each voxel's position; the first and last columns have no
            // in-row neighbour on their outer side.
            const std::uint32_t left = ((bits << 1) | (k > 0 ? plane[k - 1] >> 31 : 0u)) & ~firstColumn[k];
            const std::uint32_t right = ((bits >> 1) | (k + 1 < words ? plane[k + 1] << 31 : 0u)) & ~lastColumn[k];
            const std::uint32_t up = Bits32(plane, words, base - width);
            const std::uint32_t down = Bits32(plane, words, base + width);
            const std::uint32_t before = prev[k];
            const std::uint32_t after = next[k];
            const std::uint32_t exposed = bits & ~(left & right & up & down & before & after);
            for (std::uint32_t m = exposed; m != 0; m &= m - 1) {
                const unsigned p = static_cast<unsigned>(__builtin_ctz(m));
                const std::size_t i = static_cast<std::size_t>(base) + p;
                const std::uint32_t r = static_cast<std::uint32_t>(i / width);
                const std::uint32_t c = static_cast<std::uint32_t>(i - std::size_t(r) * width);
                const std::uint32_t sl = static_cast<std::uint32_t>(s);
                if (!((left >> p) & 1u))
                    visit(0, c, r, sl);
                if (!((right >> p) & 1u))
                    visit(1, c, r, sl);
                if (!((up >> p) & 1u))
                    visit(2, c, r, sl);
                if (!((down >> p) & 1u))
                    visit(3, c, r, sl);
                if (!((before >> p) & 1u))
                    visit(4, c, r, sl);
                if (!((after >> p) & 1u))
                    visit(5, c, r, sl);
            }
        }
        endPlane(static_cast<std::uint32_t>(s));
    }
}

// Per word of a width x height plane: the bits that lie in the first (and the last) column of
// their row; false when the memory cannot be had.
bool ColumnMasks(std::uint32_t width, std::uint32_t height, std::vector<std::uint32_t>& first,
                 std::vector<std::uint32_t>& last)
{
    const std::size_t count = std::size_t(width) * height;
    try {
        first.assign(count / 32 + 1, 0u);
        last.assign(count / 32 + 1, 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t r = 0; r < height; ++r) {
        const std::size_t a = r * width, b = a + width - 1;
        first[a >> 5] |= 1u << (a & 31);
        last[b >> 5] |= 1u << (b & 31);
    }
    return true;
}

// The two slice-edge maps of a sweep: the map of edge s and the map of edge s + 1.
struct EdgeMaps {
    LayerContainer::IsoVertexMap maps[2];

    // Puts the maps of worker w of workers in a block of entries, all zero, that holds first the
    // first sheets of all the workers' maps, then the second ones (which only the corners where
    // two cones touch reach, so that those pages are seldom written).
    void Reset(std::uint32_t width, std::uint32_t height, std::int32_t* block, std::size_t w, std::size_t workers)
    {
        const std::size_t sheet = LayerContainer::IsoVertexMap::EntryCount(width, height) / 2;
        for (std::size_t m = 0; m < 2; ++m)
            maps[m].Reset(width, height, block + (2 * w + m) * sheet, 2 * workers * sheet);
    }
    // Empties the maps for a slab whose sweep starts with the corners of index from on: those
    // of its first edge that the slab before made (from on) and its own (next on).
    void Restart(std::int32_t from, std::int32_t next)
    {
        maps[0].Restart(from);
        maps[1].Restart(next);
    }
    LayerContainer::IsoVertexMap& Of(std::uint32_t edge, std::uint32_t slice)
    {
        return maps[edge == slice ? 0 : 1];
    }
    // The map of edge s + 1 becomes the map of edge s; the other one is emptied for edge s + 2.
    void Advance(std::int32_t next)
    {
        std::swap(maps[0], maps[1]);
        maps[1].Restart(next);
    }
};

// The corners met so far on the two slice edges of the plane being counted, one bit per corner
// and sheet, laid out as the places of a vertex map: small enough to stay in the core's cache
// while the slab is swept.
class CornerBits {
public:
    // Sizes the bits for a grid of width x height cells, every corner clear; false when out of
    // memory.
    bool Reset(std::uint32_t width, std::uint32_t height)
    {
        m_stride = width + 1;
        m_sheetSize = std::size_t(width + 1) * (height + 1);
        m_words = (2 * m_sheetSize + 31) / 32;
        try {
            m_bits.assign(2 * m_words, 0u);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_edge[0] = m_bits.data();
        m_edge[1] = m_bits.data() + m_words;
        m_lower = 0;
        return true;
    }
    // The place of corner (x, y) in the given sheet of an edge.
    std::uint32_t Place(std::uint32_t x, std::uint32_t y, std::uint32_t sheet) const
    {
        return static_cast<std::uint32_t>(x + std::size_t(y) * m_stride + sheet * m_sheetSize);
    }
    // Sets the corner at place on the plane's lower (or upper) edge; true when it was clear.
    bool Add(std::uint32_t place, bool upper)
    {
        std::uint32_t& word = m_edge[upper ? 1 - m_lower : m_lower][place >> 5];
        const std::uint32_t bit = 1u << (place & 31);
        // Most corners are met again: those leave the word unwritten.
        if (word & bit)
            return false;
        word |= bit;
        return true;
    }
    // The upper edge becomes the lower one of the next plane; the other one is cleared.
    void Advance()
    {
        std::fill_n(m_edge[m_lower], m_words, 0u);
        m_lower = 1 - m_lower;
    }

private:
    std::vector<std::uint32_t> m_bits;
    std::uint32_t* m_edge[2] = {nullptr, nullptr};
    std::size_t m_stride = 0, m_sheetSize = 0, m_words = 0, m_lower = 0;
};

// The grid corners of a stack's slice edges around which the voxel faces form two cones that
// touch at the corner: six of the eight voxels around the corner selected, the two clear ones at
// opposite ends of a diagonal. The thinning cannot part such cones (it only clears voxels, and
// clearing one of the six leaves the clear voxels meeting along an edge), so each cone takes a
// corner of its own: sheet 1 for the faces of the clear voxel in the corner's column, sheet 0
// for the other one and for every corner that is not pinched. The flags of an edge are found
// from the planes when they are first asked for and listed in found when it has pinched
// corners; or, with known, taken from such a list.
class PinchedCorners {
public:
    using Edges = LayerContainer::PinchedEdges;

    PinchedCorners(const std::vector<std::uint32_t*>& planes, std::uint32_t width, std::uint32_t height,
                   const std::vector<std::uint32_t>& firstColumn, Edges* found, const Edges* known)
        : m_planes(planes), m_width(width), m_height(height), m_firstColumn(firstColumn), m_found(found),
          m_known(known)
    {
    }

    // Whether no corner of slice s's two edges is pinched, so that its faces need no sheets
    // (false too when the flags cannot be had: Sheet then reports it).
    bool Quiet(std::uint32_t s)
    {
        if (s != m_slice) {
            m_slice = s;
            const Edge* lower = Of(s);
            m_quiet = lower && !lower->any;
            if (m_quiet) {
                const Edge* upper = Of(s + 1);
                m_quiet = upper && !upper->any;
            }
        }
        return m_quiet;
    }

    // The sheet of corner (x, y) on slice edge z for a face between a selected voxel and the
    // clear voxel in column clearColumn; false when out of memory.
    bool Sheet(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t clearColumn, std::uint32_t& sheet)
    {
        sheet = 0;
        // Outside the volume every voxel is clear: a corner on its sides has four clear voxels.
        if (x == 0 || y == 0 || x >= m_width || y >= m_height)
            return true;
        const Edge* edge = Of(z);
        if (!edge)
            return false;
        const std::size_t i = std::size_t(y) * m_width + x;
        if (edge->any && (edge->flags[i >> 5] >> (i & 31)) & 1u)
            sheet = clearColumn == x ? 1 : 0;
        return true;
    }

private:
    // The flags of one slice edge: bit y x width + x for corner (x, y), in the edge's own
    // storage or in the list of known edges.
    struct Edge {
        std::int64_t z = -1;
        bool any = false;
        const std::uint32_t* flags = nullptr;
        std::vector<std::uint32_t> storage;
    };

    // The flags of edge z, found when neither of the last two edges asked for is z.
    const Edge* Of(std::uint32_t z)
    {
        for (const Edge& edge : m_edges)
            if (edge.z == z)
                return &edge;
        Edge& edge = m_edges[m_edges[0].z < m_edges[1].z ? 0 : 1];
        edge.z = z;
        if (m_known) {
            const auto listed = std::find_if(m_known->begin(), m_known->end(),
                                             [z](const auto& known) { return known.first == z; });
            edge.any = listed != m_known->end();
            edge.flags = edge.any ? listed->second.data() : nullptr;
            return &edge;
        }
        const std::int64_t words = static_cast<std::int64_t>(std::size_t(m_width) * m_height / 32 + 1);
        try {
            edge.storage.resize(std::size_t(words));
        } catch (const std::bad_alloc&) {
            edge.z = -1;
            return nullptr;
        }
        edge.any = false;
        edge.flags = edge.storage.data();
        const std::uint32_t* below = z == 0 ? m_planes.back() : m_planes[z - 1];
        const std::uint32_t* above = z < m_planes.size() ? m_planes[z] : m_planes.back();
        const std::int64_t w = m_width;
        for (std::int64_t k = 0; k < words; ++k) {
            // The two clear voxels of a pinched corner lie on a diagonal, so of the two at word
            // k's own bits (one each side of the slice edge) one is set: words clear in both
            // planes have no pinched corner.
            if ((below[k] | above[k]) == 0) {
                edge.storage[std::size_t(k)] = 0;
                continue;
            }
            // The eight voxels around the corners of word k, numbered column + 2 row + 4 slice
            // (0: the one before the corner in all three).
            std::uint32_t v[8];
            for (int slice = 0; slice < 2; ++slice) {
                const std::uint32_t* plane = slice ? above : below;
                v[4 * slice + 0] = Bits32(plane, words, k * 32 - w - 1);
                v[4 * slice + 1] = Bits32(plane, words, k * 32 - w);
                v[4 * slice + 2] = Bits32(plane, words, k * 32 - 1);
                v[4 * slice + 3] = plane[k];
            }
            std::uint32_t pinched = 0;
            for (int a = 0; a < 4; ++a) {
                std::uint32_t others = ~0u;
                for (int j = 0; j < 8; ++j)
                    if (j != a && j != 7 - a)
                        others &= v[j];
                pinched |= ~v[a] & ~v[7 - a] & others;
            }
            // Bits of the first column stand for corners on the volume's side.
            pinched &= ~m_firstColumn[std::size_t(k)];
            edge.storage[std::size_t(k)] = pinched;
            edge.any = edge.any || pinched != 0;
        }
        if (edge.any && m_found) {
            try {
                m_found->emplace_back(z, edge.storage);
            } catch (const std::bad_alloc&) {
                edge.z = -1;
                return nullptr;
            }
        }
        return &edge;
    }

    const std::vector<std::uint32_t*>& m_planes;
    std::uint32_t m_width, m_height;
    const std::vector<std::uint32_t>& m_firstColumn;
    Edges* m_found;
    const Edges* m_known;
    Edge m_edges[2];
    std::uint32_t m_slice = UINT32_MAX;
    bool m_quiet = false;
};

// Writes every word of the bit plane of a width x height slice with the bit of every sample in
// lo + 1 .. hi set (the samples that the window lo .. hi keeps and that differ from its low end),
// laid out as CreateLayerBitBuffer lays it out.
void WriteWindowBits(const std::uint16_t* samples, std::uint16_t lo, std::uint16_t hi, std::uint32_t width,
                     std::uint32_t height, std::uint32_t* plane)
{
    const std::size_t count = std::size_t(width) * height;
    const std::size_t words = count / 32 + 1;
    // One unsigned compare per sample: v - lo - 1 wraps above the span for v <= lo.
    const std::uint16_t span = static_cast<std::uint16_t>(hi - lo);
    if (span == 0) {
        std::fill(plane, plane + words, 0u);
        return;
    }
    std::size_t w = 0;
#if defined(__SSE2__)
    // 32 samples to a word: d = v - (lo + 1) wrapping, selected when d <= span - 1, which is
    // when the saturating difference d - (span - 1) is 0.
    const __m128i base = _mm_set1_epi16(static_cast<short>(lo + 1));
    const __m128i last = _mm_set1_epi16(static_cast<short>(span - 1));
    const __m128i zero = _mm_setzero_si128();
    const auto select8 = [&](const std::uint16_t* p) {
        const __m128i d = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), base);
        return _mm_cmpeq_epi16(_mm_subs_epu16(d, last), zero);
    };
    for (; (w + 1) * 32 <= count; ++w) {
        const std::uint16_t* p = samples + w * 32;
        const int low = _mm_movemask_epi8(_mm_packs_epi16(select8(p), select8(p + 8)));
        const int high = _mm_movemask_epi8(_mm_packs_epi16(select8(p + 16), select8(p + 24)));
        plane[w] = std::uint32_t(low) | std::uint32_t(high) << 16;
    }
#endif
    for (; w < words; ++w) {
        const std::size_t end = std::min(count, w * 32 + 32);
        std::uint32_t word = 0;
        for (std::size_t i = w * 32; i < end; ++i)
            word |= std::uint32_t(static_cast<std::uint16_t>(samples[i] - lo - 1) < span) << (i & 31);
        plane[w] = word;
    }
}

// Where a block of bits lies in a packed plane of width bits a row and words words: its first
// row and column.
struct BitBlock {
    std::size_t width, words, row, column;
};

// Copies a columns x rows block of bits from the packed plane `from` into the cleared bits of
// the packed plane `to`, 32 bits a step.
void CopyBitBlock(const std::uint32_t* from, const BitBlock& source, std::uint32_t* to, const BitBlock& target,
                  std::size_t columns, std::size_t rows)
{
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t j = 0; j < columns; j += 32) {
            const std::size_t bitCount = std::min<std::size_t>(32, columns - j);
            const std::size_t s = (source.row + r) * source.width + source.column + j;
            std::uint32_t bits = Bits32(from, static_cast<std::int64_t>(source.words), static_cast<std::int64_t>(s));
            if (bitCount < 32)
                bits &= (1u << bitCount) - 1u;
            const std::size_t d = (target.row + r) * target.width + target.column + j;
            to[d >> 5] |= bits << (d & 31);
            if ((d & 31) != 0 && (d >> 5) + 1 < target.words)
                to[(d >> 5) + 1] |= bits >> (32 - (d & 31));
        }
}

// The planes of a stack (the last one all clear, standing for the outside too) inside a clear
// margin of one voxel, where they are thinned as FilterBitmaps does: the thinning leaves the
// outermost rows and columns of its planes as they are, so a selection that reaches the sides
// of the volume could otherwise keep voxels that meet only along an edge or at a corner there,
// which makes edges of four faces and vertices where two surfaces touch. The wide planes are as
// large as the stack, so they are taken on huge pages; each plane is put in by the thread that
// has just made it, while it is still in that core's cache.
class MarginPlanes {
public:
    // The words of one plane of width x height voxels inside its margin.
    static std::size_t OuterWords(std::uint32_t width, std::uint32_t height)
    {
        return (std::size_t(width) + 2) * (std::size_t(height) + 2) / 32 + 1;
    }
    // Room for count planes of width x height voxels; false when out of memory.
    bool Reset(std::size_t count, std::uint32_t width, std::uint32_t height)
    {
        m_width = width;
        m_height = height;
        m_words = std::size_t(width) * height / 32 + 1;
        m_outerWidth = std::size_t(width) + 2;
        m_outerWords = OuterWords(width, height);
        m_wide = Tovo::Utils::NewLargeArray<std::uint32_t>(m_outerWords * count);
        if (!m_wide) {
            Tovo::Utils::WriteLog("LayerContainer::BuildVoxelSurface memory error (%u)", width);
            return false;
        }
        m_planes.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            m_planes[i] = m_wide.get() + i * m_outerWords;
        return true;
    }
    // Puts plane i inside its margin.
    void Put(std::size_t i, const std::uint32_t* plane)
    {
        std::fill(m_planes[i], m_planes[i] + m_outerWords, 0u);
        CopyBitBlock(plane, Inner(), m_planes[i], Outer(), m_width, m_height);
    }
    // Clears plane i.
    void Clear(std::size_t i) { std::fill(m_planes[i], m_planes[i] + m_outerWords, 0u); }
    // Thins the planes put in and writes them back into planes, side by side, then gives back
    // the wide planes' memory; false when out of memory. Until the planes are written, the
    // thinning keeps its copies of the wide planes in them, each OuterWords from the one before.
    bool ThinInto(const std::vector<std::uint32_t*>& planes)
    {
        if (!LayerContainer::FilterBitmaps(m_planes, m_planes.back(), std::uint32_t(m_outerWidth), m_height + 2,
                                           planes.front()))
            return false;
        Tovo::Utils::ParallelSlabs(m_planes.size(), 1, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                std::fill(planes[i], planes[i] + m_words, 0u);
                CopyBitBlock(m_planes[i], Outer(), planes[i], Inner(), m_width, m_height);
            }
        });
        m_planes.clear();
        m_wide.reset();
        return true;
    }

private:
    BitBlock Inner() const { return {m_width, m_words, 0, 0}; }
    BitBlock Outer() const { return {m_outerWidth, m_outerWords, 1, 1}; }

    std::uint32_t m_width = 0, m_height = 0;
    std::size_t m_words = 0, m_outerWidth = 0, m_outerWords = 0;
    std::unique_ptr<std::uint32_t[]> m_wide;
    std::vector<std::uint32_t*> m_planes;
};

// Appends a corner a slab makes on its end edge, its place and the slab's index of it, to the
// list for the slab after it; false when out of memory.
bool ListCorner(std::vector<std::pair<std::uint32_t, std::int32_t>>& list, std::uint32_t place, std::int32_t index)
{
    try {
        list.emplace_back(place, index);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Steps a progress when there is one, steps times.
void StepProgress(Tovo::Utils::Progress* progress, std::size_t steps = 1)
{
    for (std::size_t i = 0; progress && i < steps; ++i)
        progress->Step();
}

// Consecutive slabs of planes: slabCount of them, or with none asked two per worker thread
// (each taken by the next thread that is free, so that a thread the system keeps waiting holds
// the others up for half its share) of at least 8 planes each (a slab looks up its first
// corners in the plane before it, which is worth it only over a few planes). Never more slabs
// than planes, so none is empty.
LayerContainer::VoxelFaceSlabs SplitIntoSlabs(std::size_t planes, std::size_t slabCount)
{
    constexpr std::size_t minimumPlanes = 8;
    const std::size_t wanted =
        slabCount ? slabCount : std::min(2 * Tovo::Utils::Platform::WorkerThreads(), planes / minimumPlanes);
    const std::size_t slabs = std::clamp<std::size_t>(wanted, 1, std::max<std::size_t>(planes, 1));
    LayerContainer::VoxelFaceSlabs result(slabs);
    for (std::size_t k = 0; k < slabs; ++k) {
        result[k].begin = static_cast<std::uint32_t>(planes * k / slabs);
        result[k].end = static_cast<std::uint32_t>(planes * (k + 1) / slabs);
    }
    return result;
}

// The number of threads ForEachSlab runs slabs slabs on.
std::size_t SlabWorkers(std::size_t slabs)
{
    return std::min(Tovo::Utils::Platform::WorkerThreads(), slabs);
}

// Calls work(k, worker) for every slab k, the slabs taken in order, each by the next thread
// that is free; worker numbers the thread (below SlabWorkers), so that a thread can keep what
// it has made for one slab for the next one it takes. True when every call was.
template <typename Work>
bool ForEachSlab(std::size_t slabs, const Work& work)
{
    if (slabs == 0)
        return true;
    std::vector<char> done(slabs, 0);
    std::atomic<std::size_t> next{0}, workers{0};
    Tovo::Utils::WorkerPool::Run(SlabWorkers(slabs) - 1, [&] {
        const std::size_t worker = workers++;
        for (std::size_t k = next++; k < slabs; k = next++)
            done[k] = work(k, worker) ? 1 : 0;
    });
    return std::all_of(done.begin(), done.end(), [](char ok) { return ok != 0; });
}

// The surface grid: the half extents of the volume and the cell size.
struct IsoGrid {
    float originX, originY, originZ, scaleX, scaleY, scaleZ;
};

// What GetOrCreateIsoVertex does, inline, for the sweep that asks it for every corner of every
// face.
inline std::int32_t IsoVertex(const IsoGrid& grid, std::uint32_t x, std::uint32_t y, std::uint32_t z,
                              LayerContainer::IsoVertexMap& map, Vertex* vertices, std::int32_t& count,
                              std::uint32_t sheet)
{
    std::int32_t& entry = map.indices[x + std::size_t(y) * map.stride + sheet * map.secondSheet];
    if (entry > map.first)
        return entry - 1;
    vertices[count] = Vertex(Tovo::Math::Point(grid.originX - static_cast<float>(x) * grid.scaleX,
                                               static_cast<float>(y) * grid.scaleY - grid.originY,
                                               grid.originZ - static_cast<float>(z) * grid.scaleZ));
    entry = count + 1;
    return count++;
}

} // namespace

std::size_t LayerContainer::IsoVertexMap::EntryCount(std::uint32_t width, std::uint32_t height)
{
    return 2 * std::size_t(width + 1) * (height + 1);
}

bool LayerContainer::IsoVertexMap::Reset(std::uint32_t width, std::uint32_t height)
{
    storage = Tovo::Utils::NewZeroedArray<std::int32_t>(EntryCount(width, height));
    Reset(width, height, storage.get(), EntryCount(width, height) / 2);
    if (!storage)
        entries = 0;
    return storage != nullptr;
}

void LayerContainer::IsoVertexMap::Reset(std::uint32_t width, std::uint32_t height, std::int32_t* sheets,
                                         std::size_t second)
{
    stride = width + 1;
    sheetSize = std::size_t(width + 1) * (height + 1);
    secondSheet = second;
    first = 0;
    indices = sheets;
    entries = EntryCount(width, height);
}

void LayerContainer::AddIsoVertexKey(std::uint32_t x, std::uint32_t y, IsoVertexMap& map,
                                     std::int32_t& counter, std::uint32_t sheet) const
{
    std::int32_t& entry = map.indices[x + std::size_t(y) * map.stride + sheet * map.secondSheet];
    if (entry <= map.first)
        entry = ++counter;
}

std::int32_t LayerContainer::GetOrCreateIsoVertex(std::uint32_t x, std::uint32_t y, std::uint32_t z,
                                                  IsoVertexMap& map, Vertex* vertices,
                                                  std::int32_t& count, std::uint32_t sheet) const
{
    return IsoVertex(IsoGrid{m_fIsoOriginX, m_fIsoOriginY, m_fIsoOriginZ, m_fIsoScaleX, m_fIsoScaleY, m_fIsoScaleZ},
                     x, y, z, map, vertices, count, sheet);
}

void LayerContainer::SetIsoGrid(float originX, float originY, float originZ, float scaleX,
                                float scaleY, float scaleZ)
{
    m_fIsoOriginX = originX;
    m_fIsoOriginY = originY;
    m_fIsoOriginZ = originZ;
    m_fIsoScaleX = scaleX;
    m_fIsoScaleY = scaleY;
    m_fIsoScaleZ = scaleZ;
}

bool LayerContainer::CountVoxelFaces(const std::vector<std::uint32_t*>& planes, std::uint32_t width,
                                     std::uint32_t height, VoxelFaceSlabs& slabs, std::int32_t& triangles,
                                     std::int32_t& vertices, std::size_t slabCount) const
{
    triangles = 0;
    vertices = 0;
    std::vector<std::uint32_t> firstColumn, lastColumn;
    if (planes.empty() || width == 0 || height == 0 || !ColumnMasks(width, height, firstColumn, lastColumn)) {
        Tovo::Utils::WriteLog("LayerContainer::CountVoxelFaces memory error (%u)", width);
        return false;
    }
    slabs = SplitIntoSlabs(planes.size(), slabCount);
    const bool counted = ForEachSlab(slabs.size(), [&](std::size_t k, std::size_t) {
        VoxelFaceSlab& slab = slabs[k];
        CornerBits corners;
        if (!corners.Reset(width, height))
            return false;
        PinchedCorners pinched(planes, width, height, firstColumn, &slab.pinchedEdges, nullptr);
        bool ok = true;
        // The slab's own corners counted so far; those it makes on its end edge are listed with
        // their indices for the slab after it.
        std::int32_t counter = 0;
        const bool listEnd = k + 1 < slabs.size();
        const auto addCorners = [&](int direction, std::uint32_t c, std::uint32_t r, std::uint32_t s, bool count) {
            const bool quiet = pinched.Quiet(s);
            for (const auto& corner : FaceTable[direction].corner) {
                if (!count && !corner[2])
                    continue;
                std::uint32_t sheet = 0;
                if (!quiet)
                    ok = pinched.Sheet(c + corner[0], r + corner[1], s + corner[2], c + ColumnStep[direction], sheet) && ok;
                const std::uint32_t place = corners.Place(c + corner[0], r + corner[1], sheet);
                if (!corners.Add(place, corner[2] != 0) || !count)
                    continue;
                if (listEnd && corner[2] && s + 1 == slab.end)
                    ok = ListCorner(slab.endCorners, place, counter) && ok;
                ++counter;
            }
        };
        // The corners the slab before makes on this slab's first edge are its own: they are
        // marked here and not counted.
        if (slab.begin > 0)
            SweepVoxelFaces(
                planes, slab.begin - 1, slab.begin, width, height, firstColumn, lastColumn,
                [&](int direction, std::uint32_t c, std::uint32_t r, std::uint32_t s) {
                    addCorners(direction, c, r, s, false);
                },
                [&](std::uint32_t) { corners.Advance(); });
        SweepVoxelFaces(
            planes, slab.begin, slab.end, width, height, firstColumn, lastColumn,
            [&](int direction, std::uint32_t c, std::uint32_t r, std::uint32_t s) {
                addCorners(direction, c, r, s, true);
                ++slab.faces;
            },
            [&](std::uint32_t) { corners.Advance(); });
        slab.vertices = counter;
        return ok;
    });
    StepProgress(m_pProgress, planes.size());
    if (!counted) {
        Tovo::Utils::WriteLog("LayerContainer::CountVoxelFaces memory error (%u)", width);
        return false;
    }
    std::int64_t faces = 0, corners = 0;
    for (const VoxelFaceSlab& slab : slabs) {
        faces += slab.faces;
        corners += slab.vertices;
    }
    // Face indices are 32-bit: a selection beyond that is refused rather than wrapped.
    if (faces * 2 > INT32_MAX || corners > INT32_MAX) {
        Tovo::Utils::WriteLog("LayerContainer::CountVoxelFaces too many faces (%lld)",
                              static_cast<long long>(faces));
        return false;
    }
    triangles = static_cast<std::int32_t>(faces * 2);
    vertices = static_cast<std::int32_t>(corners);
    return true;
}

bool LayerContainer::BuildVoxelFaces(const std::vector<std::uint32_t*>& planes, std::uint32_t width,
                                     std::uint32_t height, const VoxelFaceSlabs& slabs, Face* faces,
                                     Vertex* vertices, Tovo::Math::Color* colors,
                                     const Tovo::Measurements::AirwaysMeasurement* airways) const
{
    std::vector<std::uint32_t> firstColumn, lastColumn;
    if (planes.empty() || width == 0 || height == 0 || slabs.empty() ||
        !ColumnMasks(width, height, firstColumn, lastColumn)) {
        Tovo::Utils::WriteLog("LayerContainer::BuildVoxelFaces memory error (%u)", width);
        return false;
    }
    // Where each slab's triangles and corners start: one sweep over the stack would have written
    // those of the slabs before it first.
    std::vector<std::int64_t> firstFace(slabs.size() + 1, 0), firstVertex(slabs.size() + 1, 0);
    for (std::size_t k = 0; k < slabs.size(); ++k) {
        firstFace[k + 1] = firstFace[k] + slabs[k].faces * 2;
        firstVertex[k + 1] = firstVertex[k] + slabs[k].vertices;
    }
    const IsoGrid grid{m_fIsoOriginX, m_fIsoOriginY, m_fIsoOriginZ, m_fIsoScaleX, m_fIsoScaleY, m_fIsoScaleZ};
    // Each thread keeps its edge maps from one slab to the next, so that only as many maps are
    // made as there are threads, all in one block on huge pages: most of a map's pages are
    // written, so a fault per small page would cost more than the whole sweep. The slab that
    // follows the thread's last one takes the maps as that one left them: the map of its first
    // edge holds the corners that slab made there, with higher indices than any the thread made
    // before. After any other slab the thread's maps hold indices below those of the slab
    // before, so restarting them above those empties them.
    const std::size_t workers = SlabWorkers(slabs.size());
    const auto block =
        Tovo::Utils::NewZeroedLargeArray<std::int32_t>(2 * workers * IsoVertexMap::EntryCount(width, height));
    std::vector<EdgeMaps> edgeMaps(block ? workers : 0);
    std::vector<std::size_t> lastSlab(edgeMaps.size(), SIZE_MAX);
    for (std::size_t w = 0; w < edgeMaps.size(); ++w)
        edgeMaps[w].Reset(width, height, block.get(), w, workers);
    const bool built = block && ForEachSlab(slabs.size(), [&](std::size_t k, std::size_t worker) {
        const VoxelFaceSlab& slab = slabs[k];
        EdgeMaps& edges = edgeMaps[worker];
        if (k == 0 || lastSlab[worker] + 1 != k)
            edges.Restart(static_cast<std::int32_t>(k > 0 ? firstVertex[k - 1] : 0),
                          static_cast<std::int32_t>(firstVertex[k]));
        lastSlab[worker] = k;
        // The first edge's corners made by the slab before, at their places in the arrays.
        if (k > 0) {
            IsoVertexMap& first = edges.maps[0];
            for (const auto& [place, own] : slabs[k - 1].endCorners) {
                if (place >= first.entries)
                    return false;
                first.At(place) = static_cast<std::int32_t>(firstVertex[k - 1] + own) + 1;
            }
        }
        PinchedCorners pinched(planes, width, height, firstColumn, nullptr, &slab.pinchedEdges);
        bool ok = true;
        std::int32_t count = static_cast<std::int32_t>(firstVertex[k]);
        Face* face = faces + firstFace[k];
        SweepVoxelFaces(
            planes, slab.begin, slab.end, width, height, firstColumn, lastColumn,
            [&](int direction, std::uint32_t c, std::uint32_t r, std::uint32_t s) {
                const FaceCorners& table = FaceTable[direction];
                const std::int32_t before = count;
                std::int32_t index[4];
                const bool quiet = pinched.Quiet(s);
                for (int j = 0; j < 4; ++j) {
                    const auto& corner = table.corner[j];
                    std::uint32_t sheet = 0;
                    if (!quiet)
                        ok = pinched.Sheet(c + corner[0], r + corner[1], s + corner[2], c + ColumnStep[direction], sheet) && ok;
                    index[j] = IsoVertex(grid, c + corner[0], r + corner[1], s + corner[2],
                                         edges.Of(s + corner[2], s), vertices, count, sheet);
                    // The colour depends on the corner's position only, so a corner is coloured
                    // once, when it is made, rather than for every triangle that uses it.
                    if (colors && airways && index[j] >= before)
                        airways->ColorPoint(vertices[index[j]].position, colors[index[j]]);
                }
                for (const auto& triangle : table.triangle) {
                    *face = Face(index[triangle[0]], index[triangle[1]], index[triangle[2]]);
                    face++->flags = Face::SmoothFlag;
                }
            },
            [&](std::uint32_t) { edges.Advance(count); });
        // A stack that changed since it was counted would write past the slab's share.
        return ok && count == firstVertex[k + 1] && face == faces + firstFace[k + 1];
    });
    StepProgress(m_pProgress, planes.size());
    if (!built)
        Tovo::Utils::WriteLog("LayerContainer::BuildVoxelFaces sweep failed (%u)", width);
    return built;
}

Tovo::Geometry::Geometry* LayerContainer::CreateIsoSurface(int objectId, const std::wstring& name,
                                                           const Tovo::Math::Matrix& matrix, int quality)
{
    m_nJobValue = quality;
    return RunSurfaceJob(JobIsoSurface, objectId, name, matrix);
}

Tovo::Geometry::Geometry* LayerContainer::CreateIsoSurfaceFromMask(
    int objectId, const std::wstring& name, LayerMaskContainer* maskSet,
    const Tovo::Math::Matrix& matrix, Tovo::Measurements::AirwaysMeasurement* airways)
{
    m_pJobMaskSet = maskSet;
    m_pJobAirways = airways;
    return RunSurfaceJob(JobMaskSurface, objectId, name, matrix);
}

Tovo::Geometry::Geometry* LayerContainer::RunSurfaceJob(JobKind kind, int objectId, const std::wstring& name,
                                                        const Tovo::Math::Matrix& matrix)
{
    m_nJobObjectId = objectId;
    m_strJobObjectName = name;
    m_JobMatrix = matrix;
    m_pJobResult = nullptr;
    RunJob(kind, QCoreApplication::translate("LayerContainer", "Creating 3D object").toStdWString());
    return m_pJobResult;
}

Tovo::Geometry::Geometry* LayerContainer::CreateIsoSurfaceGeometry()
{
    QElapsedTimer timer;
    timer.start();
    const Layer* firstLayer = GetLayer(0);
    if (!firstLayer)
        return nullptr;
    std::uint32_t width = firstLayer->GetWidth();
    std::uint32_t height = firstLayer->GetHeight();
    std::uint32_t count = GetLayerCount();
    const std::uint16_t lo = m_Parameters->m_nVolumeRangeLow;
    const std::uint16_t hi = m_Parameters->m_nVolumeRangeHigh;
    const int quality = m_nJobValue;

    SetIsoGrid(width * m_fVoxelSizeX * 0.5f, height * m_fVoxelSizeY * 0.5f, count * m_fVoxelSizeZ * 0.5f,
               m_fVoxelSizeX, m_fVoxelSizeY, m_fVoxelSizeZ);
    LayerContainerResizer resizer;
    const bool resample = quality >= 0 && quality <= 2;
    if (resample) {
        static const float factors[3] = {2.0f, 1.5f, 1.0f};
        const float cell = (m_fVoxelSizeX + m_fVoxelSizeY + m_fVoxelSizeZ) / 3.0f * factors[quality];
        // Voxel sizes that sum to nothing would make the cell counts infinite.
        if (!(cell > 0.0f) || !std::isfinite(cell)) {
            Tovo::Utils::WriteLog("LayerContainer::CreateIsoSurfaceGeometry bad voxel size (%d)", quality);
            return nullptr;
        }
        width = static_cast<std::uint32_t>(m_fVoxelSizeX / cell * width);
        height = static_cast<std::uint32_t>(m_fVoxelSizeY / cell * height);
        count = static_cast<std::uint32_t>(m_fVoxelSizeZ / cell * count);
        SetIsoGrid(m_fIsoOriginX, m_fIsoOriginY, m_fIsoOriginZ, cell, cell, cell);
        resizer.Setup(this, width, height, count);
    }

    // A voxel is selected when the window keeps its sample and the sample differs from the
    // window's low end (what a range filter to lo followed by a bit plane keyed by lo selects),
    // computed in one pass over the samples. A window whose ends are swapped selects nothing.
    const std::uint16_t top = hi < lo ? lo : hi;
    const auto selectSlice = [&](std::uint32_t slice, Layer* scratch, std::uint32_t* plane) {
        const Layer* layer = resample ? (resizer.Resample(slice, *scratch) ? scratch : nullptr) : GetLayer(slice);
        if (!layer || layer->GetWidth() != width || layer->GetHeight() != height || !layer->GetData())
            return false;
        WriteWindowBits(layer->GetData(), lo, top, width, height, plane);
        return true;
    };
    // The object is named after the window in display units.
    m_strJobObjectName = std::to_wstring(int(lo) - 32768) + L" " + std::to_wstring(int(hi) - 32768);
    return BuildVoxelSurface(width, height, count, firstLayer->GetBitsStored(), m_strJobObjectName, resample,
                             selectSlice, nullptr, quality != 4, timer);
}

Tovo::Geometry::Geometry* LayerContainer::CreateMaskGeometry()
{
    QElapsedTimer timer;
    timer.start();
    if (!m_pJobAirways)
        return nullptr;
    const Layer* firstLayer = GetLayer(0);
    if (!firstLayer)
        return nullptr;
    LayerMaskContainer* maskSet = m_pJobMaskSet ? m_pJobMaskSet : (m_vecMasks.empty() ? nullptr : m_vecMasks.front());
    if (!maskSet) {
        Tovo::Utils::WriteLog("LayerContainer::CreateMaskGeometry no mask set (%u)", GetLayerCount());
        return nullptr;
    }
    const std::uint32_t width = firstLayer->GetWidth();
    const std::uint32_t height = firstLayer->GetHeight();
    const std::uint32_t count = GetLayerCount();
    SetIsoGrid(width * m_fVoxelSizeX * 0.5f, height * m_fVoxelSizeY * 0.5f, count * m_fVoxelSizeZ * 0.5f,
               m_fVoxelSizeX, m_fVoxelSizeY, m_fVoxelSizeZ);
    // The masks are looked up here: the slices are selected on parallel threads, and a lookup
    // may make the set's shared empty mask.
    std::vector<const LayerMask*> masks(count, nullptr);
    for (std::uint32_t slice = 0; slice < count; ++slice)
        masks[slice] = GetLayer(slice) ? maskSet->GetLayerMask(GetLayer(slice)) : nullptr;
    const auto selectSlice = [&](std::uint32_t slice, Layer* out, std::uint32_t* plane) {
        LayerFilterMask filter;
        filter.SetFillValue(0);
        if (!masks[slice] || !filter.ApplyWithMask(*GetLayer(slice), *masks[slice], *out))
            return false;
        FillLayerBitBuffer(out->GetData(), 0, width, height, plane);
        return true;
    };
    return BuildVoxelSurface(width, height, count, firstLayer->GetBitsStored(), m_strJobObjectName, true,
                             selectSlice, m_pJobAirways, false, timer);
}

Tovo::Geometry::Geometry* LayerContainer::BuildVoxelSurface(
    std::uint32_t width, std::uint32_t height, std::uint32_t count, std::uint32_t bits, const std::wstring& name,
    bool workLayer, const std::function<bool(std::uint32_t, Layer*, std::uint32_t*)>& selectSlice,
    const Tovo::Measurements::AirwaysMeasurement* airways, bool optimise, const QElapsedTimer& timer)
{
    std::unique_ptr<Tovo::Geometry::Geometry> scene(new (std::nothrow) Tovo::Geometry::Geometry());
    if (!scene) {
        Tovo::Utils::WriteLog("LayerContainer::BuildVoxelSurface memory error (1)");
        return nullptr;
    }
    if (width == 0 || height == 0 || count == 0) {
        Tovo::Utils::WriteLog("LayerContainer::BuildVoxelSurface no work layers (%u x %u x %u)", width, height,
                              count);
        return nullptr;
    }
    const int finalValue = 3 * static_cast<int>(count) + 27;
    Tovo::Utils::ProgressScope scope(m_pProgress, finalValue);
    if (m_pProgress)
        m_pProgress->SetRange(0, finalValue);

    // The bit planes of the grid slices, selected on parallel threads, each slice taken by the
    // next thread that is free, with a work layer a thread when asked (taken from the pool here:
    // the pool serves one thread), and the all-clear plane above the last one; clear stands for
    // every missing neighbour. Each thread selects a slice into a plane of its own, which stays
    // in its core's cache, and puts it inside the thinning's margin. The thinned planes come
    // back into one block (so that it goes back to the system as a whole when the corners are
    // built, for the smoothing to take), whose planes lie as far apart as the margin's: the
    // thinning keeps its copies there until then.
    LayerPool& pool = LayerPool::Instance();
    const std::size_t threads = SlabWorkers(count);
    std::vector<Layer*> work(workLayer ? threads : 0, nullptr);
    for (Layer*& layer : work)
        layer = pool.Acquire(width, height, bits);
    bool ok = std::all_of(work.begin(), work.end(), [](const Layer* layer) { return layer != nullptr; });
    if (!ok)
        Tovo::Utils::WriteLog("LayerContainer::BuildVoxelSurface no work layers (%u x %u x %u)", width, height,
                              count);
    const std::size_t words = std::size_t(width) * height / 32 + 1;
    const std::size_t stride = MarginPlanes::OuterWords(width, height);
    auto stack = Tovo::Utils::NewLargeArray<std::uint32_t>(stride * (std::size_t(count) + 1));
    std::vector<std::uint32_t> selected;
    try {
        selected.resize(threads * words);
    } catch (const std::bad_alloc&) {
    }
    if (!stack || selected.empty()) {
        Tovo::Utils::WriteLog("LayerContainer::BuildVoxelSurface memory error (2)");
        ok = false;
    }
    std::vector<std::uint32_t*> planes(std::size_t(count) + 1, nullptr);
    for (std::size_t i = 0; stack && i < planes.size(); ++i)
        planes[i] = stack.get() + i * stride;
    MarginPlanes margin;
    ok = ok && margin.Reset(planes.size(), width, height);
    ok = ok && ForEachSlab(count, [&](std::size_t i, std::size_t worker) {
        std::uint32_t* plane = selected.data() + worker * words;
        if (!selectSlice(static_cast<std::uint32_t>(i), work.empty() ? nullptr : work[worker], plane)) {
            Tovo::Utils::WriteLog("LayerContainer::BuildVoxelSurface slice failed (%u)", static_cast<unsigned>(i));
            return false;
        }
        margin.Put(i, plane);
        return true;
    });
    for (Layer* layer : work)
        pool.Release(layer);
    if (!ok)
        return nullptr;
    // The top plane stays clear: thinning only clears bits.
    margin.Clear(count);
    StepProgress(m_pProgress, std::size_t(count) + 1);
    if (!margin.ThinInto(planes))
        return nullptr;

    std::int32_t triangles = 0, vertices = 0;
    VoxelFaceSlabs slabs;
    if (!CountVoxelFaces(planes, width, height, slabs, triangles, vertices))
        return nullptr;
    Tovo::Geometry::GeometryObject* object = scene->AddGeometryObject(m_nJobObjectId, name, m_JobMatrix);
    if (!object)
        return nullptr;
    ++m_nJobObjectId;
    if (!object->CreateFaces(static_cast<unsigned>(triangles), true) ||
        !object->CreateVertices(static_cast<unsigned>(vertices), true) ||
        (airways && !object->CreateVertexPrimaryColors(static_cast<unsigned>(vertices))))
        return nullptr;
    if (!BuildVoxelFaces(planes, width, height, slabs, object->GetFaces(), object->GetVertices(),
                         airways ? object->GetPrimaryColors() : nullptr, airways))
        return nullptr;
    stack.reset();
    planes.clear();

    // Smooth ends by computing the normals and the bounding box of the smoothed mesh.
    object->Smooth(10);
    StepProgress(m_pProgress);

    if (optimise) {
        object->OptimizeTriangles((m_fIsoScaleX + m_fIsoScaleY + m_fIsoScaleZ) / 3.0f, 5.0f, nullptr);
        object->CalculateNormals();
        object->UpdateBoundingBox();
    }
    if (m_pProgress)
        m_pProgress->SetValue(m_pProgress->GetValue() + 22);
    Tovo::Utils::WriteLog("Created geometry in %d ms. Faces: %d, Vertices: %d", static_cast<int>(timer.elapsed()),
                          object->GetFaceCount(), object->GetVertexCount());
    return scene.release();
}

} // namespace Tovo::Layers
