#include "tovo/geometry/VertexWeld.h"

#include "tovo/utils/LargeArray.h"
#include "tovo/utils/ParallelSlabs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

namespace Tovo::Geometry {

namespace {

// Cells are this many FLT_EPSILONs wide, so that most vertices lie well inside their cell and
// need no look at the neighbouring ones.
constexpr double CellWidth = 64.0 * FLT_EPSILON;
// At and beyond this magnitude two different floats differ by at least FLT_EPSILON, so a
// component only matches its exact value: its own bits are its cell.
constexpr float ExactFrom = 2.0f;
constexpr int64_t ExactCellBase = int64_t(1) << 40;

// A vertex and the key of its cell: 32 bits of a hash of the cell, so that the sort takes three
// passes over eight-byte records. Cells that share a key only share a run, where positions
// are compared anyway.
struct Entry
{
    uint32_t key;
    int32_t vertex;
};

struct Cell
{
    int64_t c[3];
};

int64_t CellOf(float value)
{
    if (!(std::fabs(value) < ExactFrom)) { // also NaN
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return ExactCellBase + bits;
    }
    return static_cast<int64_t>(std::floor(static_cast<double>(value) / CellWidth));
}

uint32_t KeyOf(const Cell& cell)
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int64_t c : cell.c) {
        h ^= static_cast<uint64_t>(c) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return static_cast<uint32_t>(h >> 32);
}

Cell CellOf(const Math::Point& p) { return Cell{{CellOf(p.x), CellOf(p.y), CellOf(p.z)}}; }

// -1, 0 or +1 per axis: the neighbouring cell a position within FLT_EPSILON may fall in.
void NearFaces(const Math::Point& p, const Cell& cell, int side[3])
{
    const float values[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
        side[a] = 0;
        if (!(std::fabs(values[a]) < ExactFrom))
            continue;
        const double low = static_cast<double>(cell.c[a]) * CellWidth;
        const double v = static_cast<double>(values[a]);
        if (v - low < FLT_EPSILON)
            side[a] = -1;
        else if (low + CellWidth - v < FLT_EPSILON)
            side[a] = 1;
    }
}

// The entries are sorted by key in buckets of the top DigitBits of the key, then each bucket by
// the rest of its key (two digits); every sort is stable, so a run of one key keeps vertex order.
constexpr int DigitBits = 11;
constexpr uint32_t Digits = 1u << DigitBits;
constexpr int BucketShift = 32 - DigitBits;

// Buckets of at most this many entries are sorted by insertion, which is cheaper for them than
// the two counting passes.
constexpr size_t SmallBucket = 48;

// The buckets a slab of the work on buckets takes at least: all of them for a few vertices, for
// which threads would cost more than they save.
size_t BucketsPerSlab(size_t n) { return n < (size_t(1) << 17) ? Digits : 1; }

// Stable insertion sort of count entries by key.
void InsertionSortByKey(Entry* entries, size_t count)
{
    for (size_t i = 1; i < count; ++i) {
        const Entry e = entries[i];
        size_t j = i;
        for (; j > 0 && entries[j - 1].key > e.key; --j)
            entries[j] = entries[j - 1];
        entries[j] = e;
    }
}

// Stable counting sort of count entries by the digit of their key at shift, from into to, with
// counts (Digits of them) as the working space.
void SortByDigit(const Entry* from, Entry* to, size_t count, int shift, uint32_t mask, uint32_t* counts)
{
    std::fill(counts, counts + Digits, 0u);
    for (size_t i = 0; i < count; ++i)
        ++counts[(from[i].key >> shift) & mask];
    uint32_t sum = 0;
    for (uint32_t d = 0; d <= mask; ++d) {
        const uint32_t c = counts[d];
        counts[d] = sum;
        sum += c;
    }
    for (size_t i = 0; i < count; ++i)
        to[counts[(from[i].key >> shift) & mask]++] = from[i];
}

// The n entries sorted by key into sorted, and where each bucket starts in them (Digits + 1
// places); the entries are the sort's scratch space after. Runs in parallel: fixed chunks of
// the entries count and place their buckets' entries side by side, in chunk order, and then
// the buckets are sorted each on its own.
bool SortByKey(Entry* entries, Entry* sorted, size_t n, std::vector<uint32_t>& bucketStart)
{
    constexpr size_t minimumChunk = size_t(1) << 16;
    const size_t chunks = std::clamp<size_t>(n / minimumChunk, 1, 4 * Utils::Platform::WorkerThreads());
    std::vector<uint32_t> places;
    try {
        places.resize(chunks * Digits);
        bucketStart.resize(Digits + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto chunkBegin = [&](size_t k) { return n * k / chunks; };
    Utils::ParallelSlabs(chunks, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            uint32_t* counts = places.data() + k * Digits;
            for (size_t i = chunkBegin(k); i < chunkBegin(k + 1); ++i)
                ++counts[entries[i].key >> BucketShift];
        }
    });
    uint32_t sum = 0;
    for (uint32_t d = 0; d < Digits; ++d) {
        bucketStart[d] = sum;
        for (size_t k = 0; k < chunks; ++k) {
            const uint32_t c = places[k * Digits + d];
            places[k * Digits + d] = sum;
            sum += c;
        }
    }
    bucketStart[Digits] = sum;
    Utils::ParallelSlabs(chunks, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            uint32_t* place = places.data() + k * Digits;
            for (size_t i = chunkBegin(k); i < chunkBegin(k + 1); ++i)
                sorted[place[entries[i].key >> BucketShift]++] = entries[i];
        }
    });
    Utils::ParallelSlabs(Digits, BucketsPerSlab(n), [&](size_t from, size_t to) {
        uint32_t counts[Digits];
        for (size_t d = from; d < to; ++d) {
            const size_t begin = bucketStart[d], count = bucketStart[d + 1] - begin;
            if (count <= SmallBucket) {
                InsertionSortByKey(sorted + begin, count);
                continue;
            }
            SortByDigit(sorted + begin, entries + begin, count, 0, Digits - 1, counts);
            SortByDigit(entries + begin, sorted + begin, count, DigitBits, (1u << (BucketShift - DigitBits)) - 1, counts);
        }
    });
    return true;
}

} // namespace

bool WeldVertices(const Vertex* vertices, int count, std::unique_ptr<int32_t[]>& target)
{
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    // Working arrays as large as the vertices, taken without being cleared: every place is
    // written before it is read.
    const auto scratch = Utils::NewLargeArray<Entry>(n);
    const auto entries = Utils::NewLargeArray<Entry>(n);
    const auto positions = Utils::NewLargeArray<Math::Point>(n);
    const auto group = Utils::NewLargeArray<int32_t>(n);
    const auto nearFace = Utils::NewLargeArray<bool>(n);
    // The match across cell faces of each entry marked near a face; only those places are
    // written, so only their pages are ever touched.
    const auto across = Utils::NewLargeArray<int32_t>(n);
    auto map = Utils::NewLargeArray<int32_t>(n);
    std::vector<uint32_t> bucketStart;
    if (!scratch || !entries || !positions || !group || !nearFace || !across || !map)
        return false;
    // Keys in parallel slabs: the only per-vertex work that costs floating-point divisions.
    Utils::ParallelSlabs(n, 100000, [&](size_t from, size_t to) {
        for (size_t v = from; v < to; ++v)
            scratch[v] = Entry{KeyOf(CellOf(vertices[v].position)), static_cast<int32_t>(v)};
    });
    if (!SortByKey(scratch.get(), entries.get(), n, bucketStart))
        return false;

    // Groups are told by their first entry in key order, group[i] naming the entry i joined.
    // Within each run of one key (one cell, rarely several sharing a key) in vertex order, a
    // vertex joins the first earlier group of its run whose first vertex it equals. A run lies
    // in one bucket, so the buckets take their runs side by side, with the positions copied in
    // key order first, so that the walks read them one after the other instead of all over the
    // vertex array. The groups' first vertices that lie within FLT_EPSILON of a face of their
    // cell are marked for the walk across cell faces.
    Utils::ParallelSlabs(Digits, BucketsPerSlab(n), [&](size_t fromBucket, size_t toBucket) {
        const size_t last = bucketStart[toBucket];
        for (size_t i = bucketStart[fromBucket]; i < last; ++i)
            positions[i] = vertices[entries[i].vertex].position;
        for (size_t begin = bucketStart[fromBucket]; begin < last;) {
            size_t end = begin + 1;
            while (end < last && entries[end].key == entries[begin].key)
                ++end;
            for (size_t i = begin; i < end; ++i) {
                group[i] = static_cast<int32_t>(i);
                for (size_t j = begin; j < i; ++j)
                    if (group[j] == static_cast<int32_t>(j) && positions[j] == positions[i]) {
                        group[i] = static_cast<int32_t>(j);
                        break;
                    }
                int side[3] = {0, 0, 0};
                if (group[i] == static_cast<int32_t>(i))
                    NearFaces(positions[i], CellOf(positions[i]), side);
                nearFace[i] = side[0] != 0 || side[1] != 0 || side[2] != 0;
            }
            begin = end;
        }
    });

    // Across cell faces: a group's first vertex lying within FLT_EPSILON of a face looks in the
    // runs of the neighbouring cells that come before its own run in key order, so that each
    // pair is looked at once, and joins the first group there whose first vertex it equals.
    // Groups are visited in key order, which fixes the outcome.
    const auto runOf = [&](uint32_t key) {
        const Entry* from = entries.get() + bucketStart[key >> BucketShift];
        const Entry* to = entries.get() + bucketStart[(key >> BucketShift) + 1];
        return static_cast<size_t>(
            std::lower_bound(from, to, key, [](const Entry& e, uint32_t k) { return e.key < k; }) - entries.get());
    };
    const auto matchAcross = [&](size_t i) {
        const Math::Point& p = positions[i];
        const Cell cell = CellOf(p);
        int side[3];
        NearFaces(p, cell, side);
        for (int dx = 0; dx <= 1; ++dx)
            for (int dy = 0; dy <= 1; ++dy)
                for (int dz = 0; dz <= 1; ++dz) {
                    if ((dx && !side[0]) || (dy && !side[1]) || (dz && !side[2]) || (!dx && !dy && !dz))
                        continue;
                    const Cell next{{cell.c[0] + dx * side[0], cell.c[1] + dy * side[1], cell.c[2] + dz * side[2]}};
                    const uint32_t key = KeyOf(next);
                    if (key >= entries[i].key)
                        continue;
                    for (size_t j = runOf(key); j < n && entries[j].key == key; ++j)
                        if (group[j] == static_cast<int32_t>(j) && positions[j] == p)
                            return static_cast<int32_t>(j);
                }
        return int32_t(-1);
    };
    // The searches, which cost most, run side by side against the groups as the walk within
    // runs left them. The visit in key order then takes each match, unless its group has joined
    // another since (it was visited first), and only then searches again: a group that is still
    // a first at the visit was one at the search, so no match before it in the search's order
    // can have become one.
    Utils::ParallelSlabs(n, 100000, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (nearFace[i])
                across[i] = matchAcross(i);
    });
    for (size_t i = 0; i < n; ++i) {
        if (!nearFace[i])
            continue;
        int32_t found = across[i];
        if (found >= 0 && group[static_cast<size_t>(found)] != found)
            found = matchAcross(i);
        if (found >= 0)
            group[i] = found;
    }
    // An entry's group may have joined another since (never further: the group it joined was
    // final when it did); every vertex maps to the vertex of its group's first entry.
    Utils::ParallelSlabs(n, 100000, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            map[static_cast<size_t>(entries[i].vertex)] =
                entries[static_cast<size_t>(group[static_cast<size_t>(group[i])])].vertex;
    });
    target = std::move(map);
    return true;
}

} // namespace Tovo::Geometry
